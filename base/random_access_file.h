// A file read at any offset without a shared position, kept open by its owner (the native
// synthesizer's diphone samples). POSIX pread on Linux, positioned ReadFile on Windows
// (base/random_access_file_*.cpp).
#ifndef TESSARON_BASE_RANDOM_ACCESS_FILE_H_
#define TESSARON_BASE_RANDOM_ACCESS_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace tessaron {

class RandomAccessFile final {
 public:
  RandomAccessFile() = default;
  ~RandomAccessFile() { Close(); }
  RandomAccessFile(const RandomAccessFile&) = delete;
  RandomAccessFile& operator=(const RandomAccessFile&) = delete;

  // Opens a regular file for reading (closing what was open); false when it cannot.
  bool Open(const std::string& path);
  void Close();
  bool is_open() const { return handle_ != kClosed; }
  // The size when it was opened.
  uint64_t size() const { return size_; }
  // Reads up to `n` bytes at `offset` into `dest`; the count read (short at the end).
  size_t ReadAt(uint64_t offset, size_t n, uint8_t* dest) const;

 private:
  static constexpr intptr_t kClosed = -1;
  intptr_t handle_ = kClosed;  // a descriptor, or a Windows HANDLE
  uint64_t size_ = 0;
};

}  // namespace tessaron

#endif  // TESSARON_BASE_RANDOM_ACCESS_FILE_H_
