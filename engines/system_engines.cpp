#include "engines/system_engines.h"

#include "engines/dispatcher.h"
#include "engines/espeak_adapter.h"
#include "engines/ondina_adapter.h"
#include "engines/speechd_adapter.h"

namespace tessaron {

void InstallSystemEngines(bool console_messages) {
  InstallEngineAdapter(EngineFamily::kEspeak, MakeEspeakAdapter());
  InstallEngineAdapter(EngineFamily::kService, MakeSpeechdAdapter("voice5"));
  InstallEngineAdapter(EngineFamily::kService54, MakeSpeechdAdapter("voice54"));
  InstallEngineAdapter(EngineFamily::kMbrola, MakeOndinaAdapter(console_messages));
}

}  // namespace tessaron
