/*
 * Tests FrontEndStart and FrontEndShutdown against a recording MBROLA library and tiny data files
 * written into a fresh temporary directory. The checks cover the exact sequence of library calls,
 * the table sizes, the error text and the messages shown. TESSARON_DATA_ROOT points at that
 * directory during each test and is restored afterwards, so the path resolved for the database br4
 * lies under it. A separate table test drives ReadRegistryString directly with the directory as
 * its search root.
 */
#include "frontend/front_end.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "base/files.h"
#include "frontend/recording_mbrola.h"
#include "frontend/registry.h"
#include "frontend/text_testing.h"

namespace tessaron::frontend {
namespace {

class RecordingMessages final : public MessageBox {
 public:
  // Records each shown message in UTF-8, so a test can compare what a failed load displayed.
  void Show(const std::string& text) override { shown.push_back(U(text)); }
  std::vector<std::string> shown;
};

class FrontEndStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/frontend-test-XXXXXX";
    // mkdtemp rewrites the XXXXXX in the local array, so the name is copied into dir_ before the
    // array goes out of scope.
    dir_ = mkdtemp(pattern);
    Write("r.nrl", "(A)=a\n");
    Write("e.exc", "casa=kaza\n");
    Write("a.abr", "dr=Doutor\n");
    // The prosody file's section names carry accents, so its text goes through C like the other
    // cp1252 input the loaders read.
    Write("p.pro", C("[DURAÇÃO]\na=90\n[CHAVES]\no=AR\n[PROSÓDIA]\n|XX|=555\n"));
    Write("d.dfn", "a b\n");
    // Both the old value and whether it existed are kept, so TearDown can restore it or unset it
    // exactly.
    const char* old = getenv("TESSARON_DATA_ROOT");
    old_root_ = old ? old : "";
    had_root_ = old != nullptr;
    setenv("TESSARON_DATA_ROOT", dir_.c_str(), 1);
  }
  void TearDown() override {
    if (had_root_) {
      setenv("TESSARON_DATA_ROOT", old_root_.c_str(), 1);
    } else {
      unsetenv("TESSARON_DATA_ROOT");
    }
    std::filesystem::remove_all(dir_);
  }
  void Write(const std::string& name, const std::string& contents) {
    ASSERT_TRUE(ReplaceFileAtomically(dir_ + "/" + name, contents));
  }
  std::string P(const std::string& name) { return dir_ + "/" + name; }
  // db defaults to an unregistered name, so Init receives it unchanged, as in "Init mydb".
  bool Start(FrontEnd& fe, const std::string& db = "mydb") {
    return fe.FrontEndStart(db, P("r.nrl"), P("e.exc"), P("a.abr"), P("p.pro"), P("d.dfn"));
  }

  std::string dir_, old_root_;
  bool had_root_ = false;
  RecordingMbrola mbrola_;
  RecordingMessages messages_;
};

TEST_F(FrontEndStartTest, LoadsEverythingAndOpensTheDatabase) {
  FrontEnd fe(&mbrola_, &messages_);
  ASSERT_TRUE(Start(fe));
  // A successful start makes exactly these three calls: Bind, Init, then SetNoError(1).
  EXPECT_EQ(mbrola_.calls, (std::vector<std::string>{"Bind", "Init mydb", "SetNoError 1"}));
  EXPECT_EQ(fe.tables().rules['A'].size(), 1u);
  EXPECT_EQ(fe.tables().exceptions.size(), 1u);
  EXPECT_EQ(fe.tables().abbreviations.size(), 1u);
  EXPECT_EQ(fe.tables().durations.size(), 1u);
  EXPECT_EQ(fe.tables().diphones.size(), 1u);
  EXPECT_TRUE(messages_.shown.empty());
  fe.FrontEndShutdown();
  // Shutdown ends with Close followed by Release.
  EXPECT_EQ(mbrola_.calls.back(), "Release");
  EXPECT_EQ(mbrola_.calls[mbrola_.calls.size() - 2], "Close");
  EXPECT_TRUE(fe.tables().diphones.empty());
}

TEST_F(FrontEndStartTest, RegisteredDatabaseBecomesItsPath) {
  ASSERT_TRUE(MakeDirectories(P("mbrola/br4")));
  Write("mbrola/br4/br4", "voice");
  FrontEnd fe(&mbrola_, &messages_);
  ASSERT_TRUE(Start(fe, "br4"));
  EXPECT_EQ(mbrola_.calls[1], "Init " + P("mbrola/br4/br4"));
  ASSERT_TRUE(Start(fe, "BR4"));  // registry keys ignore letter case
  EXPECT_EQ(mbrola_.calls.back(), "SetNoError 1");
  EXPECT_EQ(mbrola_.calls[mbrola_.calls.size() - 2], "Init " + P("mbrola/br4/br4"));
}

TEST_F(FrontEndStartTest, EmptyArgumentsTakeTheDefaults) {
  FrontEnd fe(&mbrola_, &messages_);
  std::filesystem::path cwd = std::filesystem::current_path();
  // The defaults are relative names, so the working directory moves to dir_ and is restored right
  // after the call, before any assertion can return early.
  std::filesystem::current_path(dir_);
  for (auto [from, to] : {std::pair{"r.nrl", "portug.nrl"},
                          {"e.exc", "portug.exc"},
                          {"a.abr", "portug.abr"},
                          {"p.pro", "portug.pro"},
                          {"d.dfn", "portug.dfn"}}) {
    std::filesystem::copy_file(P(from), P(to));
  }
  bool ok = fe.FrontEndStart("", "", "", "", "", "");
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(ok);
  EXPECT_EQ(mbrola_.calls[1], "Init br4");  // not registered here: used as a path
}

