// Fuzz target: the text given to external engines. Any bytes must give valid UTF-8 without
// control characters, no longer than the cut allows, cut into pieces (of any words, or of
// whole sentences) that cover it exactly.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/text.h"
#include "engines/engine_text.h"

namespace {

bool ValidUtf8WithoutControls(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t extra = 0;
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7F) return false;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
    } else {
      return false;
    }
    if (i + extra >= text.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t limit = data[0] % 64;  // small cuts reach the limit often
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  for (size_t cut : {limit, tessaron::kEngineTextLimit}) {
    const std::string text = tessaron::EngineText(input, cut);
    if (!ValidUtf8WithoutControls(text)) std::abort();
    if (text.size() > 3 * std::min(cut, input.size())) std::abort();
    const size_t max_piece = 4 + data[0] % 200;
    for (auto* cut_piece : {&tessaron::EnginePieceLength, &tessaron::EngineSentencesLength}) {
      size_t covered = 0;
      while (covered < text.size()) {
        const size_t piece = cut_piece(std::string_view(text).substr(covered), max_piece);
        if (piece == 0 || piece > max_piece) std::abort();
        if (!ValidUtf8WithoutControls(std::string_view(text).substr(covered, piece))) std::abort();
        covered += piece;
      }
      if (covered != text.size()) std::abort();
    }
  }
  const std::string_view trimmed = tessaron::Trim(input);
  if (!trimmed.empty() && (static_cast<unsigned char>(trimmed.front()) <= ' ' ||
                           static_cast<unsigned char>(trimmed.back()) <= ' '))
    std::abort();
  return 0;
}
