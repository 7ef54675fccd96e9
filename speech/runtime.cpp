#include "speech/runtime.h"

#include <utility>

namespace tessaron {

Runtime::Runtime(RuntimeParts parts)
    : console_(std::move(parts.console)),
      braille_display_(std::move(parts.braille_display)),
      player_(std::move(parts.audio), std::move(parts.tone_audio)),
      speech_(synthesizer_, player_, engines_) {
  InstallBrailleKeyboard(&braille_);
}

// The Braille keyboard leaves the console first; speech ends next (engine closed,
// synthesizer released, its player taken back), the engines go, then the sound stops and
// the devices close, and the console goes last, so a block that finishes while the player
// closes still finds the console's queue.
Runtime::~Runtime() { InstallBrailleKeyboard(nullptr); }

}  // namespace tessaron
