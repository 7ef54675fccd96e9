// The single entry point to the external voice engines. It keeps the type of the engine in
// use and forwards each operation to the adapter of that type:
//   3 the MBROLA-based engine, 5 and 54 the speech-service voices (two separate adapters),
//   any other value (4 by convention) the espeak-ng engine.
// Main thread only.
//
// Its state (the installed adapters and the current type) has one owner, an
// EngineDispatcher; the free functions below act on the current one (base/current.h).
#ifndef TESSARON_ENGINES_DISPATCHER_H_
#define TESSARON_ENGINES_DISPATCHER_H_

#include <array>
#include <memory>
#include <string>

#include "base/current.h"
#include "engines/engine_adapter.h"

namespace tessaron {

inline constexpr int kEngineMbrola = 3;
inline constexpr int kEngineDefault = 4;
inline constexpr int kEngineService = 5;
inline constexpr int kEngineService54 = 54;

enum class EngineFamily { kEspeak, kService, kService54, kMbrola };
EngineFamily FamilyOfEngineType(int type);

// The owner of the dispatcher's state: one adapter per family (none installed at first:
// every open fails) and the type of the engine in use (4 at first). Current from creation
// to destruction; the runtime makes one (speech/runtime.h), so does a test that needs one.
class EngineDispatcher {
 public:
  EngineDispatcher();
  ~EngineDispatcher();
  EngineDispatcher(const EngineDispatcher&) = delete;
  EngineDispatcher& operator=(const EngineDispatcher&) = delete;

  // Installs the adapter that serves a family (nullptr: none, its opens fail). main()
  // installs the real adapters; tests install scripted ones (engines/scripted_adapter.h).
  void Install(EngineFamily family, std::unique_ptr<EngineAdapter> adapter);
  int current_type() const { return current_type_; }
  void set_current_type(int type) { current_type_ = type; }
  EngineAdapter& For(int type);
  EngineAdapter& Current() { return For(current_type_); }

 private:
  int current_type_ = kEngineDefault;
  std::array<std::unique_ptr<EngineAdapter>, 4> adapters_;
  tessaron::Current<EngineDispatcher>::Scope current_;
};

// InstallEngineAdapter on the current dispatcher.
void InstallEngineAdapter(EngineFamily family, std::unique_ptr<EngineAdapter> adapter);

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
