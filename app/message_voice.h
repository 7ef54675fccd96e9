// SayMessage heard through speech routing: a message key's recording when the installation
// has one, else its text spoken by the current voice.
#ifndef TESSARON_APP_MESSAGE_VOICE_H_
#define TESSARON_APP_MESSAGE_VOICE_H_

#include <memory>

#include "app/messages.h"

namespace tessaron {

// While an object of this class lives, SayMessage is heard through speech routing. The
// program holds one for its run; SayMessage only reaches speech after speech has started.
class SpeechMessages final {
 public:
  SpeechMessages();
  ~SpeechMessages();
  SpeechMessages(const SpeechMessages&) = delete;
  SpeechMessages& operator=(const SpeechMessages&) = delete;

 private:
  std::unique_ptr<MessageVoice> voice_;
  MessageVoiceScope scope_;  // after voice_: it ends first
};

}  // namespace tessaron

#endif  // TESSARON_APP_MESSAGE_VOICE_H_
