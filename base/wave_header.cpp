/*
 * Writes the RIFF/WAVE header byte by byte in little-endian order, so the result does not depend
 * on the host's byte order.
 */
#include "base/wave_header.h"

#include <cstring>

namespace tessaron {
namespace {

void Put16(uint8_t* at, uint16_t v) {
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

void MakeWaveHeader(uint8_t* image, uint32_t data_size, uint32_t rate, uint16_t bits,
                    uint16_t channels) {
  // A sample frame holds one whole number of bytes per channel.
  const uint16_t block_align = static_cast<uint16_t>(channels * ((bits + 7) / 8));
  std::memcpy(image, "RIFF", 4);
  // The RIFF size counts what follows its 8-byte head: the 36 remaining header bytes plus the
  // samples.
  Put32(image + 4, data_size + 36);
  std::memcpy(image + 8, "WAVEfmt ", 8);
  Put32(image + 16, 16);
  Put16(image + 20, 1);  // PCM
  Put16(image + 22, channels);
  Put32(image + 24, rate);
  // For 16-bit stereo at 22050 Hz, block align is 2 × 2 = 4 and the byte rate is 88200.
  Put32(image + 28, rate * block_align);
  Put16(image + 32, block_align);
  Put16(image + 34, bits);
  std::memcpy(image + 36, "data", 4);
  Put32(image + 40, data_size);
}

}  // namespace tessaron
