// Feeds arbitrary bytes to the profile reader, its index and the writer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // The first line (up to 64 bytes) names a section and key; the rest is the file.
  size_t nl = text.find('\n');
  std::string_view head = nl == std::string_view::npos ? text : text.substr(0, nl);
  if (head.size() > 64) head = head.substr(0, 64);
  size_t split = head.size() / 2;
  std::string_view section = head.substr(0, split);
  std::string_view key = head.substr(split);
  std::string_view body = nl == std::string_view::npos ? "" : text.substr(nl + 1);
  auto value = tessaron::FindProfileValue(body, section, key, 255);
  if (value && value->size() > 254) __builtin_trap();
  // The index kept for files read again and again finds exactly the same.
  if (tessaron::ProfileIndex(std::string(body)).Find(section, key, 255) != value) __builtin_trap();
  std::string written = tessaron::SetProfileValue(body, section, key, "v");
  // A plain section and key written must read back as written.
  auto plain = [](std::string_view s) {
    if (s.empty() || s.front() == ' ' || s.back() == ' ' || s.front() == '\t' || s.back() == '\t') {
      return false;
    }
    return s.find_first_of("[]=\r\n;\"'") == std::string_view::npos;
  };
  if (plain(section) && plain(key)) {
    auto back = tessaron::FindProfileValue(written, section, key, 255);
    if (!back || *back != "v") __builtin_trap();
  }
  return 0;
}
