// SayMessage heard through speech routing: a message key's recording when the installation
// has one, else its text spoken by the current voice.
#ifndef TESSARON_APP_MESSAGE_VOICE_H_
#define TESSARON_APP_MESSAGE_VOICE_H_

namespace tessaron {

// Binds SayMessage to speech routing for the rest of the run (SetMessageVoice with a voice
// that lives as long as the program). Main thread, once speech has been started.
void UseSpeechForMessages();

}  // namespace tessaron

#endif  // TESSARON_APP_MESSAGE_VOICE_H_
