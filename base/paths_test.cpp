#include "base/paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace tessaron {
namespace {

namespace fs = std::filesystem;

// An installed tree in a directory whose name has blanks and non-ASCII letters, as a user's
// prefix may.
class InstalledTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tessaron-paths-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    prefix_ = root_ + "/meu prefixo/programa\xc3\xa7\xc3\xa3o";
    fs::create_directories(prefix_ + "/bin");
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string root_, prefix_;
};

TEST_F(InstalledTreeTest, DataRootIsFoundBesideTheExecutableDirectory) {
  EXPECT_EQ(InstalledDataRoot(prefix_ + "/bin"), "") << "no share/zenari yet";
  fs::create_directories(prefix_ + "/share/zenari");
  for (const std::string& bin : {prefix_ + "/bin", prefix_ + "/bin/"}) {
    EXPECT_EQ(InstalledDataRoot(bin), prefix_ + "/share/zenari") << bin;
  }
  EXPECT_EQ(InstalledDataRoot(""), "");
}

TEST_F(InstalledTreeTest, EnvironmentNamesTheRootFirst) {
  const char* old = getenv("TESSARON_DATA_ROOT");
  const std::string saved = old != nullptr ? old : "";
  setenv("TESSARON_DATA_ROOT", (prefix_ + "/fixture//").c_str(), 1);
  EXPECT_EQ(DataRoot(), prefix_ + "/fixture");
  unsetenv("TESSARON_DATA_ROOT");
  const std::string built = DataRoot();
  if (old != nullptr) setenv("TESSARON_DATA_ROOT", saved.c_str(), 1);
  // A test binary lives in the build tree, which has no share/zenari beside it.
  EXPECT_EQ(InstalledDataRoot(ExecutableDirectory()), "");
  EXPECT_FALSE(built.empty());
  EXPECT_TRUE(fs::exists(ExecutableDirectory() + "/" +
                         fs::path(fs::read_symlink("/proc/self/exe")).filename().string()));
}

}  // namespace
}  // namespace tessaron
