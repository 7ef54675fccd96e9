// The Windows voices as engines: engine types 5 and 54 speak through a SAPI 5 voice, and on
// a Windows machine without espeak-ng type 4 does too, as the voices of the program's
// languages. All the COM work is behind SapiVoice (engines/sapi_voice.h).
//
// Types 5 and 54 list the voices in the service's order, with the rate from -10 to 10 and
// pitch unused. Type 4 lists first, for each of the program's six languages (pt-BR, en-US,
// es-ES, fr-FR, it-IT, de-DE), the first voice whose "Language" attribute is that language,
// then the others in the service's order; its mode name is its language in English words
// ("Portuguese"), so the language table finds it, and its speed is in words per minute, as
// type 4's settings are (0 keeps the voice's own rate).
//
// The end of speech comes from the voice's end notices; a voice that never sends one does
// not hold the program: its speech counts as ended after a time generous even for the
// slowest rate. A text the voice refuses is not lost in silence: the user hears the buzz,
// then the program's own voice says that the Windows voice failed (once per open) and says
// the text.
#ifndef TESSARON_ENGINES_SAPI_ADAPTER_H_
#define TESSARON_ENGINES_SAPI_ADAPTER_H_

#include <functional>
#include <memory>
#include <string_view>

#include "engines/engine_adapter.h"
#include "engines/sapi_voice.h"

namespace tessaron {

struct SapiAdapterParts {
  // Not null; owned by the adapter.
  std::unique_ptr<SapiVoice> voice;
  // 5 or 54: the service's voices; 4: the voices of the program's languages.
  int engine_type = 5;
  // The program's buzz, for a text the voice refused.
  std::function<void()> refused;
  // Speaks cp1252 text with the program's own voice and returns when it has been heard.
  std::function<void(std::string_view)> say_natively;
};

std::unique_ptr<EngineAdapter> MakeSapiAdapter(SapiAdapterParts parts);

// What the program's voice says when the Windows voice refused a text.
inline constexpr char kSapiFailedMessage[] =
    "A voz do Windows n\xE3o conseguiu falar. Fala a voz do programa.";

}  // namespace tessaron

#endif  // TESSARON_ENGINES_SAPI_ADAPTER_H_
