#include "speech/runtime.h"

#include <utility>

namespace tessaron {

Runtime::Runtime(RuntimeParts parts)
    : console_(std::move(parts.console)),
      player_(std::move(parts.audio)),
      speech_(synthesizer_, player_, engines_) {}

// Speech ends first (engine closed, synthesizer released, its player taken back), then the
// sound stops and the device closes, and the console goes last, so a block that finishes
// while the player closes still finds the console's queue.
Runtime::~Runtime() = default;

}  // namespace tessaron
