/*
 * Tests the configuration helpers on a fresh temporary tree. The fixture takes its root and family
 * copy from TemporaryConfig and keeps a StartupDirectoryRecord current. SetUp makes root/start the
 * start-up directory. Startup writes the start-up copy in place and Family rewrites the family
 * copy, so each test can add copies in the order it needs. The cases check the "@" expansion, the
 * choice of file, the length cut, the first write and unreadable content.
 */
#include "base/config.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "base/files.h"
#include "base/paths.h"
#include "base/startup_directory.h"
#include "base/temporary_config.h"

namespace tessaron {
namespace {

// Points the family directory and the start-up directory at a fresh temporary tree.
class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = config_.root();
    MakeDirectories(root_ + "/start");
    // This works because startup_ is constructed with the fixture, before SetUp runs, so a record
    // is already current.
    SetStartupDirectory(root_ + "/start");
  }
  void Family(const std::string& text) { config_.Rewrite(text); }
  // The start-up copy, written in place as an editor would.
  void Startup(const std::string& text) {
    std::ofstream(root_ + "/start/KORVAL.INI", std::ios::binary) << text;
  }
  TemporaryConfig config_;
  StartupDirectoryRecord startup_;
  std::string root_;
};

TEST_F(ConfigTest, FamilyDirectoryFollowsXdgThenHome) {
  EXPECT_EQ(FamilyConfigDirectory(), root_ + "/korval/");
  // A relative XDG_CONFIG_HOME must be ignored, which leaves HOME/.config as the family directory.
  setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  std::string home = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(FamilyConfigDirectory(), "/home/someone/.config/korval/");
  setenv("HOME", home.c_str(), 1);
}

TEST_F(ConfigTest, AtExpansion) {
  // The "mid" key holds an "@" that neither leads the value nor comes before "/", so it must stay.
  // The CRLF line ends must be read like LF ones.
  Startup(
      "[KORVAL]\r\n"
      "PGMKORVAL=/opt/zenari\r\n"
      "[T]\r\n"
      "only=@\r\n"
      "lead=@/som\r\n"
      "two=x;@/a;@/b\r\n"
      "mid=ab@cd\r\n"
      "empty=\r\n");
  static const struct {
    const char* key;
    const char* value;
  } kCases[] = {
      {"only", "/opt/zenari"},
      {"lead", "/opt/zenari/som"},
      {"two", "x;/opt/zenari/a;/opt/zenari/b"},
      {"mid", "ab@cd"},
      {"empty", ""},
      {"missing", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(ConfigValue("T", c.key), c.value) << c.key;
}

TEST_F(ConfigTest, ProgramDirectoryFallsBackToStartupDirectory) {
  // PGMKORVAL itself begins with "@", so both expansions use the start-up directory.
  Startup("[KORVAL]\nPGMKORVAL=@/elsewhere\nX=@/som\n");
  EXPECT_EQ(ConfigValue("", "X"), root_ + "/start/som");
  Startup("[KORVAL]\nX=@\n");
  EXPECT_EQ(ConfigValue("KORVAL", "X"), root_ + "/start");
}

TEST_F(ConfigTest, ProgramDirectoryHoldingAtSlashDoesNotLoop) {
  Startup("[KORVAL]\nPGMKORVAL=/p@/q\nX=@/a@/b\n");
  // This is the value traced in ConfigValue: the directory's own "@/" appears twice and is not
  // expanded again.
  EXPECT_EQ(ConfigValue("", "X"), "/p@/q/a/p@/q/b");
}

TEST_F(ConfigTest, FamilyCopyWinsOverStartupCopy) {
  Startup("[A]\nk=start\n");
  EXPECT_EQ(ConfigValue("A", "k"), "start");
  Family("[A]\nk=family\n");
  EXPECT_EQ(ConfigValue("A", "k"), "family");
}

// The installation's settings stand in only while the home holds no copy of its own.
TEST_F(ConfigTest, DefaultFileIsReadOnlyWhenNeitherCopyExists) {
  const std::string fallback = root_ + "/default.ini";
  std::ofstream(fallback, std::ios::binary) << "[A]\nk=default\n";
  // Each copy that appears must win over the one before it: default, then start-up, then family.
  SetDefaultConfigFile(fallback);
  EXPECT_EQ(ConfigValue("A", "k"), "default");
  Startup("[A]\nk=start\n");
  EXPECT_EQ(ConfigValue("A", "k"), "start");
  Family("[A]\nk=family\n");
  EXPECT_EQ(ConfigValue("A", "k"), "family");
  // The default file name is process-wide, so it is cleared to keep it out of the other tests.
  SetDefaultConfigFile("");
}

TEST_F(ConfigTest, LongValueIsCut) {
  Startup("[A]\nk=" + std::string(400, 'v') + "\n");
  EXPECT_EQ(ConfigValue("A", "k").size(), 254u);
}

TEST_F(ConfigTest, FirstWriteCopiesTheStartupFile) {
  Startup("[SINTETIZADOR]\nDIFONES3=brdif\n");
  // The family copy does not exist yet, so this write must carry the start-up copy's setting over
  // into it.
  ASSERT_TRUE(WriteConfigValue("TESSARON", "VOZ", "2"));
  EXPECT_EQ(ConfigValue("SINTETIZADOR", "DIFONES3"), "brdif");
  EXPECT_EQ(ConfigValue("TESSARON", "VOZ"), "2");
  EXPECT_EQ(ConfigFilePath(), root_ + "/korval/KORVAL.INI");
}

TEST_F(ConfigTest, WriteWithoutAnyFileCreatesFamilyCopy) {
  ASSERT_TRUE(WriteConfigValue("TESSARON", "VOZ", "2"));
  // Asks for "voz" after writing "VOZ", so this passes only if keys are matched without regard to
  // case.
  EXPECT_EQ(ConfigValue("TESSARON", "voz"), "2");
}

TEST_F(ConfigTest, BinaryFileGivesEmptyValues) {
  // sizeof - 1 drops only the literal's final NUL; the embedded NUL bytes stay in the content.
  static const char kJunk[] = "\0\x01\xff[A\0]\nk\0=1";
  Family(std::string(kJunk, sizeof kJunk - 1));
  EXPECT_EQ(ConfigValue("A", "k"), "");
}

}  // namespace
}  // namespace tessaron
