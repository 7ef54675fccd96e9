// The wave player's block size and how a wave file's data is cut into pieces for it.
// Reading images and files is base/wave_reader.h's work.
#ifndef TESSARON_SPEECH_WAVE_FORMAT_H_
#define TESSARON_SPEECH_WAVE_FORMAT_H_

#include <cstddef>
#include <cstdint>

namespace tessaron {

// The size of a slot and of the file buffer: the largest block handed to the device.
inline constexpr size_t kWaveBlockBytes = 65534;

// The length of the next piece of a file's data: pieces of up to kWaveBlockBytes, except
// that a remainder a little over one block is split so the last piece is never shorter
// than 256 bytes (the device's least block).
size_t WavePieceSize(int64_t remaining);

}  // namespace tessaron

#endif  // TESSARON_SPEECH_WAVE_FORMAT_H_
