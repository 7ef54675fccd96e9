// What every external voice engine offers the dispatcher (engines/dispatcher.h), and the two
// records through which callers learn about engines and voices.
#ifndef TESSARON_ENGINES_ENGINE_ADAPTER_H_
#define TESSARON_ENGINES_ENGINE_ADAPTER_H_

#include <cstdint>
#include <string>

namespace tessaron {

// One voice of the current engine. Field names follow the records the family's programs
// exchange. Text fields are cp1252.
struct TInfoSAPI {
  int32_t engineType = 0;
  int32_t voiceNumber = 0;  // 1-based
  std::string speaker;
  int32_t gender = 0;  // 0 neutral or not given, 1 female, 2 male
  int32_t age = 0;
  std::string modeName;  // for espeak-ng voices it carries the language in English words
  std::string manufacturer;
  std::string productName;
  std::string style;
  std::string dialect;
  int32_t languageId = 0;  // Windows language identifier; 1046 is Brazilian Portuguese
};

// The current engine's settings, in the units EngineOpen takes, so a saved record can be
// handed back to EngineOpen to restore the engine.
struct TParamSAPI {
  int32_t engineType = 0;
  int32_t voiceNumber = 0;
  int32_t speed = 0;
  int32_t pitch = 0;
  int32_t minSpeed = 0;
  int32_t maxSpeed = 0;
  int32_t minPitch = 0;
  int32_t maxPitch = 0;
};

// "Não disponível": the shared text of a field an engine cannot fill.
inline constexpr char kNotAvailable[] = "N\xE3o dispon\xEDvel";

// One engine family. Main thread only. An adapter's engine objects live from a successful
// Open to Close; the other operations may be called while it is closed and then do nothing
// (Busy answers false).
class EngineAdapter {
 public:
  EngineAdapter() = default;
  EngineAdapter(const EngineAdapter&) = delete;
  EngineAdapter& operator=(const EngineAdapter&) = delete;
  virtual ~EngineAdapter() = default;

  // Speed and pitch in the engine's own units (see TParamSAPI). True when ready to speak.
  virtual bool Open(int voice, int speed, int pitch) = 0;
  // Closes the engine after its speech has finished.
  virtual void Close() = 0;
  // Queues text (cp1252) and returns at once.
  virtual void Speak(const std::string& text) = 0;
  // after_open is true only for the wait inside EngineOpen.
  virtual bool Busy(bool after_open) = 0;
  // Stops speech at once and discards what is queued.
  virtual void Stop() = 0;
  // Fills what the adapter knows; fields it does not know keep the caller's values.
  virtual void Params(TParamSAPI* params) = 0;
  virtual int VoiceCount() = 0;
  virtual void VoiceInfo(int voice, TInfoSAPI* info) = 0;
};

}  // namespace tessaron

#endif  // TESSARON_ENGINES_ENGINE_ADAPTER_H_
