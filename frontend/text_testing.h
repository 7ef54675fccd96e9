// Test helpers: tests are written in UTF-8, the front end works in cp1252.
#ifndef TESSARON_FRONTEND_TEXT_TESTING_H_
#define TESSARON_FRONTEND_TEXT_TESTING_H_

#include <string>
#include <string_view>
#include <vector>

#include "base/cp1252.h"

namespace tessaron::frontend {

inline std::string C(std::string_view utf8) { return Utf8ToCp1252(utf8); }
inline std::string U(std::string_view cp1252) { return Cp1252ToUtf8(cp1252); }

inline std::vector<std::string> U(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(Cp1252ToUtf8(l));
  return out;
}

}  // namespace tessaron::frontend

#endif  // TESSARON_FRONTEND_TEXT_TESTING_H_
