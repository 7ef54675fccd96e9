#include "base/setting_number.h"

#include <algorithm>

namespace tessaron {
namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// What the scanner found: the sign, the magnitude (modulo 2^32, and whether it stayed
// within 2^32 at all), how many digits, and where reading stopped.
struct Scan {
  bool negative = false;
  uint32_t wrapped = 0;
  uint64_t magnitude = 0;  // saturates just above 2^32
  size_t digits = 0;
  size_t end = 0;
};

// Reads an optional sign and the digits of `base` from text[i].
Scan ScanNumber(std::string_view text, size_t i, int base) {
  constexpr uint64_t kSaturated = (uint64_t{1} << 32) + 1;
  Scan s;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) s.negative = text[i++] == '-';
  if (base == 16) {
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
      ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
      i += 2;
    } else {
      base = 10;
    }
  }
  for (; i < text.size(); ++i, ++s.digits) {
    const int d = DigitValue(text[i]);
    if (d < 0 || d >= base) break;
    s.wrapped = s.wrapped * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
    s.magnitude = std::min(kSaturated, s.magnitude * static_cast<uint64_t>(base) + d);
  }
  s.end = i;
  return s;
}

// The signed value when it fits 32 bits.
std::optional<int32_t> Fitting(const Scan& s) {
  const uint64_t limit = s.negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
  if (s.magnitude > limit) return std::nullopt;
  const int64_t v = static_cast<int64_t>(s.magnitude);
  return static_cast<int32_t>(s.negative ? -v : v);
}

}  // namespace

int64_t ParseProfileNumber(std::string_view text, bool* clean) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const Scan s = ScanNumber(text, i, 16);
  if (clean) *clean = s.digits > 0 && s.end == text.size();
  const int64_t v = static_cast<int32_t>(s.wrapped);
  return s.negative ? -v : v;
}

std::optional<int32_t> ParseDecimalSetting(std::string_view text) {
  const Scan s = ScanNumber(text, 0, 10);
  if (s.digits == 0 || s.end != text.size()) return std::nullopt;
  return Fitting(s);
}

int32_t LeadingDecimal(std::string_view text) {
  const Scan s = ScanNumber(text, 0, 10);
  if (s.digits == 0) return 0;
  return Fitting(s).value_or(0);
}

}  // namespace tessaron
