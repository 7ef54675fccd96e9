/*
 * Cuts a wave file's remaining data into device-sized pieces so that no final piece falls under
 * 256 bytes.
 */
#include "speech/wave_format.h"

#include <algorithm>

namespace tessaron {

size_t WavePieceSize(int64_t remaining) {
  constexpr int64_t kBlock = kWaveBlockBytes;
  // For example, 65535 remaining gives 65278, leaving 257 rather than 1.
  if (remaining > kBlock && remaining < kBlock + 256) return kBlock - 256;
  return static_cast<size_t>(std::clamp<int64_t>(remaining, 0, kBlock));
}

}  // namespace tessaron
