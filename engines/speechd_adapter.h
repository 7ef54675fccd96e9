// The speech-service engine: Speech Dispatcher, the adapter of engine types 5 and 54. Each
// adapter made here has its own connection and state, so the two types can be open one
// after the other without sharing anything. Voices are those of the dispatcher's default
// output module; rate -10 to 10 maps onto the dispatcher's -100 to 100; pitch is not used.
// Only speechd_adapter.cpp sees libspeechd.
#ifndef TESSARON_ENGINES_SPEECHD_ADAPTER_H_
#define TESSARON_ENGINES_SPEECHD_ADAPTER_H_

#include <functional>
#include <memory>
#include <string>

#include "engines/engine_adapter.h"

namespace tessaron {

// `connection_name` tells the dispatcher which copy is talking ("voice5", "voice54"). The
// dispatcher is found the library's usual way (SPEECHD_ADDRESS, else the user's socket) and
// started when not running. `refused` makes the sound the user hears when the dispatcher
// refuses a text, which is then dropped (the program's buzz).
std::unique_ptr<EngineAdapter> MakeSpeechdAdapter(const std::string& connection_name,
                                                  std::function<void()> refused);

}  // namespace tessaron

#endif  // TESSARON_ENGINES_SPEECHD_ADAPTER_H_
