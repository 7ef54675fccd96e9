// Any request target a client could send, and any text on its way to and from a pipeline.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "service/stream_format.h"
#include "service/translate_request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tessaron;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TranslateRequest request = ParseTranslateRequest(bytes);
  if (request.status == 0) {
    if (request.text.size() > size) __builtin_trap();
    TranslationPage(request.text);
  } else if (request.reason.empty()) {
    __builtin_trap();
  }
  // Text without NUL survives the trip through the stream format unchanged.
  std::string text(bytes);
  std::erase(text, '\0');
  if (Reformat(Deformat(text)) != text) __builtin_trap();
  return 0;
}
