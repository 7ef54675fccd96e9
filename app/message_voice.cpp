/*
 * Binds SayMessage to speech routing for as long as a SpeechMessages object lives.
 */
#include "app/message_voice.h"

#include "speech/routing.h"

namespace tessaron {
namespace {

class RoutingVoice final : public MessageVoice {
 public:
  // The tessaron:: qualification reaches the free routing functions, which the same-named
  // overrides would otherwise hide.
  bool RecordingExists(std::string_view name) override { return tessaron::RecordingExists(name); }
  void PlaySoundFile(std::string_view name) override { tessaron::PlaySoundFile(name); }
  void SpeakText(std::string_view text) override { tessaron::SpeakText(text); }
};

}  // namespace

SpeechMessages::SpeechMessages() : voice_(std::make_unique<RoutingVoice>()), scope_(voice_.get()) {}

SpeechMessages::~SpeechMessages() = default;

}  // namespace tessaron
