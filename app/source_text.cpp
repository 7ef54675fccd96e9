#include "app/source_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "base/cp1252.h"

namespace tessaron {
namespace {

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF) with at least
// one character beyond ASCII: plain ASCII reads the same either way and is left to cp1252.
bool IsUtf8BeyondAscii(std::string_view text) {
  bool beyond_ascii = false;
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t length;
    char32_t code;
    if (c >= 0xc2 && c <= 0xdf) {
      length = 2, code = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
      length = 3, code = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
      length = 4, code = c & 0x07;
    } else {
      return false;
    }
    if (text.size() - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      code = (code << 6) | (next & 0x3f);
    }
    if ((length == 3 && (code < 0x800 || (code >= 0xd800 && code <= 0xdfff))) ||
        (length == 4 && (code < 0x10000 || code > 0x10ffff))) {
      return false;
    }
    beyond_ascii = true;
    i += length;
  }
  return beyond_ascii;
}

char Shown(char c) {
  const unsigned char b = static_cast<unsigned char>(c);
  return (b < 32 && c != '\t') || b == 127 ? ' ' : c;
}

}  // namespace

SourceText DecodeSourceText(std::string_view bytes) {
  SourceText source;
  if (bytes.find('\0') != std::string_view::npos) {
    source.problem = SourceProblem::kBinary;
    return source;
  }
  // Only UTF-8 text needs a converted copy; cp1252 text is cut as it stands.
  std::string converted;
  std::string_view text = bytes;
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    source.utf8 = true;
    converted = Utf8ToCp1252(bytes.substr(kByteOrderMark.size()));
    text = converted;
  } else if (IsUtf8BeyondAscii(bytes)) {
    source.utf8 = true;
    converted = Utf8ToCp1252(bytes);
    text = converted;
  }
  // Line by line with plain loops: a file at the size bound is decoded in a moment.
  const char* p = text.data();
  const char* const end = p + text.size();
  source.lines.reserve(static_cast<size_t>(std::count(p, end, '\n')) + 1);
  while (p < end) {
    const char* q = p;
    while (q < end && *q != '\r' && *q != '\n') ++q;
    std::string& line = source.lines.emplace_back(p, q);
    for (char& c : line) c = Shown(c);
    if (q < end && *q == '\r' && q + 1 < end && q[1] == '\n') ++q;
    p = q + 1;
  }
  return source;
}

SourceText ReadSourceText(const std::string& path) {
  SourceText source;
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    source.problem =
        errno == ENOENT || errno == ENOTDIR ? SourceProblem::kMissing : SourceProblem::kUnreadable;
    return source;
  }
  if (!S_ISREG(info.st_mode)) {
    source.problem = SourceProblem::kUnreadable;
    return source;
  }
  if (static_cast<uint64_t>(info.st_size) > kMaxSourceBytes) {
    source.problem = SourceProblem::kTooLarge;
    return source;
  }
  // Non-blocking, so that a file replaced by a pipe since the look above cannot hold the
  // program in open(); the read itself is bounded by the size limit, one byte past it telling
  // that the file grew beyond it meanwhile.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    source.problem = SourceProblem::kUnreadable;
    return source;
  }
  std::string bytes;
  bytes.resize(static_cast<size_t>(info.st_size) + 1);
  size_t got = 0;
  bool failed = false;
  for (;;) {
    if (got == bytes.size()) {
      if (bytes.size() > kMaxSourceBytes) break;
      bytes.resize(std::min(bytes.size() * 2, kMaxSourceBytes + 1));
    }
    const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = true;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  if (failed) {
    source.problem = SourceProblem::kUnreadable;
    return source;
  }
  if (got > kMaxSourceBytes) {
    source.problem = SourceProblem::kTooLarge;
    return source;
  }
  bytes.resize(got);
  return DecodeSourceText(bytes);
}

}  // namespace tessaron
