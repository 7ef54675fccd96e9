// Test helper: a family configuration directory of the test's own.
#ifndef TESSARON_BASE_TEMPORARY_CONFIG_H_
#define TESSARON_BASE_TEMPORARY_CONFIG_H_

#include <string>
#include <string_view>

namespace tessaron {

// Points XDG_CONFIG_HOME (APPDATA on Windows) at a fresh temporary directory for the
// object's lifetime, so FamilyConfigFile() names root()/korval/KORVAL.INI; at the end the
// variable is restored and the directory removed. Not for use from two threads, as it changes the
// environment.
class TemporaryConfig final {
 public:
  // The family directory exists but holds no KORVAL.INI yet.
  TemporaryConfig();
  // The family KORVAL.INI holds `ini_text`.
  explicit TemporaryConfig(std::string_view ini_text);
  ~TemporaryConfig();
  TemporaryConfig(const TemporaryConfig&) = delete;
  TemporaryConfig& operator=(const TemporaryConfig&) = delete;

  // Replaces the family KORVAL.INI with `ini_text`. Each version gets a modification time
  // later than the one before, so readers that keep the file until it changes see even a
  // rewrite of the same size within the file system's clock tick.
  void Rewrite(std::string_view ini_text);

  // The temporary directory; a test may keep other files of its own below it.
  const std::string& root() const { return root_; }
  // The family KORVAL.INI (which may not exist).
  std::string file() const { return root_ + "/korval/KORVAL.INI"; }

 private:
  std::string root_;
  std::string old_xdg_;
  bool had_xdg_ = false;
  long long last_mtime_ns_ = 0;
};

}  // namespace tessaron

#endif  // TESSARON_BASE_TEMPORARY_CONFIG_H_
