// The jobs that supply phrases and deliver their translations: one phrase, the typed-phrase
// loop and the first line of the clipboard. The languages and the target file come from the
// program-wide translation state (app/translation_state.h). A destination kind is one
// character: 'A' the target file, 'L' the screen (spoken in the target language's voice and
// opened in the line editor), 'T' the clipboard; any other delivers nothing.
#ifndef TESSARON_APP_TRANSLATION_JOBS_H_
#define TESSARON_APP_TRANSLATION_JOBS_H_

#include <string_view>

namespace tessaron {

// Translates one phrase and delivers it by kind; a status other than 200 is said ("Erro no
// Google Translator, código:" and the status, e.g. "302 Found") and nothing is delivered.
// Ends with a line break in every case. True when the translation was delivered.
bool TranslatePhrase(char kind, std::string_view phrase);

// The typed-phrase loop under a fresh screen header; Esc or an empty line ends it.
void TranslatePhrases(char kind);

// Translates the first line of the clipboard text (at most 149 characters); a text over
// 64 000 characters is said to be too big and only its beginning is looked at.
void TranslateClipboard(char kind);

// A cleared screen headed by the version line on blue and `empty_lines` empty lines, written
// without speaking: the typed-phrase loop and each new interactive pass start from it.
void WriteScreenHeader(int empty_lines);

}  // namespace tessaron

#endif  // TESSARON_APP_TRANSLATION_JOBS_H_
