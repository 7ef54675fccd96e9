#include "base/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#ifndef TESSARON_DATA_ROOT
#define TESSARON_DATA_ROOT "/usr/local/share/zenari"
#endif

namespace tessaron {

std::string FamilyConfigDirectory() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
      struct passwd* pw = getpwuid(getuid());
      home = pw != nullptr ? pw->pw_dir : "/";
    }
    base = std::string(home) + "/.config";
  }
  if (base.empty() || base.back() != '/') base += '/';
  return base + "korval/";
}

std::string FamilyConfigFile() { return FamilyConfigDirectory() + "KORVAL.INI"; }

std::string DataRoot() {
  const char* env = std::getenv("TESSARON_DATA_ROOT");
  std::string root = env != nullptr && env[0] != '\0' ? env : TESSARON_DATA_ROOT;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

std::string CurrentDirectory() {
  char buf[4096];
  if (getcwd(buf, sizeof buf) == nullptr) return ".";
  std::string dir = buf;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace tessaron
