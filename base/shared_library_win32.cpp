#include <windows.h>

#include "base/shared_library.h"
#include "base/wide_path.h"

namespace tessaron {

std::string SharedLibraryFileName(const std::string& stem) { return stem + ".dll"; }

void* OpenSharedLibrary(const std::string& path) {
  // A library beside the program finds the DLLs it needs beside itself, not in the current
  // directory; no dialog box comes up when one is missing.
  const UINT old_mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  const std::wstring wide = WidePath(path);
  const bool has_folder = path.find_first_of("/\\") != std::string::npos;
  HMODULE module =
      LoadLibraryExW(wide.c_str(), nullptr, has_folder ? LOAD_WITH_ALTERED_SEARCH_PATH : 0);
  SetErrorMode(old_mode);
  return reinterpret_cast<void*>(module);
}

void* FindLibrarySymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void CloseSharedLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

}  // namespace tessaron
