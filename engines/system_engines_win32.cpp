// The engines of a Windows build: OndinaTTS for type 3, through the MBROLA DLL beside the
// program. The other types have no adapter yet, so opening them fails and the program speaks
// with the native synthesizer, as it does when an engine cannot be opened.
#include <utility>

#include "engines/dispatcher.h"
#include "engines/ondina_adapter.h"
#include "engines/system_engines.h"

namespace tessaron {

void InstallSystemEngines(SystemEngineParts parts) {
  InstallEngineAdapter(EngineFamily::kMbrola,
                       MakeOndinaAdapter(parts.sound, std::move(parts.ondina_messages)));
}

}  // namespace tessaron
