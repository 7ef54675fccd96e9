/*
 * Tests that the translator program is found in the installed layout or the build layout, and that
 * the program's own service starts and stops only when it should. The first test builds each
 * layout in a scratch directory. The fixture tests run under a TestRuntime. One gives the settings
 * a named service and expects nothing started. The other starts the real service on the default
 * port, expects a second start to find it running, and stops it.
 */
#include "app/own_translator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/paths.h"
#include "base/temporary_config.h"
#include "service/service_process.h"
#include "speech/test_runtime.h"

namespace tessaron {
namespace {

namespace fs = std::filesystem;

TEST(TranslatorProgramTest, FoundInTheInstalledOrTheBuildLayout) {
  TemporaryConfig scratch;
  const std::string prefix = scratch.root() + "/prefixo com espa\xc3\xa7o";
  fs::create_directories(prefix + "/bin");
  fs::create_directories(prefix + "/service");
  auto make = [](const std::string& path, fs::perms perms) {
    std::ofstream(path) << "#!/bin/sh\n";
    fs::permissions(path, perms);
  };
  EXPECT_EQ(TranslatorProgram(prefix + "/bin"), "");
  make(prefix + "/service/tessaron-translator", fs::perms::owner_all);
  // Only the build layout's file exists, so the second candidate is returned, with its ".." kept
  // as written.
  EXPECT_EQ(TranslatorProgram(prefix + "/bin"), prefix + "/bin/../service/tessaron-translator");
  make(prefix + "/bin/tessaron-translator", fs::perms::owner_read);  // not executable
  // The bin file lacks execute permission, so IsExecutable rejects it and the service candidate
  // still wins.
  EXPECT_EQ(TranslatorProgram(prefix + "/bin"), prefix + "/bin/../service/tessaron-translator");
  fs::permissions(prefix + "/bin/tessaron-translator", fs::perms::owner_all);
  // The bin candidate is tried first, so it wins once executable.
  EXPECT_EQ(TranslatorProgram(prefix + "/bin"), prefix + "/bin/tessaron-translator");
  EXPECT_EQ(TranslatorProgram(""), "");
}

class OwnTranslatorTest : public ::testing::Test {
 protected:
  TestRuntime rt_;
};

TEST_F(OwnTranslatorTest, AServiceNamedInTheSettingsIsLeftToItsOwner) {
  TemporaryConfig config("[TESSARON]\nSERVIDOR=tradutor.escola.example:8080\n");
  EXPECT_EQ(StartOwnTranslator(), OwnTranslator::kNotNeeded);
  EXPECT_TRUE(ChildrenWith(getpid(), "tessaron-translator").empty());
}

// The real service, started from the build tree beside this test, on the default port.
TEST_F(OwnTranslatorTest, StartsTheServiceOnceAndStopsIt) {
  if (DefaultServiceAnswers()) GTEST_SKIP() << "something already listens on 127.0.0.1:7654";
  TemporaryConfig config("[TESSARON]\n");
  ASSERT_EQ(StartOwnTranslator(), OwnTranslator::kStarted);
  EXPECT_TRUE(DefaultServiceAnswers());
  ASSERT_EQ(ChildrenWith(getpid(), "tessaron-translator").size(), 1u);

  // Now something answers: a second start leaves it alone.
  EXPECT_EQ(StartOwnTranslator(), OwnTranslator::kAlreadyRunning);
  EXPECT_EQ(ChildrenWith(getpid(), "tessaron-translator").size(), 1u);

  StopOwnTranslator();
  // StopOwnTranslator waits for the child's end, so nothing listens afterwards.
  EXPECT_FALSE(DefaultServiceAnswers());
  EXPECT_TRUE(ChildrenWith(getpid(), "tessaron-translator").empty());
  // own_pid is -1 after the first stop, so this call returns at once.
  StopOwnTranslator();  // twice is harmless
}

}  // namespace
}  // namespace tessaron
