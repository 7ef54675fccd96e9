// The Windows speech service's voice (SAPI 5 through COM) behind SapiVoice. The only code
// that sees COM or the service's headers, which come from the toolchain.
#ifndef TESSARON_ENGINES_SAPI_VOICE_WIN32_H_
#define TESSARON_ENGINES_SAPI_VOICE_WIN32_H_

#include <memory>

#include "engines/sapi_voice.h"

namespace tessaron {

// The two voice classes: SAPI 5's own voices (engine type 5), listed under the registry's
// HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Speech\Voices\Tokens, and the SAPI 5.4 voices of
// newer Windows (type 54), under ...\Microsoft\Speech_OneCore\Voices\Tokens.
enum class SapiVoiceClass { kSapi5, kSapi54 };

// The end of a text is its SPEI_END_INPUT_STREAM event, signalled through the voice's Win32
// event. COM is started for the calling thread (single-threaded apartment) when the voice
// object is first made.
std::unique_ptr<SapiVoice> MakeSystemSapiVoice(SapiVoiceClass voice_class);

}  // namespace tessaron

#endif  // TESSARON_ENGINES_SAPI_VOICE_WIN32_H_
