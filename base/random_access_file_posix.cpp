/*
 * POSIX side of RandomAccessFile. Open keeps a read-only descriptor to a regular file and records
 * its size. ReadAt uses pread, so reads at different offsets never move a file position.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/random_access_file.h"

namespace tessaron {

bool RandomAccessFile::Open(const std::string& path) {
  Close();
  // O_CLOEXEC keeps the descriptor out of programs started through exec.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // Directories and devices are refused.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  handle_ = fd;
  size_ = static_cast<uint64_t>(st.st_size);
  return true;
}

void RandomAccessFile::Close() {
  if (handle_ != kClosed) ::close(static_cast<int>(handle_));
  handle_ = kClosed;
  size_ = 0;
}

size_t RandomAccessFile::ReadAt(uint64_t offset, size_t n, uint8_t* dest) const {
  size_t done = 0;
  while (handle_ != kClosed && done < n) {
    const ssize_t got = ::pread(static_cast<int>(handle_), dest + done, n - done,
                                static_cast<off_t>(offset + done));
    // Zero means end of file and a negative count means an error. Either one ends the loop with
    // the bytes read so far.
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

}  // namespace tessaron
