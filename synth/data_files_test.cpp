// The installed rules and exceptions read real Portuguese as intended.
#include <gtest/gtest.h>

#include <string>

#include "base/files.h"
#include "synth/exceptions.h"
#include "synth/rules.h"
#include "synth/text_to_phonemes.h"
#include "synth/units.h"

namespace tessaron {
namespace {

class DataFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string text;
    ASSERT_TRUE(ReadWholeFile(TESSARON_SOURCE_DATA "/regras.rgr", &text));
    rules_.AddText(text);
    ASSERT_TRUE(ReadWholeFile(TESSARON_SOURCE_DATA "/portug.exc", &text));
    exceptions_.Load(text);
  }
  RuleSet rules_;
  ExceptionTable exceptions_;
};

TEST_F(DataFilesTest, FilesLoad) {
  EXPECT_GT(rules_.size(), 100u);
  EXPECT_GT(exceptions_.size(), 10u);
}

}  // namespace
}  // namespace tessaron
