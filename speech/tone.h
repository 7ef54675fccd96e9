// The tones of the Braille keyboard's switches: a square wave of 8-bit mono PCM at
// 11 025 Hz in an in-memory wave image, played repeating until StopTone on the wave
// player's tone channel (speech/tone_channel.h), so speech that is playing is not
// interrupted: the two sound together. Main thread only.
#ifndef TESSARON_SPEECH_TONE_H_
#define TESSARON_SPEECH_TONE_H_

#include <cstdint>
#include <vector>

namespace tessaron {

// The image of one tone of `hz`: the 44-byte header and up to 11 027 samples, within the
// 11 071 bytes it is given. Periods of 11 025 div hz samples start at k * 11 025 div hz;
// the first half of each (rounded down) is 96, the rest 160; the last sample is 128. Empty
// for 0 Hz, which has no period.
std::vector<uint8_t> MakeToneImage(uint16_t hz);

// Starts the tone, stopping a previous one first. A tone that cannot be played is silent.
void PlayTone(uint16_t hz);
// Stops the tone at once.
void StopTone();

}  // namespace tessaron

#endif  // TESSARON_SPEECH_TONE_H_
