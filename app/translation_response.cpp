/*
 * Turns a raw answer into a status and a cp1252 translation, and splits a byte string into a
 * RawResponse by the same rules and bounds as the connection reader. InterpretResponse runs
 * PageCharset, PageToCp1252, CutTranslation and DecodeCharacterReferences in that order; cutting
 * comes before decoding so an escaped "&lt;/span&gt;" inside the translation does not end it.
 * Header names are matched after trimming and ASCII lower-casing, and only the first matching line
 * of each kind counts. ContentLength is also what the connection reader uses to decide where a
 * body ends.
 */
#include "app/translation_response.h"

#include <algorithm>

#include "base/cp1252.h"
#include "base/text.h"

namespace tessaron {
namespace {

// Only ASCII A-Z are folded; bytes from 128 up are left as they are.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), Lower);
  return out;
}

// Names are compared as PageCharset returns them, already lower-cased; "" is listed so a page that
// names no charset keeps its bytes.
bool IsPassThroughCharset(std::string_view charset) {
  static constexpr std::string_view kNames[] = {
      "",           "windows-1252", "cp1252",  "x-cp1252", "iso-8859-1", "iso8859-1",
      "iso_8859-1", "latin1",       "latin-1", "l1",       "us-ascii",   "ascii"};
  return std::find(std::begin(kNames), std::end(kNames), charset) != std::end(kNames);
}

// The character of a numeric reference's digits, or -1 when they are not a valid number.
int NumericReference(std::string_view digits, int base) {
  // Eight digits keep the value within uint32_t (at most 0xFFFFFFFF in hex, under 10^8 in
  // decimal); a longer run gives -1 so the reference stays as written. For "E9" in base 16:
  // 14*16+9 = 233.
  if (digits.empty() || digits.size() > 8) return -1;
  uint32_t value = 0;
  for (char c : digits) {
    int d = (c >= '0' && c <= '9')                               ? c - '0'
            : (base == 16 && Lower(c) >= 'a' && Lower(c) <= 'f') ? Lower(c) - 'a' + 10
                                                                 : -1;
    if (d < 0) return -1;
    value = value * base + d;
  }
  // Zero, values past 0x10FFFF and surrogates give '?' rather than -1, so such a reference is
  // replaced, not left in the text.
  if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return '?';
  int byte = CodePointToCp1252(value);
  return byte < 0 ? '?' : byte;
}

// The character a reference ("amp", "#233", "#xE9") stands for, or -1 when it is not one.
int Reference(std::string_view name) {
  static constexpr struct {
    std::string_view name;
    unsigned char byte;
  } kNamed[] = {{"amp", '&'},  {"lt", '<'},    {"gt", '>'},
                {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
  for (const auto& n : kNamed) {
    if (n.name == name) return n.byte;
  }
  // "#" alone is rejected here; "#x" reaches NumericReference with no digits and is rejected
  // there.
  if (name.size() < 2 || name[0] != '#') return -1;
  if (name[1] == 'x' || name[1] == 'X') return NumericReference(name.substr(2), 16);
  return NumericReference(name.substr(1), 10);
}

}  // namespace

// The first Content-Length line decides even when its value is invalid: that returns none at once
// and later lines are not tried.
std::optional<size_t> ContentLength(const std::vector<std::string>& header_lines) {
  for (const std::string& line : header_lines) {
    size_t colon = line.find(':');
    if (colon == std::string::npos || LowerAscii(Trim(line.substr(0, colon))) != "content-length") {
      continue;
    }
    std::string_view digits = Trim(std::string_view(line).substr(colon + 1));
    // 18 digits cannot overflow; no page is that long anyway.
    if (digits.empty() || digits.size() > 18) return std::nullopt;
    size_t length = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      length = length * 10 + static_cast<size_t>(c - '0');
    }
    return length;
  }
  return std::nullopt;
}

// Only the first Content-Type line is read; if it has no charset the result is "" even when a
// later line names one. The media type before the first ";" has no "=" and is skipped like any
// other parameter.
std::string PageCharset(const std::vector<std::string>& header_lines) {
  for (const std::string& line : header_lines) {
    size_t colon = line.find(':');
    if (colon == std::string::npos || LowerAscii(Trim(line.substr(0, colon))) != "content-type") {
      continue;
    }
    std::string_view rest = std::string_view(line).substr(colon + 1);
    while (!rest.empty()) {
      size_t semicolon = rest.find(';');
      std::string_view parameter = Trim(rest.substr(0, semicolon));
      rest = semicolon == std::string_view::npos ? "" : rest.substr(semicolon + 1);
      size_t eq = parameter.find('=');
      if (eq == std::string_view::npos || LowerAscii(Trim(parameter.substr(0, eq))) != "charset") {
        continue;
      }
      std::string_view value = Trim(parameter.substr(eq + 1));
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
      }
      return LowerAscii(Trim(value));
    }
    return "";
  }
  return "";
}

