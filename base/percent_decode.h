// Query-string decoding, as URLs carry the translation requests: "+" is a blank and "%"
// with two hexadecimal digits is that byte.
#ifndef TESSARON_BASE_PERCENT_DECODE_H_
#define TESSARON_BASE_PERCENT_DECODE_H_

#include <optional>
#include <string>
#include <string_view>

namespace tessaron {

// The decoded bytes; nullopt when a "%" is not followed by two hexadecimal digits.
std::optional<std::string> PercentDecode(std::string_view s);

}  // namespace tessaron

#endif  // TESSARON_BASE_PERCENT_DECODE_H_
