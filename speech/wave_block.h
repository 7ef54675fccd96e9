// The rules a block follows before it goes to the device: at least 256 bytes, and 8-bit mono
// blocks end on silence so consecutive blocks do not click.
#ifndef TESSARON_SPEECH_WAVE_BLOCK_H_
#define TESSARON_SPEECH_WAVE_BLOCK_H_

#include <cstddef>
#include <cstdint>

#include "speech/audio_device.h"

namespace tessaron {

inline constexpr size_t kLeastBlockBytes = 256;

// `block` holds `length` bytes in a buffer of at least kLeastBlockBytes. Pads a short block
// with the format's silence up to kLeastBlockBytes and, for 8-bit mono, sets the last
// sample to 128 unless the block is a full 65 534 bytes (the middle of a longer sound).
// Returns the length to hand to the device.
size_t FinishBlock(uint8_t* block, size_t length, const PcmFormat& format);

}  // namespace tessaron

#endif  // TESSARON_SPEECH_WAVE_BLOCK_H_
