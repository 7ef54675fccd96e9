// Arbitrary index files: lookups of every stored name and of the input's own pieces.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "synth/diphone_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tessaron::DiphoneIndex index;
  index.Load(bytes);
  if (index.size() != size / tessaron::kIndexRecordSize) __builtin_trap();
  for (const auto& e : index.entries()) {
    if (e.name.size() > tessaron::kUnitNameMax) __builtin_trap();
    index.Find(e.name);
  }
  for (size_t i = 0; i + 1 < size && i < 64; ++i) index.Find(bytes.substr(i, 1 + i % 8));
  return 0;
}
