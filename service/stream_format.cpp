#include "service/stream_format.h"

namespace tessaron {
namespace {

// What apertium-destxt escapes.
constexpr std::string_view kReserved = "\\[]^$@/<>{}";

}  // namespace

std::string Deformat(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u == 0) continue;
    // Control characters, "~" (the post-generator's mark of a word to contract) and the
    // generator's marks "*" and "#" travel in format blocks, out of the translators' sight:
    // a bare mark in the output is then always the generator's own.
    if (u < 32 || u == 127 || c == '~' || c == '*' || c == '#') {
      out += '[';
      out += c;
      out += ']';
    } else if (kReserved.find(c) != std::string_view::npos) {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  // The analyser holds back a final "." (it might start an abbreviation) until something
  // follows; an empty format block lets it finish the text before the NUL.
  out += "[]";
  return out;
}

std::string Reformat(std::string_view stream) {
  std::string out;
  out.reserve(stream.size());
  for (size_t i = 0; i < stream.size(); ++i) {
    char c = stream[i];
    if (c == '\\' && i + 1 < stream.size()) {
      out += stream[++i];
    } else if (c == '[' || c == ']' || c == '\0') {
      // Format blocks open into their content; stray NULs are flush marks.
    } else {
      out += c;
    }
  }
  return out;
}

std::string StripUnknownMarks(std::string_view stream) {
  std::string out;
  out.reserve(stream.size());
  bool in_block = false;
  for (size_t i = 0; i < stream.size(); ++i) {
    char c = stream[i];
    if (c == '\\' && i + 1 < stream.size()) {
      out += c;
      out += stream[++i];
      continue;
    }
    if (in_block) {
      in_block = c != ']';
    } else if (c == '[') {
      in_block = true;
    } else if (c == '*' || c == '#') {
      continue;
    }
    out += c;
  }
  return out;
}

}  // namespace tessaron
