// The six languages the program offers, and the voice that speaks each: a setting per
// language code in section TESSARON of the family copy of KORVAL.INI, "type,voice" (engine
// type digit, one separator, voice number; "4,2" is the second espeak-ng voice). A language
// with no setting is spoken by the family's own synthesizer.
#ifndef TESSARON_APP_LANGUAGES_H_
#define TESSARON_APP_LANGUAGES_H_

#include <array>
#include <string>
#include <string_view>

namespace tessaron {

struct TLingua {
  std::string_view Code;        // as the translation service knows it
  std::string_view Name;        // Portuguese name (cp1252), shown and spoken in the menus
  std::string_view MessageKey;  // the recording the menu plays for it, when one exists
};

// In menu order, numbered 1 to 6.
extern const std::array<TLingua, 6> Languages;

// The voice setting of a code: *type 0 and *voice 1 when it has none; a type that is not a
// digit counts as 4, a voice that is not a number as 1. Only the first 9 characters of the
// setting count.
void LanguageVoice(std::string_view code, int* type, int* voice);

// Writes the default setting of a code when it has none: "0,1" for "pt", else "4,n".
void EnsureLanguageVoice(std::string_view code, int n);

// At start-up: for every language that an espeak-ng voice names in its mode name, the
// lowest such voice becomes its default setting (settings already there are kept). The
// engine in use before is opened again afterwards.
void PrepareLanguageVoices();

// Switches speech to the engine and voice set for the code (types 3, 4 and 5); any other
// type changes nothing. The caller restores the standard speech afterwards.
void SelectLanguageVoice(std::string_view code);

}  // namespace tessaron

#endif  // TESSARON_APP_LANGUAGES_H_
