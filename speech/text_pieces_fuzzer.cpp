// Feeds arbitrary bytes to the text cutter and checks what every piece promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "speech/text_pieces.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool AllOf(std::string_view text, bool (*pred)(unsigned char)) {
  for (char c : text) {
    if (!pred(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool IsDigitOrMinus(unsigned char c) { return (c >= '0' && c <= '9') || c == '-'; }
bool IsLetter(unsigned char c) { return tessaron::IsSpeechLetter(c); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using tessaron::TextPiece;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tessaron::TextCutter cutter(text, {});
  TextPiece piece;
  size_t pieces = 0, clicks = 0;
  while (cutter.Next(&piece)) {
    // Every piece but a click uses up at least one byte of the text or of the blank after
    // it, and an ellipsis is read as three full stops; a click stands for a repeated sign,
    // which is still said after it.
    if (piece.kind == TextPiece::kClick) {
      Check(++clicks <= 3 * size);
    } else {
      Check(++pieces <= 3 * size + 1);
    }
    switch (piece.kind) {
      case TextPiece::kNumber:
        Check(piece.number >= 1 && piece.number <= 999999);
        break;
      case TextPiece::kSynthesize:
        Check(!piece.text.empty() && piece.text.size() <= tessaron::kMaxSynthesizedRun);
        Check(AllOf(piece.text, IsLetter));
        break;
      case TextPiece::kSpell:
        Check(!piece.text.empty() && piece.text.size() <= size);
        Check(AllOf(piece.text, IsDigitOrMinus) || piece.text.size() == 3);
        break;
      case TextPiece::kPunctuation:
        Check(piece.pause_ms >= 0 && piece.pause_ms <= 250);
        break;
      case TextPiece::kRecording:
        Check(piece.text == "_zero" || piece.text == "_MENOS");
        break;
      case TextPiece::kLetter:
        Check(!IsLetter(piece.letter));
        break;
      case TextPiece::kClick:
        break;
    }
  }
  return 0;
}
