/*
 * Checks how targets become commands. A fixture gives PlanOpenWord fake lookups that log every
 * configuration key asked, answer from a small program table and treat a fixed set of paths as
 * executable. Each test can then compare both the command and the key looked up. Separate tests
 * exercise UpperText, the real SpawnLauncher on an awkward file name, and the system lookups
 * against the real file system.
 */
#include "speech/open_word.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "base/files.h"
#include "speech/launcher.h"
#include "speech/routing.h"

namespace tessaron {
namespace {

using Args = std::vector<std::string>;

class PlanOpenWordTest : public ::testing::Test {
 protected:
  OpenWordCommand Plan(std::string_view target) {
    OpenWordLookups lookups;
    // Each key is logged in asked_ before the answer, so tests can see which extension key a
    // target produced; an unknown key answers empty, as when no program is configured.
    lookups.configured_program = [this](std::string_view key) {
      asked_.push_back(std::string(key));
      auto it = programs_.find(std::string(key));
      return it == programs_.end() ? std::string() : it->second;
    };
    lookups.is_executable_file = [this](const std::string& path) {
      return executables_.count(path) > 0;
    };
    // The directory has no trailing slash, so "jogo" only matches the listed executable if the
    // plan adds the "/" itself.
    lookups.current_directory = "/home/ana/docs";
    return PlanOpenWord(target, lookups);
  }
  std::map<std::string, std::string> programs_ = {{"PROG.HTM", "/usr/bin/firefox"},
                                                  {"PROG.TXT", "/usr/bin/gedit"}};
  std::set<std::string> executables_ = {"/home/ana/docs/jogo", "/usr/local/bin/calc"};
  std::vector<std::string> asked_;
};

TEST_F(PlanOpenWordTest, WebAddressesGoToTheBrowser) {
  EXPECT_EQ(Plan("http://a.b/c?d=1;rm -rf"),
            (OpenWordCommand{"/usr/bin/firefox", {"http://a.b/c?d=1;rm -rf"}}));
  EXPECT_EQ(Plan("https://x.org"), (OpenWordCommand{"/usr/bin/firefox", {"https://x.org"}}));
  EXPECT_EQ(Plan("www.x.org"), (OpenWordCommand{"/usr/bin/firefox", {"www.x.org"}}));
  EXPECT_EQ(asked_, Args({"PROG.HTM", "PROG.HTM", "PROG.HTM"}));
  // Exact case only: "WWW.X.ORG" is a document with the extension "X.O".
  EXPECT_EQ(Plan("WWW.X.ORG"), (OpenWordCommand{"xdg-open", {"WWW.X.ORG"}}));
  EXPECT_EQ(asked_.back(), "PROG.X.O");

  programs_.erase("PROG.HTM");
  EXPECT_EQ(Plan("www.x.org"), (OpenWordCommand{"xdg-open", {"http://www.x.org"}}));
  EXPECT_EQ(Plan("http://x.org"), (OpenWordCommand{"xdg-open", {"http://x.org"}}));
}

TEST_F(PlanOpenWordTest, ExecutableFilesRunWithoutArguments) {
  EXPECT_EQ(Plan("jogo"), (OpenWordCommand{"/home/ana/docs/jogo", {}}));
  EXPECT_EQ(Plan("/usr/local/bin/calc"), (OpenWordCommand{"/usr/local/bin/calc", {}}));
}

TEST_F(PlanOpenWordTest, DocumentsGoToTheProgramOfTheirExtension) {
  EXPECT_EQ(Plan("carta.txt"), (OpenWordCommand{"/usr/bin/gedit", {"carta.txt"}}));
  EXPECT_EQ(asked_.back(), "PROG.TXT");
  // Only the first dot counts, with at most three characters after it, raised to upper case: "Txt"
  // looks up PROG.TXT.
  EXPECT_EQ(Plan("notas.Txt.bak"), (OpenWordCommand{"/usr/bin/gedit", {"notas.Txt.bak"}}));
  EXPECT_EQ(asked_.back(), "PROG.TXT");
  // No dot: the first three characters stand for the extension.
  EXPECT_EQ(Plan("txtfile"), (OpenWordCommand{"/usr/bin/gedit", {"txtfile"}}));
  // Accented letters are raised too: "PROG.ÇÃO" is looked up.
  Plan("a.\xE7\xE3o");
  EXPECT_EQ(asked_.back(), "PROG.\xC7\xC3O");
  // Nothing configured: the desktop opener takes it.
  EXPECT_EQ(Plan("foto.jpg"), (OpenWordCommand{"xdg-open", {"foto.jpg"}}));
  // The first dot here is in "x.pdf", so the key is PROG.PDF, which is unconfigured; the whole
  // name, blanks and semicolon included, stays one argument.
  EXPECT_EQ(Plan("a b; rm x.pdf"), (OpenWordCommand{"xdg-open", {"a b; rm x.pdf"}}));
}

TEST_F(PlanOpenWordTest, TargetsAreNeverOptions) {
  EXPECT_EQ(Plan("-rf.txt"), (OpenWordCommand{"/usr/bin/gedit", {"./-rf.txt"}}));
  // With no dot the key is "PROG.--H", which is unconfigured, so the desktop opener gets
  // "./--help" rather than something it could read as an option.
  EXPECT_EQ(Plan("--help"), (OpenWordCommand{"xdg-open", {"./--help"}}));
}

TEST_F(PlanOpenWordTest, EmptyAndLongTargets) {
  // An empty target returns an empty command before any lookup, so no key is asked.
  EXPECT_EQ(Plan(""), OpenWordCommand{});
  EXPECT_TRUE(asked_.empty());
  const std::string long_name(300, 'a');
  // The 304-character target is cut to 255 letters, which loses ".txt" and its dot; the first
  // three letters then give PROG.AAA.
  EXPECT_EQ(Plan(long_name + ".txt"), (OpenWordCommand{"xdg-open", {std::string(255, 'a')}}));
  EXPECT_EQ(asked_.back(), "PROG.AAA");
}

TEST(UpperTextTest, LettersAndHighBytes) {
  EXPECT_EQ(UpperText("abc xyz ABC 019"), "ABC XYZ ABC 019");
  EXPECT_EQ(UpperText("\xE0\xE7\xE3\xFF\xF7"), "\xC0\xC7\xC3\xDF\xD7");
  EXPECT_EQ(UpperText("\xDF\x9A\xB5"), "\xDF\x9A\xB5");  // below 224: unchanged
  EXPECT_EQ(UpperText(""), "");
}

// The real launcher passes each argument as one, untouched by any shell.
TEST(SpawnLauncherTest, StartsAProgramWithOneArgument) {
  char tmpl[] = "/tmp/spawn_test.XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  // The name holds a blank, a semicolon, command substitutions and a wildcard, so touch creates
  // exactly this path only if the launcher passes it as a single argument.
  const std::string odd = dir + "/a b;touch x $(y) `z` *";
  ASSERT_TRUE(SpawnLauncher().Launch("touch", {odd}));
  bool made = false;
  // The file may appear only after Launch returns, so it is polled up to 500 times at 10 ms
  // intervals.
  for (int i = 0; i < 500 && !made; ++i) {
    made = FileExists(odd);
    if (!made) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(made);
  EXPECT_FALSE(SpawnLauncher().Launch("/nonexistent/program", {}));
  EXPECT_FALSE(SpawnLauncher().Launch("", {}));
  std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(SystemLookupsTest, ExecutableFiles) {
  OpenWordLookups lookups = SystemOpenWordLookups();
  EXPECT_TRUE(lookups.is_executable_file("/bin/sh"));
  EXPECT_FALSE(lookups.is_executable_file("/etc/passwd"));
  // /bin may be searched like an executable, but it is a directory, and the regular-file check
  // rejects it.
  EXPECT_FALSE(lookups.is_executable_file("/bin"));
  EXPECT_FALSE(lookups.is_executable_file("/no/such/file"));
  EXPECT_FALSE(lookups.current_directory.empty());
}

}  // namespace
}  // namespace tessaron
