/*
 * Turns a signed 16-bit sample into one byte: linear from the high byte, or by the two G.711
 * companding laws.
 */
#include "mbrola/sample_formats.h"

namespace tessaron::mbrola {

// The shift keeps the top 8 bits, and adding 128 puts silence at 128: 1000 >> 8 is 3, giving 131.
uint8_t ToLinear8(int16_t s) { return static_cast<uint8_t>((s >> 8) + 128); }

uint8_t ToMuLaw(int16_t s) {
  constexpr int kBias = 0x84;
  constexpr int kClip = 32635;
  int v = s;
  int sign = 0;
  if (v < 0) {
    sign = 0x80;
    v = -v;
  }
  if (v > kClip) v = kClip;
  v += kBias;
  int exponent = 7;
  for (int mask = 0x4000; (v & mask) == 0 && exponent > 0; mask >>= 1) --exponent;
  int mantissa = (v >> (exponent + 3)) & 0x0f;
  return static_cast<uint8_t>(~(sign | exponent << 4 | mantissa));
}

uint8_t ToALaw(int16_t s) {
  int v = s >> 3;  // 13 bits
  int mask;
  if (v >= 0) {
    mask = 0xd5;
  } else {
    mask = 0x55;
    // One's complement makes -1 a magnitude of 0, like 0 itself; only the mask tells them apart.
    v = -v - 1;
  }
  int segment = 0;
  while (segment < 8 && v > (0x20 << segment) - 1) ++segment;
  if (segment >= 8) return static_cast<uint8_t>(0x7f ^ mask);
  int value = segment << 4;
  value |= segment < 2 ? (v >> 1) & 0x0f : (v >> segment) & 0x0f;
  return static_cast<uint8_t>(value ^ mask);
}

}  // namespace tessaron::mbrola
