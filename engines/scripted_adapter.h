// A scripted engine for tests: it records every call with the fake time it came at, and
// answers from a script. Kept in the tree beside the real adapters.
//
//   auto engine = std::make_shared<ScriptedEngine>();
//   engine->busy_answers = 3;  // the next three Busy calls answer true
//   InstallEngineAdapter(EngineFamily::kService54, MakeScriptedAdapter(engine));
//   EngineOpen(1, 0, 0, 54);
//   EXPECT_EQ(engine->calls[0], "open 1 0 0");
#ifndef TESSARON_ENGINES_SCRIPTED_ADAPTER_H_
#define TESSARON_ENGINES_SCRIPTED_ADAPTER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engines/engine_adapter.h"

namespace tessaron {

struct ScriptedEngine {
  // "open V S P", "close", "speak TEXT", "busy" / "busy after-open", "stop", "params",
  // "voices", "voice N".
  std::vector<std::string> calls;
  std::vector<int64_t> call_ms;  // the clock's time of each call

  bool open_result = true;
  // Busy answers true while this is above 0, counting down, and posts kEngineWakeUp as a
  // real engine's notices would; Speak adds
  // busy_per_utterance; Stop and Close clear it.
  int busy_answers = 0;
  int busy_per_utterance = 0;

  // Params copies the fields of `params` except engineType; VoiceInfo copies voices[n - 1]
  // (nothing for an n out of range).
  TParamSAPI params;
  std::vector<TInfoSAPI> voices;

  bool is_open = false;
  int Count(const std::string& call) const;
};

std::unique_ptr<EngineAdapter> MakeScriptedAdapter(std::shared_ptr<ScriptedEngine> script);

}  // namespace tessaron

#endif  // TESSARON_ENGINES_SCRIPTED_ADAPTER_H_
