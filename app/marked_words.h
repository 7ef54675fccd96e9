// Words the translator could not translate come back with a leading "*" (the translation
// service passes the mark on). On the screen they are shown without the mark in a colour of
// their own and spoken after a short sound of their own; files and the clipboard keep the
// text as the service gave it.
#ifndef TESSARON_APP_MARKED_WORDS_H_
#define TESSARON_APP_MARKED_WORDS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessaron {

// The foreground colour of an untranslated word on the screen (yellow).
inline constexpr uint8_t kUntranslatedColour = 14;

// One stretch of a translation: plain text, or one untranslated word without its mark.
struct TextRun {
  std::string text;
  bool untranslated = false;
  bool operator==(const TextRun&) const = default;
};

// Cuts a translation into runs. A "*" marks a word when it begins the text or follows a
// character that is not part of a word, and a word character follows it; any other "*"
// (a product "2 * 3", a lone star) is plain text.
std::vector<TextRun> SplitMarkedWords(std::string_view translation);

// The runs put together again without the marks, and the colour of each character for
// ReadLineSpoken (0 plain, kUntranslatedColour for the words).
std::string UnmarkedText(const std::vector<TextRun>& runs);
std::string RunColours(const std::vector<TextRun>& runs);

// The short sound heard before each untranslated word: a wave image (header and 8-bit
// samples), always the same.
const std::vector<uint8_t>& UntranslatedWordSound();

// Speaks the runs in order, each untranslated word after its sound; a key pressed meanwhile
// ends it and stays queued.
void SpeakMarkedText(const std::vector<TextRun>& runs);

}  // namespace tessaron

#endif  // TESSARON_APP_MARKED_WORDS_H_
