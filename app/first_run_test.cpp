/*
 * Tests the token filling and the first-run set-up: a template installed once into a fresh home, a
 * fallback to a temporary copy when the configuration directory cannot be made, and a data root
 * with no template leaving the home untouched. Each test points TESSARON_DATA_ROOT at a directory
 * whose name has spaces and non-ASCII characters, and restores the variable afterwards.
 */
#include "app/first_run.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/config.h"
#include "base/files.h"
#include "base/paths.h"
#include "base/startup_directory.h"
#include "base/temporary_config.h"

namespace tessaron {
namespace {

namespace fs = std::filesystem;

// The root holds a space, which is copied as is; a token missing its closing @ is not matched, and
// two tokens side by side are both replaced.
TEST(FillConfigTemplateTest, EveryTokenBecomesTheDataRoot) {
  const std::string root = "/opt/meu prefixo/share/zenari";
  const struct {
    std::string in, out;
  } cases[] = {
      {"[A]\nk=v\n", "[A]\nk=v\n"},
      {"D=@TESSARON_DATA_ROOT@/som", "D=" + root + "/som"},
      {"@TESSARON_DATA_ROOT@@TESSARON_DATA_ROOT@", root + root},
      {"a=@TESSARON_DATA_ROOT\n", "a=@TESSARON_DATA_ROOT\n"},  // a cut token stays
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FillConfigTemplate(c.in, root), c.out) << c.in;
}

// A fresh home and an installation whose data root holds the template.
class SetUpConfigurationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = home_.root() + "/instala\xc3\xa7\xc3\xa3o com espa\xc3\xa7os";
    fs::create_directories(data_);
    const char* old = getenv("TESSARON_DATA_ROOT");
    had_root_ = old != nullptr;
    if (had_root_) old_root_ = old;
    setenv("TESSARON_DATA_ROOT", data_.c_str(), 1);
  }
  void TearDown() override {
    // Clears the default file that a kTemporary outcome sets, so the next test does not read its
    // settings from that temporary copy.
    SetDefaultConfigFile("");
    if (had_root_) {
      setenv("TESSARON_DATA_ROOT", old_root_.c_str(), 1);
    } else {
      unsetenv("TESSARON_DATA_ROOT");
    }
  }
  void Template(const std::string& text) {
    std::ofstream(data_ + "/KORVAL.INI", std::ios::binary) << text;
  }
  TemporaryConfig home_;
  StartupDirectoryRecord startup_;  // the temporary copy is read through ConfigValue
  std::string data_, old_root_;
  bool had_root_ = false;
};

TEST_F(SetUpConfigurationTest, InstallsTheFilledTemplateOnceAndKeepsTheUsersEdits) {
  Template("[TRADUTOR]\nDIRLETRAS=@TESSARON_DATA_ROOT@/som/letras\n");
  std::string where;
  ASSERT_EQ(SetUpConfiguration(&where), ConfigSetUp::kInstalled);
  EXPECT_EQ(where, home_.file());
  EXPECT_EQ(ConfigValue("TRADUTOR", "DIRLETRAS"), data_ + "/som/letras");

  // The user's edit survives the second call: an existing family file is reported as kPresent and
  // is never overwritten by the template.
  home_.Rewrite("[TRADUTOR]\nDIRLETRAS=/minha/voz\n");
  EXPECT_EQ(SetUpConfiguration(&where), ConfigSetUp::kPresent);
  EXPECT_EQ(ConfigValue("TRADUTOR", "DIRLETRAS"), "/minha/voz");
}

TEST_F(SetUpConfigurationTest, AHomeThatCannotTakeItRunsOnATemporaryCopy) {
  Template("[TRADUTOR]\nDIRLETRAS=@TESSARON_DATA_ROOT@/som/letras\n");
  // The configuration directory would have to be made below a plain file: no user, root
  // included, can create it.
  std::ofstream(home_.root() + "/arquivo") << "x";
  setenv("XDG_CONFIG_HOME", (home_.root() + "/arquivo").c_str(), 1);
  std::string where;
  EXPECT_EQ(SetUpConfiguration(&where), ConfigSetUp::kTemporary);
  EXPECT_NE(where, FamilyConfigFile());
  EXPECT_EQ(ConfigValue("TRADUTOR", "DIRLETRAS"), data_ + "/som/letras");
  // SetUpConfiguration leaves the temporary directory for the system to clear, so the test removes
  // it itself.
  fs::remove_all(fs::path(where).parent_path());
}

TEST_F(SetUpConfigurationTest, NoTemplateTouchesNothing) {
  std::string where;
  EXPECT_EQ(SetUpConfiguration(&where), ConfigSetUp::kNoTemplate);
  EXPECT_FALSE(FileExists(home_.file()));
}

}  // namespace
}  // namespace tessaron
