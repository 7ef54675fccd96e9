#include "app/result_delivery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "app/messages.h"
#include "console/console.h"
#include "speech/routing.h"

namespace tessaron {
namespace {

// The new clipboard text is built in an area of this many bytes, terminator included.
constexpr size_t kBuildingArea = 65000;

// Appends the bytes to the file, creating it (mode 0666 less the umask) when absent. On a
// failure after opening, the file is cut back to its earlier length, so it holds either the
// whole line or none of it.
bool AppendLine(const std::string& path, std::string_view line) {
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat before;
  const bool known_size = fstat(fd, &before) == 0;
  bool ok = true;
  for (size_t done = 0; done < line.size();) {
    const ssize_t n = write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (!ok && known_size && S_ISREG(before.st_mode)) {
    // Best effort: the write already failed, and a failed cut cannot be made good here.
    (void)ftruncate(fd, before.st_size);
  }
  if (close(fd) != 0) ok = false;
  return ok;
}

}  // namespace

bool WriteResult(std::string_view text, std::string_view file_name) {
  if (file_name.empty()) {
    WriteLnSpoken(text);
    return true;
  }
  std::string line(text);
  line += "\r\n";
  if (AppendLine(std::string(file_name), line)) return true;
  SayMessage("TRERRARQ", 2);
  return false;
}

bool PutResultOnClipboard(std::string_view text) {
  // The translation alone, its terminator and nothing else would not fit the building area:
  // it is refused whole rather than cut, so the user never gets half a translation unawares.
  if (text.size() + 1 > kBuildingArea - 2) {
    SayMessage("TRLIMIT", 2);
    return false;
  }
  SayMessage("TRSUBADI", 1);
  unsigned char key = 0, extended = ' ';
  ReadKeySpoken(&key, &extended);
  WriteString("\r\n");
  std::string new_text;
  if (key == 'S' || key == 's') {
    new_text = text;
  } else {
    // Old text, CR LF, translation and terminator stay within the building area: the old
    // text is read into a buffer of (64 998 - length) bytes, so it keeps at most
    // 64 997 - length characters.
    std::vector<char> old(kBuildingArea - 2 - text.size(), '\0');
    GetClipboardText(old.data(), old.size());
    const std::string_view old_text(old.data());
    if (!old_text.empty()) {
      new_text.reserve(old_text.size() + 2 + text.size());
      new_text.append(old_text).append("\r\n");
    }
    new_text.append(text);
  }
  if (!PutClipboardText(new_text)) {
    SayMessage("TRERRAT", 1);
    return false;
  }
  SayMessage("TRTRANSF", 1);
  return true;
}

}  // namespace tessaron
