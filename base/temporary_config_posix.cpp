/*
 * Gives a test its own family configuration directory on POSIX. The constructor saves
 * XDG_CONFIG_HOME and points it at a fresh mkdtemp directory that holds korval/. Rewrite replaces
 * KORVAL.INI and keeps each version's modification time rising. The destructor restores the
 * variable and deletes the tree.
 */
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "base/files.h"
#include "base/temporary_config.h"

namespace tessaron {
namespace {

long long Nanoseconds(const timespec& t) { return t.tv_sec * 1000000000LL + t.tv_nsec; }

}  // namespace

TemporaryConfig::TemporaryConfig() {
  const char* old = getenv("XDG_CONFIG_HOME");
  had_xdg_ = old != nullptr;
  if (had_xdg_) old_xdg_ = old;
  char pattern[] = "/tmp/tessaron-config.XXXXXX";
  root_ = mkdtemp(pattern);
  setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
  MakeDirectories(root_ + "/korval");
}

TemporaryConfig::TemporaryConfig(std::string_view ini_text) : TemporaryConfig() {
  Rewrite(ini_text);
}

TemporaryConfig::~TemporaryConfig() {
  if (had_xdg_) {
    setenv("XDG_CONFIG_HOME", old_xdg_.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void TemporaryConfig::Rewrite(std::string_view ini_text) {
  const std::string path = file();
  ReplaceFileAtomically(path, ini_text);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return;
  long long mtime = Nanoseconds(st.st_mtim);
  // Two rewrites within one clock tick can stat to the same time, so the later one is set 1 ns
  // past the last: both at T gives T+1. UTIME_OMIT leaves the access time alone.
  if (mtime <= last_mtime_ns_) {
    mtime = last_mtime_ns_ + 1;
    const timespec times[2] = {
        {0, UTIME_OMIT},
        {static_cast<time_t>(mtime / 1000000000LL), static_cast<long>(mtime % 1000000000LL)}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
  }
  last_mtime_ns_ = mtime;
}

}  // namespace tessaron
