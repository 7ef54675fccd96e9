// The soft click that tells the user the program is still at work: once for each line of a
// file job, and once a second while a translation request waits for the service. Softer
// and shorter than the widgets' click, so it is not taken for a move.
#ifndef TESSARON_APP_WORKING_CLICK_H_
#define TESSARON_APP_WORKING_CLICK_H_

#include <cstdint>
#include <vector>

namespace tessaron {

// Queues the click and returns at once: the work goes on while it is heard. A pending key
// silences it, as it does every sound.
void PlayWorkingClick();

// Its samples, 8-bit mono at kSoundRate, as the sound device is given them.
const std::vector<uint8_t>& WorkingClickSamples();

}  // namespace tessaron

#endif  // TESSARON_APP_WORKING_CLICK_H_
