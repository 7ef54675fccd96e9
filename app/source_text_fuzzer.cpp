// Any bytes a user may point the file job at: decoded into lines the console can show, and
// every line cut into pieces the service takes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/sentence_pieces.h"
#include "app/source_text.h"
#include "app/translation_request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tessaron;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const SourceText text = DecodeSourceText(bytes);
  if (text.problem != SourceProblem::kNone && !text.lines.empty()) __builtin_trap();
  for (const std::string& line : text.lines) {
    for (char c : line) {
      const unsigned char b = static_cast<unsigned char>(c);
      if ((b < 32 && c != '\t') || b == 127) __builtin_trap();
    }
    size_t kept = 0;
    const std::string tripled = line + line + line;  // the pieces are views into it
    for (std::string_view piece : CutIntoPieces(tripled)) {
      if (piece.empty() || piece.size() > kMaxPieceCharacters ||
          EncodeUrl(EncodeUtf8(piece)).size() > kMaxPieceEncodedBytes) {
        __builtin_trap();
      }
      kept += piece.size();
    }
    if (kept > 3 * line.size()) __builtin_trap();
  }
  return 0;
}
