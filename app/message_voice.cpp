#include "app/message_voice.h"

#include "app/messages.h"
#include "speech/routing.h"

namespace tessaron {
namespace {

class RoutingVoice final : public MessageVoice {
 public:
  bool RecordingExists(std::string_view name) override { return tessaron::RecordingExists(name); }
  void PlaySoundFile(std::string_view name) override { tessaron::PlaySoundFile(name); }
  void SpeakText(std::string_view text) override { tessaron::SpeakText(text); }
};

}  // namespace

void UseSpeechForMessages() {
  static RoutingVoice voice;
  SetMessageVoice(&voice);
}

}  // namespace tessaron
