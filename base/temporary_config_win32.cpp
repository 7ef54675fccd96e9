// The test's own family directory on Windows: APPDATA names it, as it names the user's.
#include <stdlib.h>
#include <windows.h>

#include <filesystem>

#include "base/files.h"
#include "base/posix_for_tests_win32.h"
#include "base/temporary_config.h"
#include "base/wide_path.h"

namespace tessaron {

TemporaryConfig::TemporaryConfig() {
  const char* old = getenv("APPDATA");
  had_xdg_ = old != nullptr;
  if (had_xdg_) old_xdg_ = old;
  std::error_code ignored;
  std::string pattern =
      (std::filesystem::temp_directory_path(ignored) / "tessaron-config.XXXXXX").string();
  // Forward slashes throughout, so the root matches the "/korval" and "/korval/KORVAL.INI" joins
  // made from it.
  for (char& ch : pattern) {
    if (ch == '\\') ch = '/';
  }
  // mkdtemp fills in the X's within pattern's own buffer, so pattern then names the directory; the
  // root is empty when it fails.
  root_ = mkdtemp(pattern.data()) != nullptr ? pattern : "";
  setenv("APPDATA", root_.c_str(), 1);
  MakeDirectories(root_ + "/korval");
}

TemporaryConfig::TemporaryConfig(std::string_view ini_text) : TemporaryConfig() {
  Rewrite(ini_text);
}

TemporaryConfig::~TemporaryConfig() {
  if (had_xdg_) {
    setenv("APPDATA", old_xdg_.c_str(), 1);
  } else {
    unsetenv("APPDATA");
  }
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(root_, ignored);
}

void TemporaryConfig::Rewrite(std::string_view ini_text) {
  const std::string path = file();
  ReplaceFileAtomically(path, ini_text);
  FileIdentity identity;
  if (!GetFileIdentity(path, &identity)) return;
  long long mtime = identity.modified_ns;
  // The same rising-time rule as on POSIX, in the 100 ns units that Windows keeps.
  if (mtime <= last_mtime_ns_) {
    // One 100 ns tick later than the version before.
    mtime = last_mtime_ns_ + 100;
    // The nanosecond count is divided into 100 ns ticks and split into the low and high halves of
    // a FILETIME.
    const unsigned long long ticks = static_cast<unsigned long long>(mtime) / 100;
    FILETIME written = {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    // Write-attributes access is enough to set the time, and sharing read and write lets the open
    // succeed while others have the file open.
    HANDLE file = CreateFileW(WidePath(path).c_str(), FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      // With null creation and access times those stay as they were; only the last-write time
      // moves.
      SetFileTime(file, nullptr, nullptr, &written);
      CloseHandle(file);
    }
  }
  last_mtime_ns_ = mtime;
}

}  // namespace tessaron
