// What the file chooser needs of the file system, behind a small interface so that tests
// can use a fake one: the current directory, changing it, and the entries of a directory.
// Paths and names are the bytes the file system uses (UTF-8 on Linux).
#ifndef TESSARON_CONSOLE_UI_FILE_SYSTEM_H_
#define TESSARON_CONSOLE_UI_FILE_SYSTEM_H_

#include <string>
#include <vector>

#include "base/current.h"

namespace tessaron {

struct DirEntry {
  std::string name;
  // An ordinary file (after following a link); directories, devices, sockets, pipes and
  // dangling links are not.
  bool regular = false;
};

class FileSystem {
 public:
  FileSystem() = default;
  FileSystem(const FileSystem&) = delete;
  FileSystem& operator=(const FileSystem&) = delete;
  virtual ~FileSystem() = default;

  // The full path of the current directory; empty when it cannot be known.
  virtual std::string CurrentDirectory() = 0;
  virtual bool ChangeDirectory(const std::string& path) = 0;
  virtual bool IsDirectory(const std::string& path) = 0;
  // The entries of the current directory, "." and ".." left out; false when it cannot be
  // read.
  virtual bool ListCurrentDirectory(std::vector<DirEntry>* entries) = 0;
};

// The file system the chooser uses is the one a FileSystemScope holds while the scope lives
// (scopes nest; the file system must outlive its scope); with none held, the real one.
using FileSystemScope = Current<FileSystem>::Scope;
FileSystem& CurrentFileSystem();

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_UI_FILE_SYSTEM_H_
