/*
 * Turns names on disk into the forms the chooser shows, sorts and matches. Shown names are
 * converted from UTF-8 to the code page, short names take an 8.3 shape, sort keys fold case and
 * map high bytes through a table, and matching compares upper-cased code-page forms with a
 * wildcard.
 */
#include "console_ui/file_names.h"

#include <array>

#include "base/cp1252.h"
#include "console_ui/wildcard.h"

namespace tessaron {
namespace {

// The sort key of every byte from 128 up.
std::array<unsigned char, 128> HighKeys() {
  // Each high byte starts as its own key, so bytes left unset sort by value; the calls below
  // override groups of them.
  std::array<unsigned char, 128> keys{};
  for (int b = 128; b < 256; ++b) keys[b - 128] = static_cast<unsigned char>(b);
  auto set = [&keys](std::initializer_list<int> bytes, unsigned char key) {
    for (int b : bytes) keys[b - 128] = key;
  };
  auto range = [&keys](int from, int to, unsigned char key) {
    for (int b = from; b <= to; ++b) keys[b - 128] = key;
  };
  set({131, 132, 133, 134, 142, 143, 160}, 'A');
  range(192, 197, 'A');
  range(224, 229, 'A');
  set({128, 135, 199, 231}, 'C');
  set({130, 136, 137, 138, 144}, 'E');
  range(200, 203, 'E');
  range(232, 235, 'E');
  set({139, 140, 141, 161}, 'I');
  range(204, 207, 'I');
  range(236, 239, 'I');
  set({164, 165, 209, 241}, 'N');
  set({147, 148, 149, 153, 162}, 'O');
  range(210, 214, 'O');
  range(242, 246, 'O');
  set({129, 150, 151, 154, 163}, 'U');
  range(217, 220, 'U');
  range(249, 252, 'U');
  set({215, 247}, 'X');
  set({152, 221, 253}, 'Y');
  set({198, 230}, 145);
  set({145, 146, 155, 156, 157, 158, 159, 208, 216, 222, 223, 240, 248, 254, 255}, 254);
  // Key 254 puts these bytes after every letter.
  range(166, 191, 254);
  return keys;
}

}  // namespace

std::string ShownName(std::string_view disk_name) { return Utf8ToCp1252(disk_name); }

std::string ShortName(std::string_view shown_name) {
  // With no dot, rfind gives npos and the whole name is the base.
  const size_t dot = shown_name.rfind('.');
  const std::string_view base = shown_name.substr(0, dot);
  std::string short_name;
  // Spaces and dots are dropped and six characters kept before "~1": "v1.2.tar.gz" gives
  // "V12TAR~1.GZ".
  for (char c : base) {
    if (c == ' ' || c == '.') continue;
    if (short_name.size() == 6) break;
    short_name.push_back(static_cast<char>(UpperCp1252(static_cast<unsigned char>(c))));
  }
  short_name += "~1";
  // A dot at the very end adds no extension; otherwise up to three characters of it are kept.
  if (dot != std::string_view::npos && dot + 1 < shown_name.size()) {
    short_name += '.';
    short_name += UpperCp1252(shown_name.substr(dot + 1, 3));
  }
  return short_name;
}

std::string SortKey(std::string_view shown_name) {
  // Built once, on first use.
  static const std::array<unsigned char, 128> kHigh = HighKeys();
  std::string key(shown_name);
  for (char& ch : key) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // Only ASCII lower-case letters and high bytes change, so "abc" keys as "ABC", which sorts
    // before "ABCD".
    if (c >= 'a' && c <= 'z') {
      ch = static_cast<char>(c - 32);
    } else if (c >= 128) {
      ch = static_cast<char>(kHigh[c - 128]);
    }
  }
  return key;
}

bool NameMatches(std::string_view name, std::string_view pattern) {
  // Compared in the program's code page, where the accented letters have their upper case.
  const std::string n = UpperCp1252(Utf8ToCp1252(name));
  const std::string p = UpperCp1252(Utf8ToCp1252(pattern));
  // A pattern ending in ".*" also matches a dotless name by trying it with a dot added, so
  // "REL*.*" matches "RELOGIO".
  if (WildcardMatches(p, n)) return true;
  return n.find('.') == std::string::npos && p.size() >= 2 &&
         p.compare(p.size() - 2, 2, ".*") == 0 && WildcardMatches(p, n + ".");
}

}  // namespace tessaron
