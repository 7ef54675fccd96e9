// The engines of a Windows build: OndinaTTS for type 3, through the MBROLA DLL beside the
// program; the Windows speech service's SAPI 5 voices for type 5 and SAPI 5.4 voices for
// type 54, each adapter with its own voice object; for type 4 espeak-ng when its DLL lies
// beside the program, else the SAPI 5 voices of the program's languages.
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
                       MakeSapiAdapter({.voice = MakeSystemSapiVoice(SapiVoiceClass::kSapi5),
                                        .engine_type = kEngineService,
                                        .refused = parts.refused,
                                        .say_natively = parts.say_natively}));
  InstallEngineAdapter(EngineFamily::kService54,
                       MakeSapiAdapter({.voice = MakeSystemSapiVoice(SapiVoiceClass::kSapi54),
                                        .engine_type = kEngineService54,
                                        .refused = parts.refused,
                                        .say_natively = parts.say_natively}));
  InstallEngineAdapter(EngineFamily::kEspeak,
                       EspeakLibraryBesideProgram()
                           ? MakeEspeakAdapter(parts.sound)
                           : MakeSapiAdapter({.voice = MakeSystemSapiVoice(SapiVoiceClass::kSapi5),
                                              .engine_type = kEngineDefault,
                                              .refused = parts.refused,
                                              .say_natively = parts.say_natively}));
  InstallEngineAdapter(EngineFamily::kMbrola,
                       MakeOndinaAdapter(parts.sound, std::move(parts.ondina_messages)));
}

}  // namespace tessaron
