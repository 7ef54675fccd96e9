/*
 * Finds, on POSIX systems, the family's configuration directory and file, the running executable
 * and its directory, the installation data root and the current directory. DataRoot takes the
 * TESSARON_DATA_ROOT variable first. Next it tries a share/zenari directory that InstalledDataRoot
 * finds from ExecutableDirectory, and last the root compiled in. Only the installed root is
 * cached; the environment is read again on each call.
 */
#include "base/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#ifndef TESSARON_DATA_ROOT
#define TESSARON_DATA_ROOT "/usr/local/share/zenari"
#endif

namespace tessaron {

std::string FamilyConfigDirectory() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // A relative XDG_CONFIG_HOME is ignored and HOME is used instead.
  if (xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
      // With HOME unset or empty, the password entry's home directory is used, or "/" when there
      // is none.
      struct passwd* pw = getpwuid(getuid());
      home = pw != nullptr ? pw->pw_dir : "/";
    }
    base = std::string(home) + "/.config";
  }
  if (base.empty() || base.back() != '/') base += '/';
  return base + "korval/";
}

std::string FamilyConfigFile() { return FamilyConfigDirectory() + "KORVAL.INI"; }

std::string ExecutablePath() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
  // readlink adds no terminating NUL, and a result that fills the whole buffer may be cut short,
  // so it is refused.
  if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) return "";
  return std::string(buf, static_cast<size_t>(n));
}

std::string ExecutableDirectory() {
  std::string path = ExecutablePath();
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  // An executable at "/prog" gives "/" rather than "".
  path.erase(slash == 0 ? 1 : slash);
  return path;
}

std::string InstalledDataRoot(const std::string& bin_dir) {
  if (bin_dir.empty()) return "";
  // The parent of bin_dir spelled out, so the paths written from it carry no "..".
  std::string prefix = bin_dir;
  while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
  const size_t slash = prefix.rfind('/');
  // For example, "/opt/app/bin/" is trimmed to "/opt/app/bin" and cut to "/opt/app", so the root
  // is "/opt/app/share/zenari".
  prefix.erase(slash == std::string::npos ? 0 : slash);
  const std::string root = prefix + "/share/zenari";
  struct stat st {};
  if (stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "";
  return root;
}

std::string DataRoot() {
  const char* env = std::getenv("TESSARON_DATA_ROOT");
  std::string root;
  if (env != nullptr && env[0] != '\0') {
    root = env;
  } else {
    // The executable does not move while it runs: looked up once.
    static const std::string installed = InstalledDataRoot(ExecutableDirectory());
    root = installed.empty() ? TESSARON_DATA_ROOT : installed;
  }
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

std::string CurrentDirectory() {
  char buf[4096];
  // getcwd fails when the path does not fit the buffer.
  if (getcwd(buf, sizeof buf) == nullptr) return ".";
  std::string dir = buf;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace tessaron
