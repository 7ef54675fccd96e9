// Whole numbers in the text of settings. One scanner reads them all; the three entry points
// differ only in what a setting accepts around the digits.
#ifndef TESSARON_BASE_SETTING_NUMBER_H_
#define TESSARON_BASE_SETTING_NUMBER_H_

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessaron {

// The whole number at the start of `text` with the family's rules for display settings:
// leading blanks skipped, an optional sign, "$", "x" or "0x" for hexadecimal, digits up to
// the first character that does not belong to the number (the digits read so far give the
// value, 0 when none). Absurdly long numbers wrap at 32 bits instead of overflowing.
// `clean` (optional) tells whether the text held the number and nothing else after the
// leading blanks: at least one digit and no character after the last one.
int64_t ParseProfileNumber(std::string_view text, bool* clean = nullptr);

// A decimal integer with an optional sign that fills the whole text and fits 32 bits;
// nullopt for anything else (empty, blanks, other characters, too large).
std::optional<int32_t> ParseDecimalSetting(std::string_view text);

// The decimal integer at the start of `text` (an optional sign, then the digits before the
// first non-digit); 0 when there is no digit or the number does not fit 32 bits.
int32_t LeadingDecimal(std::string_view text);

}  // namespace tessaron

#endif  // TESSARON_BASE_SETTING_NUMBER_H_
