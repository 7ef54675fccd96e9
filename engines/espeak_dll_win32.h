// espeak-ng on Windows: libespeak-ng.dll, when one lies beside the program, loaded once and
// reached through the entry points the espeak-ng adapter calls.
#ifndef TESSARON_ENGINES_ESPEAK_DLL_WIN32_H_
#define TESSARON_ENGINES_ESPEAK_DLL_WIN32_H_

namespace tessaron {

// Whether libespeak-ng.dll lies beside the program and loads. Without it every entry point
// fails (espeak_Initialize answers -1), so the espeak-ng adapter cannot open.
bool EspeakLibraryBesideProgram();

}  // namespace tessaron

#endif  // TESSARON_ENGINES_ESPEAK_DLL_WIN32_H_
