/*
 * Installs one engine adapter per family into the dispatcher: espeak-ng for kEspeak, a separate
 * Speech Dispatcher adapter each for kService and kService54 sharing the refused sound, and
 * OndinaTTS for kMbrola.
 */
#include "engines/system_engines.h"

#include <utility>

#include "engines/dispatcher.h"
#include "engines/espeak_adapter.h"
#include "engines/ondina_adapter.h"
#include "engines/speechd_adapter.h"

namespace tessaron {

void InstallSystemEngines(SystemEngineParts parts) {
  InstallEngineAdapter(EngineFamily::kEspeak, MakeEspeakAdapter(parts.sound));
  InstallEngineAdapter(EngineFamily::kService, MakeSpeechdAdapter("voice5", parts.refused));
  InstallEngineAdapter(EngineFamily::kService54, MakeSpeechdAdapter("voice54", parts.refused));
  // ondina_messages is moved out of parts here, so nothing after this call may use it.
  InstallEngineAdapter(EngineFamily::kMbrola,
                       MakeOndinaAdapter(parts.sound, std::move(parts.ondina_messages)));
}

}  // namespace tessaron
