#include "engines/engine_text.h"

#include <algorithm>

#include "base/cp1252.h"

namespace tessaron {
namespace {

bool IsBlank(unsigned char c) { return c <= ' '; }

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::string EngineText(std::string_view cp1252, size_t limit) {
  std::string plain = PlainMarks(cp1252.substr(0, std::min(limit, cp1252.size())));
  for (char& c : plain) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < ' ' || byte == 0x7F) c = ' ';
  }
  return Cp1252ToUtf8(plain);
}

std::string_view TrimEngineText(std::string_view cp1252) {
  size_t begin = 0;
  size_t end = cp1252.size();
  while (begin < end && IsBlank(static_cast<unsigned char>(cp1252[begin]))) ++begin;
  while (end > begin && IsBlank(static_cast<unsigned char>(cp1252[end - 1]))) --end;
  return cp1252.substr(begin, end - begin);
}

std::string EngineSpokenText(std::string_view cp1252) {
  std::string plain(TrimEngineText(cp1252));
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

}  // namespace tessaron
