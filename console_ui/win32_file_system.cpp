// The real file system on Windows: the current directory and the find functions, wide at
// the system's edge. Names come back in the program's code page, as the rest of the
// program opens them.
#include <windows.h>

#include "base/paths.h"
#include "base/wide_path.h"
#include "console_ui/file_system.h"

namespace tessaron {
namespace {

class Win32FileSystem final : public FileSystem {
 public:
  std::string CurrentDirectory() override { return tessaron::CurrentDirectory(); }

  bool ChangeDirectory(const std::string& path) override {
    return !path.empty() && SetCurrentDirectoryW(WidePath(path).c_str());
  }

  bool IsDirectory(const std::string& path) override {
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  }

  bool ListCurrentDirectory(std::vector<DirEntry>* entries) override {
    entries->clear();
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(L"*", &found);
    if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
      const std::wstring_view name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      // Devices and directories are not ordinary files; a link is taken as what it is.
      const bool regular =
          (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
      entries->push_back(DirEntry{NarrowText(name), regular});
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return true;
  }
};

}  // namespace

FileSystem& CurrentFileSystem() {
  static Win32FileSystem system;
  FileSystem* held = Current<FileSystem>::Get();
  return held != nullptr ? *held : system;
}

}  // namespace tessaron
