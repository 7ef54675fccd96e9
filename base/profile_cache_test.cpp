#include "base/profile_cache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "base/config.h"
#include "base/files.h"
#include "base/paths.h"
#include "base/profile.h"
#include "base/startup_directory.h"
#include "base/temporary_config.h"

namespace tessaron {
namespace {

class ProfileCacheTest : public ::testing::Test {
 protected:
  // The number of file reads `look_ups` cost.
  template <typename F>
  uint64_t ReadsFor(F look_ups) {
    const uint64_t before = ProfileFileReads();
    look_ups();
    return ProfileFileReads() - before;
  }

  TemporaryConfig config_;
  StartupDirectoryRecord startup_;  // where ConfigValue looks while the family copy is away
};

// The settings of one phrase, each asked for the way the program asks: all of them cost one
// read of the file, and asking again costs none.
TEST_F(ProfileCacheTest, ManyLookUpsReadTheFileOnce) {
  std::string ini = "[KORVAL]\r\nPGMKORVAL=/opt/korval\r\nTIMEOUT_REDE=20000\r\n[TESSARON]\r\n";
  for (int i = 0; i < 16; ++i) ini += "K" + std::to_string(i) + "=@/v" + std::to_string(i) + "\r\n";
  config_.Rewrite(ini);
  EXPECT_EQ(ReadsFor([] {
              EXPECT_EQ(ConfigValue("KORVAL", "TIMEOUT_REDE"), "20000");
              for (int i = 0; i < 16; ++i) {
                EXPECT_EQ(ConfigValue("TESSARON", "K" + std::to_string(i)),
                          "/opt/korval/v" + std::to_string(i));
              }
              EXPECT_EQ(ConfigValue("TESSARON", "MISSING"), "");
              EXPECT_EQ(ReadProfileString(FamilyConfigFile(), "tessaron", "k3"), "@/v3");
            }),
            1u);
  EXPECT_EQ(ReadsFor([] { EXPECT_EQ(ConfigValue("TESSARON", "K0"), "/opt/korval/v0"); }), 0u);
}

// A change is seen at the next look-up, whatever kind of change it is.
TEST_F(ProfileCacheTest, ChangedFileIsReadAgain) {
  config_.Rewrite("[A]\nk=1\n");
  EXPECT_EQ(ConfigValue("A", "k"), "1");
  // Replaced by a file of the same size, within the same clock tick as likely as not.
  config_.Rewrite("[A]\nk=2\n");
  EXPECT_EQ(ReadsFor([] { EXPECT_EQ(ConfigValue("A", "k"), "2"); }), 1u);
  // Edited in place, as an editor that truncates and writes does.
  std::ofstream(config_.file(), std::ios::binary | std::ios::trunc) << "[A]\nk=three\n";
  EXPECT_EQ(ConfigValue("A", "k"), "three");
  // Written through this process's writer.
  ASSERT_TRUE(WriteConfigValue("A", "k", "4"));
  EXPECT_EQ(ConfigValue("A", "k"), "4");
  // Removed: nothing is kept of it.
  ASSERT_EQ(std::remove(config_.file().c_str()), 0);
  EXPECT_EQ(ConfigValue("A", "k"), "");
  EXPECT_EQ(CachedProfileValue(config_.file(), "A", "k", 255), std::nullopt);
  config_.Rewrite("[A]\nk=5\n");
  EXPECT_EQ(ConfigValue("A", "k"), "5");
}

TEST_F(ProfileCacheTest, MissingAndUnreadableFilesGiveNothing) {
  EXPECT_EQ(CachedProfileValue(config_.root() + "/none.ini", "A", "k", 255), std::nullopt);
  EXPECT_EQ(CachedProfileValue(config_.root(), "A", "k", 255), std::nullopt);  // a directory
  config_.Rewrite("[A]\nk=\n");
  EXPECT_EQ(CachedProfileValue(config_.file(), "A", "k", 255), "");
  EXPECT_EQ(CachedProfileValue(config_.file(), "A", "other", 255), std::nullopt);
}

}  // namespace
}  // namespace tessaron
