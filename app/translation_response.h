// What the translation service answers, turned into a status and a translation: the page
// is converted to cp1252 by the character set its header names, the translation is cut out
// after the echoed marker ("@ # @", or "# @ @") up to the next "</spa", and its HTML
// character references are decoded. Pure functions, so that any answer can be tried.
#ifndef TESSARON_APP_TRANSLATION_RESPONSE_H_
#define TESSARON_APP_TRANSLATION_RESPONSE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaron {

// How much of an answer is read and kept.
inline constexpr size_t kMaxStatusLine = 512;
inline constexpr size_t kMaxHeaderLine = 8192;
inline constexpr size_t kMaxHeader = 65536;  // all header lines together
inline constexpr size_t kMaxBody = 1 << 20;

struct TranslationResponse {
  std::string status;       // the status line as it came, e.g. "HTTP/1.0 200 OK"
  std::string translation;  // cp1252
};

// An answer as read from the connection: the status line and header lines without their
// line ends, and the body. Complete when the status line and the header ended and the body
// ended as the header says it does: after Content-Length bytes when it gives one, else
// when the service closed the connection. The size bound kMaxBody also ends a body. An
// answer that is not complete was cut (by a bound, or by a peer that closed or failed too
// early) and is never a translation.
struct RawResponse {
  std::string status_line;
  std::vector<std::string> header_lines;
  std::string body;
  bool complete = false;
};

TranslationResponse InterpretResponse(const RawResponse& raw);

// Splits a whole answer, everything the service sent before it closed the connection, the
// way the connection is read (lines end at LF, a CR before it is dropped; the header ends at
// an empty line), with the same bounds: a status line longer than kMaxStatusLine, or a
// header line or header over its bound, ends the answer there, cut. A body shorter than its
// Content-Length is cut; bytes beyond it are not part of the answer.
RawResponse SplitResponse(std::string_view bytes);

// The body length the first Content-Length header line gives; none when there is no such
// line or its value is not a plain decimal number.
std::optional<size_t> ContentLength(const std::vector<std::string>& header_lines);

// The parts, for tests.
// Lower-case charset parameter of the first Content-Type header line; "" when none.
std::string PageCharset(const std::vector<std::string>& header_lines);
// The page in cp1252: UTF-8 converted (characters without a cp1252 form and malformed bytes
// become "?"); no charset, or cp1252 and its Latin-1 and ASCII names, kept as it is; any
// other charset keeps ASCII and turns the other bytes into "?".
std::string PageToCp1252(std::string_view page, std::string_view charset);
std::string CutTranslation(std::string_view page);
// &amp; &lt; &gt; &quot; &apos; &nbsp; and numeric references (&#233; &#xE9;); a character
// without a cp1252 form, or an invalid number, becomes "?"; anything else stays as written.
std::string DecodeCharacterReferences(std::string_view text);

}  // namespace tessaron

#endif  // TESSARON_APP_TRANSLATION_RESPONSE_H_
