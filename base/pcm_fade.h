// A short fade to silence at the end of 8-bit unsigned samples. A unit cut short (by the
// speed's cut or a fallback's factor) stops wherever its wave happens to be; the next
// sound starts elsewhere, and the jump between them is heard as a click.
#ifndef TESSARON_BASE_PCM_FADE_H_
#define TESSARON_BASE_PCM_FADE_H_

#include <cstddef>
#include <cstdint>

namespace tessaron {

// About 1.5 ms at 11 025 Hz: too short to be heard as a change of loudness, long enough
// that no step between neighbouring samples is larger than the wave's own slope plus
// 128 / (kCutFadeSamples + 1).
inline constexpr size_t kCutFadeSamples = 16;

// Scales the last min(count, fade) samples towards 128 (silence) by a straight line: the
// first of them by fade / (fade + 1) of its distance from 128, the last by 1 / (fade + 1).
void FadeOutEnd(uint8_t* samples, size_t count, size_t fade = kCutFadeSamples);

}  // namespace tessaron

#endif  // TESSARON_BASE_PCM_FADE_H_
