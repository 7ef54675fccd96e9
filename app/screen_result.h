// A translation delivered to the screen: spoken in the voice set for the target language and
// opened in the line editor, where the user goes through it with the arrow keys; then the
// standard voice comes back exactly as at start-up.
#ifndef TESSARON_APP_SCREEN_RESULT_H_
#define TESSARON_APP_SCREEN_RESULT_H_

#include <string_view>

namespace tessaron {

// "Editore a resposta.", the voice of `target_language`, the translation spoken (untranslated
// words after their own sound, app/marked_words.h) and shown in the editor at the cursor
// until Enter or Esc; what the user leaves there is not used. Speech is then ended and
// started again with the program's settings.
void ShowTranslation(std::string_view translation, std::string_view target_language);

}  // namespace tessaron

#endif  // TESSARON_APP_SCREEN_RESULT_H_
