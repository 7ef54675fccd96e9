// For tests of writing that fails part-way: makes writes to a file past its first `bytes`
// bytes fail for the life of the object, as a full disk or a quota would. On POSIX systems
// by the process's file size limit (every file; SIGXFSZ ignored meanwhile, so the write
// fails instead of ending the process); on Windows by a lock that another handle holds on
// the file from that offset on. The file must exist.
#ifndef TESSARON_APP_FILE_SIZE_LIMIT_TESTING_H_
#define TESSARON_APP_FILE_SIZE_LIMIT_TESTING_H_

#include <cstdint>
#include <memory>
#include <string>

namespace tessaron {

class FileSizeLimit final {
 public:
  FileSizeLimit(const std::string& path, uint64_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

}  // namespace tessaron

#endif  // TESSARON_APP_FILE_SIZE_LIMIT_TESTING_H_
