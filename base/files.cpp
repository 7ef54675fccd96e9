/*
 * Gives the POSIX forms of the file helpers, each acting on one path through stat, open, read,
 * write and rename. Reads and writes are retried on EINTR, and failure shows as false or "".
 * ReplaceFileAtomically writes a temporary file beside the target and renames it over the target.
 * MakeDirectories makes missing parents first.
 */
#include "base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace tessaron {

bool FileExists(const std::string& path) {
  struct stat st;
  // Only regular files count; directories and missing paths give false, and stat follows symbolic
  // links.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool GetFileIdentity(const std::string& path, FileIdentity* identity) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // Joins seconds and nanoseconds into one count; 2 s and 5 ns give 2000000005.
  auto ns = [](const timespec& t) { return t.tv_sec * 1000000000LL + t.tv_nsec; };
  *identity = FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                           static_cast<int64_t>(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
  return true;
}

bool ReadWholeFile(const std::string& path, std::string* out) {
  out->clear();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // The check uses the opened descriptor, so the file read is the one checked, and directories and
  // devices are refused.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      // Content read before an error is discarded, so a failure always leaves *out empty.
      out->clear();
      return false;
    }
    if (n == 0) break;
    out->append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return true;
}

bool MakeDirectories(const std::string& path) {
  if (path.empty()) return false;
  struct stat st;
  // When the path exists, the result is true only for a directory; a regular file of that name
  // gives false.
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = path.find_last_of('/');
  // Parents are made first by recursion; a slash at position 0 is the root, so "/a/b" makes "/a"
  // and then "/a/b".
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash))) {
    return false;
  }
  // EEXIST counts as success, for a directory made by someone else between the stat and the mkdir.
  return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

std::string MakeTemporaryDirectory(std::string_view prefix) {
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  const char* tmp = getenv("TMPDIR");
  // Relative values of either variable are skipped.
  std::string dir = runtime != nullptr && runtime[0] == '/' ? runtime
                    : tmp != nullptr && tmp[0] == '/'       ? tmp
                                                            : "/tmp";
  std::string pattern = dir + "/" + std::string(prefix) + "XXXXXX";
  // mkdtemp fills in the XXXXXX in place, so on success pattern holds the new name.
  return mkdtemp(pattern.data()) != nullptr ? pattern : "";
}

bool ReplaceFileAtomically(const std::string& path, std::string_view contents) {
  // The process number keeps two runs apart. Writing beside path keeps the rename on one file
  // system.
  std::string tmp = path + ".tmp." + std::to_string(getpid());
  mode_t mode = 0644;
  struct stat st;
  // An existing file's permission bits carry over to its replacement.
  if (stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  const char* p = contents.data();
  size_t left = contents.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as failure, so the loop cannot spin forever.
    if (n <= 0) {
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The data is flushed before the rename, so the new name never points at unwritten content.
  if (ok && fsync(fd) != 0) ok = false;
  if (close(fd) != 0) ok = false;
  if (ok && rename(tmp.c_str(), path.c_str()) != 0) ok = false;
  // Any failure removes the temporary file and leaves the old file in place.
  if (!ok) unlink(tmp.c_str());
  return ok;
}

}  // namespace tessaron
