#include "app/sentence_pieces.h"

#include <array>

#include "app/translation_request.h"
#include "base/text.h"

namespace tessaron {
namespace {

bool EndsSentence(char c) { return c == '.' || c == '!' || c == '?' || c == '\x85'; }

// The encoded size of each byte, as FetchTranslation will send it.
const std::array<size_t, 256>& EncodedSizes() {
  static const std::array<size_t, 256> sizes = [] {
    std::array<size_t, 256> s{};
    for (int b = 0; b < 256; ++b) {
      s[b] = EncodeUrl(EncodeUtf8(std::string(1, static_cast<char>(b)))).size();
    }
    return s;
  }();
  return sizes;
}

// How many bytes from the start of `text` fit both bounds.
size_t FittingLength(std::string_view text) {
  const std::array<size_t, 256>& sizes = EncodedSizes();
  size_t encoded = 0;
  size_t n = 0;
  while (n < text.size() && n < kMaxPieceCharacters) {
    encoded += sizes[static_cast<unsigned char>(text[n])];
    if (encoded > kMaxPieceEncodedBytes) break;
    ++n;
  }
  return n;
}

// Where to cut `text`, of which the first `fits` bytes fit the bounds: just after the last
// sentence end among them, else at the last blank among them, else at `fits`.
size_t CutPoint(std::string_view text, size_t fits) {
  for (size_t i = fits; i-- > 1;) {
    // text[i] is a blank inside the fitting part, after a sentence end.
    if (IsBlank(text[i]) && EndsSentence(text[i - 1])) return i;
  }
  // A sentence end as the last fitting byte, with a blank just beyond the bounds.
  if (fits < text.size() && IsBlank(text[fits]) && EndsSentence(text[fits - 1])) return fits;
  for (size_t i = fits; i-- > 0;) {
    if (IsBlank(text[i])) return i;
  }
  if (fits < text.size() && IsBlank(text[fits])) return fits;
  return fits;
}

}  // namespace

std::vector<std::string_view> CutIntoPieces(std::string_view line) {
  if (line.empty()) return {};
  if (FittingLength(line) == line.size()) return {line};
  std::vector<std::string_view> pieces;
  std::string_view rest = Trim(line);
  while (!rest.empty()) {
    const size_t fits = FittingLength(rest);
    if (fits == rest.size()) {
      pieces.push_back(rest);
      break;
    }
    // rest begins with a non-blank and every byte fits the bounds alone, so the cut is past
    // the start and each turn takes something.
    const size_t cut = CutPoint(rest, fits);
    std::string_view piece = Trim(rest.substr(0, cut));
    if (!piece.empty()) pieces.push_back(piece);
    rest = Trim(rest.substr(cut));
  }
  return pieces;
}

}  // namespace tessaron
