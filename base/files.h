// Small file-system helpers shared by every subsystem.
#ifndef TESSARON_BASE_FILES_H_
#define TESSARON_BASE_FILES_H_

#include <string>
#include <string_view>

namespace tessaron {

bool FileExists(const std::string& path);

// Reads the whole file into *out. Returns false (and leaves *out empty) when it cannot.
bool ReadWholeFile(const std::string& path, std::string* out);

// Creates a directory and its missing parents. True when it exists afterwards.
bool MakeDirectories(const std::string& path);

// Writes contents to a temporary file beside path, flushes it to disk and renames it over
// path. On failure the old file is untouched and the temporary file removed.
bool ReplaceFileAtomically(const std::string& path, std::string_view contents);

}  // namespace tessaron

#endif  // TESSARON_BASE_FILES_H_
