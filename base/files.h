// Small file-system helpers shared by every subsystem.
#ifndef TESSARON_BASE_FILES_H_
#define TESSARON_BASE_FILES_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace tessaron {

bool FileExists(const std::string& path);

// What tells one version of a regular file from the next: where it is (device and file
// number), its size, and its modification and status-change times to the system's finest
// tick (on Windows the creation time stands for the status change).
struct FileIdentity {
  uint64_t device = 0;
  uint64_t file = 0;
  int64_t size = 0;
  int64_t modified_ns = 0;
  int64_t changed_ns = 0;
  bool operator==(const FileIdentity&) const = default;
};

// False (and *identity untouched) when `path` is not a regular file that can be looked at.
bool GetFileIdentity(const std::string& path, FileIdentity* identity);

// Reads the whole file into *out. Returns false (and leaves *out empty) when it cannot.
bool ReadWholeFile(const std::string& path, std::string* out);

// Creates a directory and its missing parents. True when it exists afterwards.
bool MakeDirectories(const std::string& path);

// A new directory of this user's, named `prefix` and a unique ending, in the user's runtime
// directory ($XDG_RUNTIME_DIR), else $TMPDIR, else /tmp (on Windows the user's temporary
// folder). "" when none can be made.
std::string MakeTemporaryDirectory(std::string_view prefix);

// Writes contents to a temporary file beside path, flushes it to disk and renames it over
// path. On failure the old file is untouched and the temporary file removed.
bool ReplaceFileAtomically(const std::string& path, std::string_view contents);

}  // namespace tessaron

#endif  // TESSARON_BASE_FILES_H_
