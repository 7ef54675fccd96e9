// The few POSIX calls the tests use to set up their fixtures (environment variables,
// temporary directories), for a Windows build of the tests. Force-included into test code
// only (cmake/Tessaron.cmake); the program itself goes through the Windows files behind
// each seam.
#ifndef TESSARON_BASE_POSIX_FOR_TESTS_WIN32_H_
#define TESSARON_BASE_POSIX_FOR_TESTS_WIN32_H_

// M_PI and its kin, which the C runtime of Windows gives only when asked.
#define _USE_MATH_DEFINES

#include <direct.h>
#include <errno.h>
#include <io.h>
#include <process.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __cplusplus
inline int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && getenv(name) != nullptr) return 0;
  return _putenv_s(name, value);
}

// An empty value removes the variable on Windows.
inline int unsetenv(const char* name) { return _putenv_s(name, ""); }

// The "XXXXXX" at the end of `pattern` replaced until a new directory is made there.
inline char* mkdtemp(char* pattern) {
  const size_t length = strlen(pattern);
  if (length < 6) return nullptr;
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    unsigned value = static_cast<unsigned>(_getpid()) * 7919u + ++counter * 104729u;
    for (size_t i = length - 6; i < length; ++i) {
      pattern[i] = "abcdefghijklmnopqrstuvwxyz0123456789"[value % 36];
      value /= 36;
    }
    if (_mkdir(pattern) == 0) return pattern;
  }
  return nullptr;
}

inline int mkdir(const char* path, int /*mode*/) { return _mkdir(path); }

// Windows has no named pipes in the file system: a case that makes one is a Linux case.
inline int mkfifo(const char*, int) {
  errno = ENOSYS;
  return -1;
}
#endif

#endif  // TESSARON_BASE_POSIX_FOR_TESTS_WIN32_H_
