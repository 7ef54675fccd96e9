// The text of a file to be translated, line by line: read within a size bound, its
// character set found (UTF-8 or cp1252), and cut into lines. Reading and decoding are apart
// so that the decoding, which sees any bytes a user may point the program at, is tested
// with tables and fuzzed without files.
#ifndef TESSARON_APP_SOURCE_TEXT_H_
#define TESSARON_APP_SOURCE_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessaron {

// The largest source file the program translates. A file job sends one request per line,
// so a bigger file would take many hours; the bound also keeps the whole text in memory
// small and its decoding a matter of a moment.
inline constexpr size_t kMaxSourceBytes = size_t{16} << 20;

enum class SourceProblem {
  kNone,
  kMissing,     // no such file
  kUnreadable,  // not a regular file, or it could not be opened or read
  kTooLarge,    // more than kMaxSourceBytes
  kBinary,      // holds NUL bytes: not text in a single-byte or UTF-8 form
};

struct SourceText {
  SourceProblem problem = SourceProblem::kNone;
  bool utf8 = false;               // the file was read as UTF-8 (else cp1252)
  std::vector<std::string> lines;  // cp1252, without line ends; empty unless kNone
};

// Decodes the bytes of a text file into cp1252 lines. The text is UTF-8 when it begins with
// the UTF-8 byte order mark (which is dropped) or when it is well-formed UTF-8 holding at
// least one character beyond ASCII; otherwise cp1252. Characters without a cp1252 form
// become "?". A line ends at CR LF, LF or a CR alone; a last line without an end is a line
// too, and an empty text has no lines. Other control characters (the tab excepted) become
// blanks, so that no line moves the cursor or rings the bell when it is shown. Bytes with a
// NUL give kBinary and no lines.
SourceText DecodeSourceText(std::string_view bytes);

// Reads and decodes a file. A file that is not a regular file (a directory, a device, a
// pipe) is kUnreadable without being opened for long; a larger one than kMaxSourceBytes is
// kTooLarge without being read.
SourceText ReadSourceText(const std::string& path);

}  // namespace tessaron

#endif  // TESSARON_APP_SOURCE_TEXT_H_
