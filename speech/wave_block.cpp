/*
 * Applies the block rules to one buffer in place, silencing the end first and then padding.
 */
#include "speech/wave_block.h"

#include <cstring>

#include "speech/wave_format.h"

namespace tessaron {

size_t FinishBlock(uint8_t* block, size_t length, const PcmFormat& format) {
  const bool eight_bit_mono = format.bits == 8 && format.channels == 1;
  if (eight_bit_mono && length > 0 && length != kWaveBlockBytes) block[length - 1] = 128;
  if (length >= kLeastBlockBytes) return length;
  // Example: 100 bytes of 16-bit audio gain 156 zero bytes, and 256 is returned.
  std::memset(block + length, format.bits == 8 ? 128 : 0, kLeastBlockBytes - length);
  return kLeastBlockBytes;
}

}  // namespace tessaron
