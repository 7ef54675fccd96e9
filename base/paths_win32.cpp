// The family's places on Windows: the configuration in %APPDATA%\korval\, the installation
// data in the folder "zenari" beside the program.
#include <windows.h>

#include <cstdlib>
#include <cwchar>

#include "base/paths.h"
#include "base/wide_path.h"

#ifndef TESSARON_DATA_ROOT
#define TESSARON_DATA_ROOT "zenari"
#endif

namespace tessaron {
namespace {

bool IsDirectoryW(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string WithoutTrailingSlash(std::string path) {
  // "C:/" keeps its slash: without it, it names the current directory of drive C.
  while (path.size() > 1 && path.back() == '/' && !(path.size() == 3 && path[1] == ':')) {
    path.pop_back();
  }
  return path;
}

}  // namespace

std::string FamilyConfigDirectory() {
  // Read wide: a user name outside the code page still gives a folder that opens, as long
  // as the rest of the program keeps to it.
  const wchar_t* appdata = _wgetenv(L"APPDATA");
  std::string base = appdata != nullptr && appdata[0] != L'\0' ? NarrowPath(appdata) : "C:/";
  if (base.back() != '/') base += '/';
  return base + "korval/";
}

std::string FamilyConfigFile() { return FamilyConfigDirectory() + "KORVAL.INI"; }

std::string ExecutablePath() {
  wchar_t buf[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameW(nullptr, buf, static_cast<DWORD>(std::size(buf)));
  if (n == 0 || n >= std::size(buf)) return "";
  return NarrowPath(std::wstring_view(buf, n));
}

std::string ExecutableDirectory() {
  std::string path = ExecutablePath();
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  path.erase(slash);
  return WithoutTrailingSlash(path.size() == 2 ? path + "/" : path);
}

// A portable or installed tree keeps its data in "zenari" beside the program.
std::string InstalledDataRoot(const std::string& bin_dir) {
  if (bin_dir.empty()) return "";
  std::string root = bin_dir;
  if (root.back() != '/') root += '/';
  root += "zenari";
  return IsDirectoryW(WidePath(root)) ? root : "";
}

std::string DataRoot() {
  const char* env = std::getenv("TESSARON_DATA_ROOT");
  std::string root;
  if (env != nullptr && env[0] != '\0') {
    root = env;
  } else {
    static const std::string installed = InstalledDataRoot(ExecutableDirectory());
    root = installed.empty() ? TESSARON_DATA_ROOT : installed;
  }
  return WithoutTrailingSlash(root);
}

std::string CurrentDirectory() {
  wchar_t buf[MAX_PATH * 4];
  const DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(std::size(buf)), buf);
  if (n == 0 || n >= std::size(buf)) return ".";
  return WithoutTrailingSlash(NarrowPath(std::wstring_view(buf, n)));
}

}  // namespace tessaron
