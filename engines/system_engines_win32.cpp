// The engines of a Windows build: OndinaTTS for type 3, through the MBROLA DLL beside the
// program; the Windows speech service's voices for type 5; for type 4 espeak-ng when its
// DLL lies beside the program, else the Windows voices of the program's languages. Type 54
// has no adapter yet, so opening it fails and the program speaks with the native
// synthesizer, as it does when an engine cannot be opened.
#include <utility>

#include "engines/dispatcher.h"
#include "engines/espeak_adapter.h"
#include "engines/espeak_dll_win32.h"
#include "engines/ondina_adapter.h"
#include "engines/sapi_adapter.h"
#include "engines/sapi_voice_win32.h"
#include "engines/system_engines.h"

namespace tessaron {

void InstallSystemEngines(SystemEngineParts parts) {
  InstallEngineAdapter(EngineFamily::kService,
                       MakeSapiAdapter({.voice = MakeSystemSapiVoice(),
                                        .engine_type = kEngineService,
                                        .refused = parts.refused,
                                        .say_natively = parts.say_natively}));
  InstallEngineAdapter(EngineFamily::kEspeak,
                       EspeakLibraryBesideProgram()
                           ? MakeEspeakAdapter(parts.sound)
                           : MakeSapiAdapter({.voice = MakeSystemSapiVoice(),
                                              .engine_type = kEngineDefault,
                                              .refused = parts.refused,
                                              .say_natively = parts.say_natively}));
  InstallEngineAdapter(EngineFamily::kMbrola,
                       MakeOndinaAdapter(parts.sound, std::move(parts.ondina_messages)));
}

}  // namespace tessaron