// Bind failing stops before Init is called; Init failing calls Release without Close. In both
// cases bound() is false.
TEST_F(FrontEndStartTest, LibraryFailures) {
  {
    mbrola_.bind_result = false;
    FrontEnd fe(&mbrola_, &messages_);
    EXPECT_FALSE(Start(fe));
    EXPECT_FALSE(fe.bound());
    EXPECT_EQ(mbrola_.calls, std::vector<std::string>{"Bind"});
  }
  mbrola_.calls.clear();
  mbrola_.bind_result = true;
  mbrola_.init_result = -1;
  FrontEnd fe(&mbrola_, &messages_);
  EXPECT_FALSE(Start(fe));
  EXPECT_FALSE(fe.bound());
  EXPECT_EQ(mbrola_.calls, (std::vector<std::string>{"Bind", "Init mydb", "Release"}));
}

TEST_F(FrontEndStartTest, FileFailuresKeepTheDatabaseOpenAndSayWhy) {
  static const struct {
    const char* missing;
    const char* reason;
    const char* shown;
  } kCases[] = {
      {"r.nrl", "Erro na base de dados de português", ""},
      {"e.exc", "Erro na base de dados de português", ""},
      {"a.abr", "Erro no arquivo de abreviaturas", ""},
      {"p.pro", "Erro no arquivo de prosódia", "Configuração da prosódia não foi achada"},
      {"d.dfn", "Erro no arquivo de prosódia", ""},
  };
  // Each case removes one file, checks the reason and that the database stays bound, then writes
  // the file back so the next case starts whole. Only the missing prosody file makes a loader show
  // a message, and the diphone failure reuses the prosody reason.
  for (const auto& c : kCases) {
    std::string saved;
    ASSERT_TRUE(ReadWholeFile(P(c.missing), &saved));
    std::filesystem::remove(P(c.missing));
    // Fresh recorders for each case, so the checks see only this start's calls and messages.
    RecordingMbrola mbrola;
    RecordingMessages messages;
    FrontEnd fe(&mbrola, &messages);
    EXPECT_FALSE(Start(fe)) << c.missing;
    EXPECT_EQ(U(fe.last_error()), c.reason) << c.missing;
    EXPECT_TRUE(fe.bound()) << c.missing;
    EXPECT_EQ(mbrola.calls.back(), "SetNoError 1");
    if (*c.shown != '\0') {
      EXPECT_EQ(messages.shown, std::vector<std::string>{c.shown});
    } else {
      EXPECT_TRUE(messages.shown.empty());
    }
    fe.FrontEndShutdown();
    EXPECT_EQ(mbrola.calls.back(), "Release");
    Write(c.missing, saved);
  }
}

TEST_F(FrontEndStartTest, StartingAgainClosesTheEarlierStart) {
  FrontEnd fe(&mbrola_, &messages_);
  ASSERT_TRUE(Start(fe));
  ASSERT_TRUE(Start(fe));
  // The second start closes and releases the first before binding again.
  EXPECT_EQ(mbrola_.calls,
            (std::vector<std::string>{"Bind", "Init mydb", "SetNoError 1", "Close", "Release",
                                      "Bind", "Init mydb", "SetNoError 1"}));
  EXPECT_EQ(fe.tables().rules['A'].size(), 1u);  // reloaded, not appended
}

// Each case searches only the temporary directory. A hit writes the database file path into out
// and a miss leaves "unchanged". In this table, only the LocalMachine paths that end in a
// backslash and name br4, in either letter case, are found.
TEST(ReadRegistryStringTest, Table) {
  char pattern[] = "/tmp/frontend-reg-XXXXXX";
  std::string dir = mkdtemp(pattern);
  ASSERT_TRUE(MakeDirectories(dir + "/br4"));
  ASSERT_TRUE(ReplaceFileAtomically(dir + "/br4/br4", "x"));
  static const struct {
    RegistryRoot root;
    const char* path;
    bool found;
  } kCases[] = {
      {RegistryRoot::kLocalMachine, "SOFTWARE\\TCTS\\Mbrola\\databases\\br4\\", true},
      {RegistryRoot::kLocalMachine, "software\\tcts\\mbrola\\databases\\BR4\\", true},
      {RegistryRoot::kLocalMachine, "SOFTWARE\\TCTS\\Mbrola\\databases\\br1\\", false},
      {RegistryRoot::kLocalMachine, "SOFTWARE\\TCTS\\Mbrola\\databases\\br4\\Path", false},
      {RegistryRoot::kLocalMachine, "SOFTWARE\\TCTS\\Mbrola\\databases\\..\\", false},
      {RegistryRoot::kLocalMachine, "no backslash", false},
      {RegistryRoot::kCurrentUser, "SOFTWARE\\TCTS\\Mbrola\\databases\\br4\\", false},
  };
  for (const auto& c : kCases) {
    std::string out = "unchanged";
    EXPECT_EQ(ReadRegistryString(c.root, c.path, &out, {dir}), c.found) << c.path;
    EXPECT_EQ(out, c.found ? dir + "/br4/br4" : "unchanged") << c.path;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tessaron::frontend
