// Time compression of mono speech: every other pitch period is dropped, so speech plays
// about twice as fast at its own pitch. A pure core over one block of samples.
#ifndef TESSARON_SPEECH_COMPRESS_H_
#define TESSARON_SPEECH_COMPRESS_H_

#include <cstddef>
#include <cstdint>

namespace tessaron {

// Compresses the n bytes of one mono block in place and returns its new length in bytes,
// always 8-bit: 16-bit sound (bits 16) is first reduced to its high bytes as unsigned 8-bit
// samples. `rate` is the rate the device will play at; it chooses the period constants.
// Blocks of fewer than 1 000 samples are only reduced to 8 bits.
size_t CompressPitchPeriods(uint8_t* block, size_t n, int bits, uint32_t rate);

}  // namespace tessaron

#endif  // TESSARON_SPEECH_COMPRESS_H_
