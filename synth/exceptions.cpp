#include "synth/exceptions.h"

#include <algorithm>

#include "base/text.h"
#include "synth/rules.h"

namespace tessaron {

ExceptionEntry ParseExceptionLine(std::string_view line) {
  std::string text(line.substr(0, std::min(line.size(), kExceptionLineMax)));
  // The sentinel gives every line an "=" and a "|" so that key and value always exist.
  text += "|=|";
  if (text.size() > kExceptionLineMax) text.resize(kExceptionLineMax);
  ExceptionEntry entry;
  size_t eq = text.find('=');
  if (eq == std::string::npos) {
    // Only a line of exactly 255 characters loses its sentinel; it has no value.
    entry.key = text;
    return entry;
  }
  entry.key = text.substr(0, eq);
  size_t bar = text.find('|', eq + 1);
  entry.value = text.substr(eq + 1, bar == std::string::npos ? std::string::npos : bar - eq - 1);
  return entry;
}

void ExceptionTable::Load(std::string_view text) {
  entries_.clear();
  ForEachLine(text, [this](std::string_view line) {
    if (line.empty() || entries_.size() >= kMaxExceptions) return;
    entries_.push_back(ParseExceptionLine(line));
  });
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const ExceptionEntry& a, const ExceptionEntry& b) { return a.key < b.key; });
}

std::optional<std::string_view> ExceptionTable::Find(std::string_view key) const {
  auto it = std::lower_bound(
      entries_.begin(), entries_.end(), key,
      [](const ExceptionEntry& e, std::string_view k) { return std::string_view(e.key) < k; });
  if (it == entries_.end() || it->key != key) return std::nullopt;
  return std::string_view(it->value);
}

}  // namespace tessaron
