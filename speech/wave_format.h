// The RIFF/WAVE layout: building the 44-byte header of in-memory images, and finding the
// format and the samples in an image or in a file read piece by piece. Pure: bytes in,
// results out; every read stays inside the buffers it is given.
#ifndef TESSARON_SPEECH_WAVE_FORMAT_H_
#define TESSARON_SPEECH_WAVE_FORMAT_H_

#include <cstddef>
#include <cstdint>

#include "base/wave_header.h"
#include "speech/audio_device.h"

namespace tessaron {

// The size of a slot and of the file buffer: the largest block handed to the device.
inline constexpr size_t kWaveBlockBytes = 65534;

// Writes the header of an image holding `data_size` bytes of samples at image[44...].
// Block align is always 1: every image the program builds is 8-bit mono.
void MakeWaveHeader(uint8_t* image, uint32_t data_size, uint32_t rate, uint16_t bits,
                    uint16_t channels);

// The samples of an in-memory image: it must begin with "RIFF" and have a "fmt " chunk of at
// least 16 bytes at offset 12; the chunks after it are walked up to "data". The samples are
// cut to what the image holds. False when the image is not usable.
struct WaveSamples {
  PcmFormat format;
  const uint8_t* data = nullptr;
  size_t size = 0;
};
bool FindWaveSamples(const uint8_t* image, size_t size, WaveSamples* out);

// Sequential reading of a wave file (a file, or memory in tests and the fuzzer).
class ByteReader {
 public:
  virtual ~ByteReader() = default;
  // Reads up to n bytes into dest; fewer only at the end of the input or on an error.
  virtual size_t Read(uint8_t* dest, size_t n) = 0;
};

// Reads a file's RIFF header, format chunk and the chunk heads up to "data", leaving the
// reader at the first sample. Chunk bodies are read into `buffer` (kWaveBlockBytes long), so
// a format chunk or a skipped chunk longer than that makes the file unusable, as does any
// read that ends early. *data_size is the data chunk's size as a signed 32-bit number.
bool ReadWaveFileHead(ByteReader& in, uint8_t* buffer, PcmFormat* format, int32_t* data_size);

// The length of the next piece of a file's data: pieces of up to kWaveBlockBytes, except
// that a remainder a little over one block is split so the last piece is never shorter
// than 256 bytes (the device's least block).
size_t WavePieceSize(int64_t remaining);

}  // namespace tessaron

#endif  // TESSARON_SPEECH_WAVE_FORMAT_H_
