#include "engines/engine_text.h"

#include <algorithm>

#include "base/cp1252.h"
#include "base/text.h"

namespace tessaron {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Whether UTF-8 text begins with a small letter: a to z, or one of Latin-1's (U+00DF to
// U+00FF but the division sign), which is all the program's cp1252 text brings.
bool BeginsSmall(std::string_view utf8) {
  if (utf8.empty()) return false;
  const auto c = static_cast<unsigned char>(utf8[0]);
  if (c >= 'a' && c <= 'z') return true;
  if (c != 0xC3 || utf8.size() < 2) return false;
  const auto next = static_cast<unsigned char>(utf8[1]);
  return next >= 0x9F && next <= 0xBF && next != 0xB7;
}

// Whether the blank at `blank` ends a sentence (see EngineSentencesLength).
bool EndsSentence(std::string_view utf8, size_t blank) {
  size_t mark = blank;
  while (mark > 0 && std::string_view(")]}\"'").find(utf8[mark - 1]) != std::string_view::npos)
    --mark;
  if (mark == 0) return false;
  const char c = utf8[mark - 1];
  if (c != '.' && c != '!' && c != '?') return false;
  if (c == '.' && mark >= 2 && utf8[mark - 2] == '.') return false;  // an ellipsis goes on
  size_t word = blank;
  while (word < utf8.size() && IsBlank(utf8[word])) ++word;
  return !BeginsSmall(utf8.substr(word));
}

}  // namespace

std::string EngineText(std::string_view cp1252, size_t limit) {
  std::string plain = PlainMarks(cp1252.substr(0, std::min(limit, cp1252.size())));
  for (char& c : plain) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < ' ' || byte == 0x7F) c = ' ';
  }
  return Cp1252ToUtf8(plain);
}

std::string EngineSpokenText(std::string_view cp1252) {
  std::string plain(Trim(cp1252));
  if (plain.size() == 1 && plain[0] >= '0' && plain[0] <= '9') plain += '.';
  return EngineText(plain);
}

size_t EnginePieceLength(std::string_view utf8, size_t max_bytes) {
  if (utf8.size() <= max_bytes) return utf8.size();
  max_bytes = std::max<size_t>(max_bytes, 4);
  size_t sentence = 0;
  size_t clause = 0;
  size_t space = 0;
  for (size_t i = max_bytes / 2; i < max_bytes; ++i) {
    const char c = utf8[i];
    if (c != ' ' || i == 0) continue;
    space = i + 1;
    const char before = utf8[i - 1];
    if (before == '.' || before == '!' || before == '?') sentence = i + 1;
    if (before == ',' || before == ';' || before == ':') clause = i + 1;
  }
  if (sentence != 0) return sentence;
  if (clause != 0) return clause;
  if (space != 0) return space;
  // No place to cut well: cut at a character boundary.
  size_t cut = max_bytes;
  while (cut > 1 && IsContinuation(static_cast<unsigned char>(utf8[cut]))) --cut;
  return cut;
}

size_t EngineSentencesLength(std::string_view utf8, size_t max_bytes) {
  if (utf8.size() <= max_bytes) return utf8.size();
  size_t sentences = 0;
  for (size_t i = 1; i < max_bytes; ++i) {
    if (utf8[i] == ' ' && EndsSentence(utf8, i)) sentences = i + 1;
  }
  return sentences != 0 ? sentences : EnginePieceLength(utf8, max_bytes);
}

}  // namespace tessaron
