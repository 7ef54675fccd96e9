// The file helpers on Windows: wide-character system calls on cp1252 paths.
#include <windows.h>

#include "base/files.h"
#include "base/wide_path.h"

namespace tessaron {
namespace {

// WidePath turns the cp1252 path into the wide form the system call takes; a missing path gives
// INVALID_FILE_ATTRIBUTES.
DWORD Attributes(const std::string& path) { return GetFileAttributesW(WidePath(path).c_str()); }

}  // namespace

bool FileExists(const std::string& path) {
  const DWORD attributes = Attributes(path);
  // Any existing path that is not a directory counts as a file.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool GetFileIdentity(const std::string& path, FileIdentity* identity) {
  // Access 0 opens only for reading attributes, and the share flags let other handles keep
  // reading, writing or deleting.
  HANDLE file =
      CreateFileW(WidePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool ok = GetFileInformationByHandle(file, &info) &&
                  (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  CloseHandle(file);
  if (!ok) return false;
  // Two 32-bit halves become one value; high 1 and low 2 give 0x100000002.
  auto join = [](DWORD high, DWORD low) { return (uint64_t{high} << 32) | low; };
  // FILETIME counts 100 ns ticks.
  auto ns = [&join](const FILETIME& t) {
    return static_cast<int64_t>(join(t.dwHighDateTime, t.dwLowDateTime) * 100);
  };
  *identity = FileIdentity{info.dwVolumeSerialNumber, join(info.nFileIndexHigh, info.nFileIndexLow),
                           static_cast<int64_t>(join(info.nFileSizeHigh, info.nFileSizeLow)),
                           ns(info.ftLastWriteTime), ns(info.ftCreationTime)};
  return true;
}

bool ReadWholeFile(const std::string& path, std::string* out) {
  out->clear();
  HANDLE file = CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // Only disk files are read; pipes and character devices are refused.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return false;
  }
  char buf[65536];
  bool ok = true;
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file, buf, sizeof buf, &n, nullptr)) {
      ok = false;
      break;
    }
    if (n == 0) break;
    out->append(buf, n);
  }
  CloseHandle(file);
  // Content read before a failure is discarded, so *out stays empty.
  if (!ok) out->clear();
  return ok;
}

bool MakeDirectories(const std::string& path) {
  if (path.empty()) return false;
  const DWORD attributes = Attributes(path);
  // When the path exists, the result is true only for a directory.
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const size_t slash = path.find_last_of("/\\");
  // "C:" and "" are roots: nothing above them to make.
  if (slash != std::string::npos && slash > 0 && !(slash == 2 && path[1] == ':') &&
      !MakeDirectories(path.substr(0, slash))) {
    return false;
  }
  return CreateDirectoryW(WidePath(path).c_str(), nullptr) ||
         GetLastError() == ERROR_ALREADY_EXISTS;
}

std::string MakeTemporaryDirectory(std::string_view prefix) {
  wchar_t folder[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, folder);
  // Zero means failure; a length above MAX_PATH means the folder did not fit the buffer.
  if (n == 0 || n > MAX_PATH) return "";
  // The temporary path ends in a separator, so the prefix is appended directly.
  const std::string base = NarrowPath(std::wstring_view(folder, n)) + std::string(prefix);
  // The process number and the tick count make a name no other run is using; a taken one
  // moves on to the next.
  unsigned value = GetCurrentProcessId() * 7919u + GetTickCount();
  for (int attempt = 0; attempt < 100; ++attempt, value += 104729u) {
    // Each name takes up to six digits of the value; a taken name moves on, for at most 100
    // attempts.
    const std::string dir = base + std::to_string(value % 1000000u);
    if (CreateDirectoryW(WidePath(dir).c_str(), nullptr)) return dir;
    // Any error other than a taken name ends the search at once.
    if (GetLastError() != ERROR_ALREADY_EXISTS) return "";
  }
  return "";
}

bool ReplaceFileAtomically(const std::string& path, std::string_view contents) {
  const std::wstring wide = WidePath(path);
  const std::wstring tmp = wide + L".tmp." + std::to_wstring(GetCurrentProcessId());
  // No sharing, and CREATE_ALWAYS truncates a leftover temporary file of the same name.
  HANDLE file = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const char* p = contents.data();
  size_t left = contents.size();
  bool ok = true;
  while (left > 0 && ok) {
    // WriteFile takes a DWORD count, so large contents go in pieces of at most 1 GiB.
    const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
    DWORD n = 0;
    // A write of zero bytes counts as failure, so the loop cannot spin forever.
    ok = WriteFile(file, p, chunk, &n, nullptr) && n > 0;
    p += n;
    left -= n;
  }
  if (ok && !FlushFileBuffers(file)) ok = false;
  if (!CloseHandle(file)) ok = false;
  if (ok &&
      !MoveFileExW(tmp.c_str(), wide.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ok = false;
  }
  // Any failure removes the temporary file and leaves the old file in place.
  if (!ok) DeleteFileW(tmp.c_str());
  return ok;
}

}  // namespace tessaron
