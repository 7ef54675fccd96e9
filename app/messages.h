// The program's fixed texts, addressed by short keys beginning with "TR", and SayMessage,
// which writes one and makes it heard: by the recording named after its key when the
// installation has one (looked up on every call), else by the current voice.
#ifndef TESSARON_APP_MESSAGES_H_
#define TESSARON_APP_MESSAGES_H_

#include <string>
#include <string_view>
#include <vector>

#include "base/current.h"

namespace tessaron {

// The text of a key (cp1252, exactly as the catalogue holds it). Keys are compared byte for
// byte; an unknown key gives "--> Mensagem inválida: " followed by the key.
std::string MessageText(std::string_view key);

// Every key of the catalogue, in catalogue order (for checks that go through them all).
std::vector<std::string_view> MessageKeys();

// How SayMessage is heard. The program binds it to speech routing (RecordingExists,
// PlaySoundFile and SpeakText) at start-up; tests bind a recorder.
class MessageVoice {
 public:
  virtual ~MessageVoice() = default;
  virtual bool RecordingExists(std::string_view name) = 0;
  virtual void PlaySoundFile(std::string_view name) = 0;
  virtual void SpeakText(std::string_view text) = 0;
};

// SayMessage is heard through the voice a MessageVoiceScope holds while the scope lives
// (scopes nest; the voice must outlive its scope). A message to be heard while none is held
// stops the process, naming the message voice (base/current.h): a message the user cannot
// hear must not pass unnoticed.
using MessageVoiceScope = Current<MessageVoice>::Scope;

// Writes the key's text on the console without a line end, then |count| line ends; with
// count 0 or more it is then heard (the key's recording, else the text spoken), with a
// negative count it is only written.
void SayMessage(std::string_view key, int count);

}  // namespace tessaron

#endif  // TESSARON_APP_MESSAGES_H_
