/*
 * Windows side of RandomAccessFile. Open uses CreateFileW on the widened path and shares read,
 * write and delete, so other processes can still change or remove the file while it is open. Only
 * disk files are accepted. ReadAt makes positioned ReadFile calls.
 */
#include <windows.h>

#include "base/random_access_file.h"
#include "base/wide_path.h"

namespace tessaron {

bool RandomAccessFile::Open(const std::string& path) {
  Close();
  HANDLE file = CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
    CloseHandle(file);
    return false;
  }
  handle_ = reinterpret_cast<intptr_t>(file);
  size_ = static_cast<uint64_t>(size.QuadPart);
  return true;
}

void RandomAccessFile::Close() {
  if (handle_ != kClosed) CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = kClosed;
  size_ = 0;
}

size_t RandomAccessFile::ReadAt(uint64_t offset, size_t n, uint8_t* dest) const {
  size_t done = 0;
  while (handle_ != kClosed && done < n) {
    // The offset travels with each read, so no file position is shared or changed.
    OVERLAPPED at{};
    const uint64_t where = offset + done;
    // The 64-bit offset is split into its low and high 32-bit halves.
    at.Offset = static_cast<DWORD>(where);
    at.OffsetHigh = static_cast<DWORD>(where >> 32);
    // ReadFile takes a DWORD count, so each call asks for at most 2^30 bytes. For example, a 3 GiB
    // request takes three calls.
    const DWORD want = n - done > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n - done);
    DWORD got = 0;
    // A failed call or a count of zero ends the loop and returns the bytes read so far.
    if (!ReadFile(reinterpret_cast<HANDLE>(handle_), dest + done, want, &got, &at) || got == 0) {
      break;
    }
    done += got;
  }
  return done;
}

}  // namespace tessaron
