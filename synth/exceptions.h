// The exceptions table: written words whose form is replaced before the rules run.
// File lines read "key=value|comment"; the table is sorted by key in byte order and
// searched by bisection.
#ifndef TESSARON_SYNTH_EXCEPTIONS_H_
#define TESSARON_SYNTH_EXCEPTIONS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaron {

inline constexpr size_t kMaxExceptions = 15000;
inline constexpr size_t kExceptionLineMax = 255;

struct ExceptionEntry {
  std::string key;
  std::string value;
};

// Splits one line. A line without "=" gives a key ending in "|" and an empty value,
// which no word can equal.
ExceptionEntry ParseExceptionLine(std::string_view line);

class ExceptionTable final {
 public:
  // Replaces the table with the entries of a whole file: empty lines are skipped, lines
  // are cut to 255 characters, and entries past the 15 000th are ignored.
  void Load(std::string_view text);
  void Clear() { entries_.clear(); }

  // The value stored for key, or nullopt.
  std::optional<std::string_view> Find(std::string_view key) const;

  size_t size() const { return entries_.size(); }
  const std::vector<ExceptionEntry>& entries() const { return entries_; }

 private:
  std::vector<ExceptionEntry> entries_;
};

}  // namespace tessaron

#endif  // TESSARON_SYNTH_EXCEPTIONS_H_
