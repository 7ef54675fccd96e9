// Libraries loaded at run time by path (the MBROLA library, an engine's DLL): dlopen on
// Linux, LoadLibrary on Windows (base/shared_library_*.cpp).
#ifndef TESSARON_BASE_SHARED_LIBRARY_H_
#define TESSARON_BASE_SHARED_LIBRARY_H_

#include <string>

namespace tessaron {

// The file name of library `stem` on this system: "lib<stem>.so" on Linux, "<stem>.dll" on
// Windows.
std::string SharedLibraryFileName(const std::string& stem);

// Loads the library at `path` (a bare name goes through the system's search), with every
// symbol resolved now and none offered to libraries loaded later. nullptr when it does not
// load. Each handle is given back once with CloseSharedLibrary.
void* OpenSharedLibrary(const std::string& path);

// The address of an exported symbol, or nullptr.
void* FindLibrarySymbol(void* library, const char* name);

void CloseSharedLibrary(void* library);

}  // namespace tessaron

#endif  // TESSARON_BASE_SHARED_LIBRARY_H_
