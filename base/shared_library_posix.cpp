/*
 * Linux side of run-time loading: thin wrappers over dlopen, dlsym and dlclose, using RTLD_NOW |
 * RTLD_LOCAL.
 */
#include <dlfcn.h>

#include "base/shared_library.h"

namespace tessaron {

std::string SharedLibraryFileName(const std::string& stem) { return "lib" + stem + ".so"; }

void* OpenSharedLibrary(const std::string& path) {
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* FindLibrarySymbol(void* library, const char* name) { return dlsym(library, name); }

void CloseSharedLibrary(void* library) { dlclose(library); }

}  // namespace tessaron