// The charset must already be lower case; "UTF-8" given directly would fall to the last branch.
std::string PageToCp1252(std::string_view page, std::string_view charset) {
  if (charset == "utf-8" || charset == "utf8") return Utf8ToCp1252(page);
  if (IsPassThroughCharset(charset)) return std::string(page);
  // Each byte from 128 up becomes one "?", so the text keeps its length.
  std::string out(page);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) >= 128) c = '?';
  }
  return out;
}

// The first form is searched over the whole page before the second, so it wins even when the
// second appears earlier. With the marker at offset m the cut is m+6: five marker characters and
// one after. Without a marker, "12345678</span>" is cut at 5, leaving "678".
std::string CutTranslation(std::string_view page) {
  size_t marker = page.find("@ # @");
  if (marker == std::string_view::npos) marker = page.find("# @ @");
  // The marker, and the one character after it (normally a blank), go with what precedes
  // them; without a marker only the first five characters go.
  size_t cut = marker == std::string_view::npos ? 5 : marker + 6;
  // The min keeps a page shorter than the cut, such as "abc", from going out of range; it gives
  // "".
  std::string_view rest = page.substr(std::min(cut, page.size()));
  return std::string(rest.substr(0, rest.find("</spa")));
}

// The text is scanned once and decoded output is not scanned again, so "&amp;lt;" gives "&lt;". A
// ";" more than 12 characters past the "&" is not taken as a reference end. Each decoded reference
// is at least three characters turned into one byte, so the output is never longer than the input.
// A rejected "&" is copied and scanning goes on at the next character.
std::string DecodeCharacterReferences(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      size_t semicolon = text.find(';', i + 1);
      if (semicolon != std::string_view::npos && semicolon - i <= 12) {
        int c = Reference(text.substr(i + 1, semicolon - i - 1));
        if (c >= 0) {
          out += static_cast<char>(c);
          i = semicolon;
          continue;
        }
      }
    }
    out += text[i];
  }
  return out;
}

// The completeness flag is not checked here; in translation_request.cpp FetchTranslation only
// calls this for a complete answer.
TranslationResponse InterpretResponse(const RawResponse& raw) {
  TranslationResponse response;
  response.status = raw.status_line;
  std::string page = PageToCp1252(raw.body, PageCharset(raw.header_lines));
  response.translation = DecodeCharacterReferences(CutTranslation(page));
  return response;
}

RawResponse SplitResponse(std::string_view bytes) {
  RawResponse raw;
  // One line as ReadLine takes it: false when it does not end within `max` bytes.
  auto take_line = [&bytes](size_t max, std::string* line) {
    size_t lf = bytes.find('\n');
    // A line whose LF falls at or past max comes back as its first max bytes and false, as a cut
    // answer.
    if (lf == std::string_view::npos || lf >= max) {
      *line = std::string(bytes.substr(0, std::min(max, bytes.size())));
      return false;
    }
    *line = std::string(bytes.substr(0, lf));
    if (!line->empty() && line->back() == '\r') line->pop_back();
    bytes.remove_prefix(lf + 1);
    return true;
  };
  if (!take_line(kMaxStatusLine, &raw.status_line)) return raw;
  size_t header_size = 0;
  for (;;) {
    std::string line;
    if (!take_line(kMaxHeaderLine, &line)) return raw;
    if (line.empty()) break;
    // The sum counts line contents without their ends; the line that takes it past kMaxHeader is
    // not stored. With 1003-byte lines, 65 fit (65195) and the 66th (66198) ends the answer.
    header_size += line.size();
    if (header_size > kMaxHeader) return raw;
    raw.header_lines.push_back(std::move(line));
  }
  const std::optional<size_t> length = ContentLength(raw.header_lines);
  // Bytes past the Content-Length or past kMaxBody are dropped.
  raw.body = std::string(bytes.substr(0, std::min(length.value_or(kMaxBody), kMaxBody)));
  // With no length the input is everything sent before the close, so the body is complete; with a
  // length it must reach min(length, kMaxBody). *length is read only when a length exists.
  raw.complete = !length || raw.body.size() == std::min(*length, kMaxBody);
  return raw;
}

}  // namespace tessaron
