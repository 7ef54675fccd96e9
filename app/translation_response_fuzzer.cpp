// Any answer a translation service could send: it must be handled within its bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/translation_response.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tessaron;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  RawResponse raw = SplitResponse(bytes);
  if (raw.status_line.size() > kMaxStatusLine || raw.body.size() > kMaxBody) __builtin_trap();
  TranslationResponse response = InterpretResponse(raw);
  // Decoding and conversion never make the translation longer than the page it came from.
  if (response.translation.size() > raw.body.size()) __builtin_trap();
  return 0;
}
