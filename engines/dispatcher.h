// The single entry point to the external voice engines. It keeps the type of the engine in
// use and forwards each operation to the adapter of that type:
//   3 the MBROLA-based engine, 5 and 54 the speech-service voices (two separate adapters),
//   any other value (4 by convention) the espeak-ng engine.
// Main thread only.
#ifndef TESSARON_ENGINES_DISPATCHER_H_
#define TESSARON_ENGINES_DISPATCHER_H_

#include <memory>
#include <string>

#include "engines/engine_adapter.h"

namespace tessaron {

inline constexpr int kEngineMbrola = 3;
inline constexpr int kEngineDefault = 4;
inline constexpr int kEngineService = 5;
inline constexpr int kEngineService54 = 54;

enum class EngineFamily { kEspeak, kService, kService54, kMbrola };
EngineFamily FamilyOfEngineType(int type);

// Installs the adapter that serves a family (nullptr: none, its opens fail). main() installs
// the real adapters; tests install scripted ones (engines/scripted_adapter.h).
void InstallEngineAdapter(EngineFamily family, std::unique_ptr<EngineAdapter> adapter);

// Back to the start-up state: type 4, no adapter installed anywhere.
void ResetEngines();

// The type given to the last EngineOpen, even when that open failed; 4 before any open.
int CurrentEngineType();

// Opens the adapter for `type` (the previous engine is not closed here). After a successful
// open it waits, polling every 50 ms, until the engine is no longer busy, so sound already
// playing ends before the caller speaks; the wait gives up after a minute.
bool EngineOpen(int voice, int speed, int pitch, int type);
void EngineClose();
void EngineSpeak(const std::string& text);
// Serves pending console events first, so engine notices and keys are seen.
bool EngineBusy(bool after_open);
void EngineStop();
// The adapter fills the record, then engineType becomes CurrentEngineType(); fields the
// adapter does not fill keep their values, so callers initialise the record first.
void EngineParams(TParamSAPI* params);
int EngineVoiceCount();
void EngineVoiceInfo(int voice, TInfoSAPI* info);

}  // namespace tessaron

#endif  // TESSARON_ENGINES_DISPATCHER_H_
