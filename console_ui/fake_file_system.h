// An in-memory file system for the file chooser's tests and benchmarks: directories by full
// path, their entries, directories that cannot be read, and a current directory.
#ifndef TESSARON_CONSOLE_UI_FAKE_FILE_SYSTEM_H_
#define TESSARON_CONSOLE_UI_FAKE_FILE_SYSTEM_H_

#include <map>
#include <set>
#include <string>
#include <vector>

#include "console_ui/file_system.h"

namespace tessaron {

class FakeFileSystem final : public FileSystem {
 public:
  explicit FakeFileSystem(std::string cwd = "/home/ana") : cwd_(std::move(cwd)) { dirs[cwd_]; }

  // Directories by full path without a final "/"; a directory entry needs its own key to be
  // entered.
  std::map<std::string, std::vector<DirEntry>> dirs;
  std::set<std::string> unreadable;
  int changes = 0;  // successful ChangeDirectory calls

  void AddFile(const std::string& dir, const std::string& name) {
    dirs[dir].push_back(DirEntry{name, true});
  }

  std::string CurrentDirectory() override { return cwd_; }
  bool ChangeDirectory(const std::string& path) override {
    const std::string p = Resolve(path);
    if (!dirs.count(p)) return false;
    cwd_ = p;
    ++changes;
    return true;
  }
  bool IsDirectory(const std::string& path) override {
    return !path.empty() && dirs.count(Resolve(path)) > 0;
  }
  bool ListCurrentDirectory(std::vector<DirEntry>* entries) override {
    if (unreadable.count(cwd_)) return false;
    *entries = dirs[cwd_];
    return true;
  }

 private:
  std::string Resolve(const std::string& path) const {
    std::string p = path.starts_with('/') ? path : cwd_ + "/" + path;
    while (p.size() > 1 && p.ends_with('/')) p.pop_back();
    return p;
  }
  std::string cwd_;
};

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_UI_FAKE_FILE_SYSTEM_H_
