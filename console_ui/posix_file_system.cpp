// The real file system: getcwd, chdir, stat and opendir/readdir.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "console_ui/file_system.h"

namespace tessaron {
namespace {

class PosixFileSystem final : public FileSystem {
 public:
  std::string CurrentDirectory() override {
    std::unique_ptr<char, decltype(&free)> path(getcwd(nullptr, 0), &free);
    return path ? std::string(path.get()) : std::string();
  }

  bool ChangeDirectory(const std::string& path) override { return chdir(path.c_str()) == 0; }

  bool IsDirectory(const std::string& path) override {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }

  bool ListCurrentDirectory(std::vector<DirEntry>* entries) override {
    entries->clear();
    DIR* dir = opendir(".");
    if (!dir) return false;
    while (const dirent* e = readdir(dir)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      struct stat st;
      // stat follows links: a link to a file lists as the file, a dangling one as nothing.
      const bool regular = stat(e->d_name, &st) == 0 && S_ISREG(st.st_mode);
      entries->push_back(DirEntry{e->d_name, regular});
    }
    closedir(dir);
    return true;
  }
};

}  // namespace

FileSystem& CurrentFileSystem() {
  // Holds no state of its own: every call asks the operating system.
  static PosixFileSystem posix;
  FileSystem* held = Current<FileSystem>::Get();
  return held != nullptr ? *held : posix;
}

}  // namespace tessaron
