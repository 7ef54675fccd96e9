/*
 * Loads libespeak-ng.dll from the program's own folder and defines the espeak-ng C entry points as
 * forwarders into it. Library() makes the one load attempt and keeps the handle for the rest of
 * the run. Entry() looks up an export by name, or gives null when the DLL or the export is
 * missing. Each forwarder then answers a failure value instead of calling. espeak_Initialize also
 * hands the library the program's folder when an espeak-ng-data directory lies there and the
 * caller gave no path.
 */
#include "engines/espeak_dll_win32.h"

#include <windows.h>

// Our declarations (engines/espeak_dll_win32/), defined here as calls into the DLL.
#include <espeak-ng/speak_lib.h>

#include <string>

namespace tessaron {
namespace {

// The program's folder, with a trailing "\", in the system's code page.
const std::string& ProgramFolder() {
  static const std::string folder = [] {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A path that fills the whole buffer may be truncated, so it yields an empty text rather than
    // a wrong folder.
    std::string text(path, length < MAX_PATH ? length : 0);
    // With no separator, npos + 1 wraps to 0 and the folder is empty; "C:\app\x.exe" gives
    // "C:\app\".
    return text.substr(0, text.find_last_of("\\/") + 1);
  }();
  return folder;
}

// The static is set on first call only, so a failed load stays null and is never retried.
HMODULE Library() {
  // The full path, so no other copy on the search path is taken, and the DLL's own
  // dependencies are looked for beside it.
  static const HMODULE library = LoadLibraryExA((ProgramFolder() + "libespeak-ng.dll").c_str(),
                                                nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  return library;
}

template <typename Function>
Function* Entry(const char* name) {
  const HMODULE library = Library();
  if (library == nullptr) return nullptr;
  // Casting through void* turns FARPROC into the wanted function type; a missing export stays
  // null.
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace

bool EspeakLibraryBesideProgram() { return Library() != nullptr; }

}  // namespace tessaron

using tessaron::Entry;

extern "C" {

int espeak_Initialize(espeak_AUDIO_OUTPUT output, int buffer_ms, const char* path, int options) {
  auto* entry = Entry<decltype(espeak_Initialize)>("espeak_Initialize");
  if (entry == nullptr) return -1;
  // The voice data installed beside the program, where the library would not look by itself.
  const std::string& folder = tessaron::ProgramFolder();
  const DWORD data = GetFileAttributesA((folder + "espeak-ng-data").c_str());
  // Only a real directory counts, and a caller's own path is kept; the parent folder is passed,
  // not espeak-ng-data itself.
  if (path == nullptr && data != INVALID_FILE_ATTRIBUTES && (data & FILE_ATTRIBUTE_DIRECTORY))
    path = folder.c_str();
  return entry(output, buffer_ms, path, options);
}

const espeak_VOICE** espeak_ListVoices(espeak_VOICE* wanted) {
  auto* entry = Entry<decltype(espeak_ListVoices)>("espeak_ListVoices");
  // The forwarders below answer null, EE_INTERNAL_ERROR or 0 when the entry is missing, and a void
  // one just does nothing.
  return entry != nullptr ? entry(wanted) : nullptr;
}

espeak_ERROR espeak_SetVoiceByName(const char* name) {
  auto* entry = Entry<decltype(espeak_SetVoiceByName)>("espeak_SetVoiceByName");
  return entry != nullptr ? entry(name) : EE_INTERNAL_ERROR;
}

void espeak_SetSynthCallback(t_espeak_callback* callback) {
  auto* entry = Entry<decltype(espeak_SetSynthCallback)>("espeak_SetSynthCallback");
  if (entry != nullptr) entry(callback);
}

espeak_ERROR espeak_SetParameter(espeak_PARAMETER parameter, int value, int relative) {
  auto* entry = Entry<decltype(espeak_SetParameter)>("espeak_SetParameter");
  return entry != nullptr ? entry(parameter, value, relative) : EE_INTERNAL_ERROR;
}

int espeak_GetParameter(espeak_PARAMETER parameter, int current) {
  auto* entry = Entry<decltype(espeak_GetParameter)>("espeak_GetParameter");
  return entry != nullptr ? entry(parameter, current) : 0;
}

const char* espeak_Info(const char** path_data) {
  auto* entry = Entry<decltype(espeak_Info)>("espeak_Info");
  return entry != nullptr ? entry(path_data) : nullptr;
}

espeak_ERROR espeak_Synth(const void* text, size_t size, unsigned int position,
                          espeak_POSITION_TYPE position_type, unsigned int end_position,
                          unsigned int flags, unsigned int* unique_identifier, void* user_data) {
  auto* entry = Entry<decltype(espeak_Synth)>("espeak_Synth");
  return entry != nullptr ? entry(text, size, position, position_type, end_position, flags,
                                  unique_identifier, user_data)
                          : EE_INTERNAL_ERROR;
}

}  // extern "C"
