// SayMessage bound to speech routing: the key's recording in the sound directory when there
// is one, else the text through the synthesizer; written either way.
#include "app/message_voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/messages.h"
#include "speech/routing_testing.h"

namespace tessaron {
namespace {

class MessageVoiceTest : public SpeakingTest {
 protected:
  void SetUp() override {
    SpeakingTest::SetUp();
    messages_ = std::make_unique<SpeechMessages>();
  }
  void TearDown() override { messages_.reset(); }
  std::unique_ptr<SpeechMessages> messages_;
};

TEST_F(MessageVoiceTest, RecordingOfTheKeyElseTheText) {
  Record("TRFIM");
  Record("_70");  // "F", spoken for the text of TRFIM were it synthesized
  SayMessage("TRFIM", 0);
  EXPECT_EQ(Heard(), Names({"TRFIM"}));
  EXPECT_EQ(console_.ScreenRow(1).substr(0, 16), "Fim do Tessaron ");

  // No recording of TRLIMIT: its text is spoken, the "!" by its recording among the rest.
  RecordAll();
  ForgetHeard();
  SayMessage("TRLIMIT", 1);
  const Names heard = Heard();
  EXPECT_NE(std::find(heard.begin(), heard.end(), "_33"), heard.end());
}

TEST_F(MessageVoiceTest, WriteOnlyMessagesStaySilent) {
  Record("TRGOOGLE");
  SayMessage("TRGOOGLE", -2);
  EXPECT_EQ(Heard(), Names{});
}

}  // namespace
}  // namespace tessaron
