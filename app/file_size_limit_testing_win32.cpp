#include <windows.h>

#include "app/file_size_limit_testing.h"
#include "base/wide_path.h"

namespace tessaron {

struct FileSizeLimit::Saved {
  HANDLE file = INVALID_HANDLE_VALUE;
  OVERLAPPED range = {};
};

FileSizeLimit::FileSizeLimit(const std::string& path, uint64_t bytes)
    : saved_(std::make_unique<Saved>()) {
  saved_->file = CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  saved_->range.Offset = static_cast<DWORD>(bytes);
  saved_->range.OffsetHigh = static_cast<DWORD>(bytes >> 32);
  // 4 GiB from `bytes` on (a range that ran to the end of the 64-bit offsets would pass it,
  // which Windows refuses): the program's own handle can then write nothing there.
  LockFileEx(saved_->file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, 0,
             &saved_->range);
}

FileSizeLimit::~FileSizeLimit() {
  UnlockFileEx(saved_->file, 0, MAXDWORD, 0, &saved_->range);
  CloseHandle(saved_->file);
}

}  // namespace tessaron
