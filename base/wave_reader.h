// Reading RIFF/WAVE images and files: the format and where the samples are. One chunk walk
// serves the player's in-memory images, its files read piece by piece, and the recordings
// the synthesizer and the number words load whole.
//
// The walk: "RIFF" (the size after it and the form tag are not examined), then chunks of a
// 4-character id, a 32-bit little-endian size and a body padded to an even length. The
// first "fmt " chunk (at least 16 bytes) gives the format; the first "data" chunk after it
// gives the samples. Any other chunk (LIST, fact, cue...) is skipped. Tags are compared
// without regard to letter case. Nothing is read outside the input.
#ifndef TESSARON_BASE_WAVE_READER_H_
#define TESSARON_BASE_WAVE_READER_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/pcm_format.h"

namespace tessaron {

// Sequential input: a file, or bytes in memory.
class ByteReader {
 public:
  virtual ~ByteReader() = default;
  // Reads up to n bytes into dest; fewer only at the end of the input or on an error.
  virtual size_t Read(uint8_t* dest, size_t n) = 0;
  // Steps over up to n bytes; returns how many there were. Reads them by default.
  virtual uint64_t Skip(uint64_t n);
};

// Bytes in memory, which must outlive the reader.
class MemoryByteReader final : public ByteReader {
 public:
  MemoryByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  size_t Read(uint8_t* dest, size_t n) override;
  uint64_t Skip(uint64_t n) override;
  size_t position() const { return at_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// An open stdio file, read from where it stands; the caller keeps ownership.
class FileByteReader final : public ByteReader {
 public:
  explicit FileByteReader(std::FILE* file) : file_(file) {}
  size_t Read(uint8_t* dest, size_t n) override { return std::fread(dest, 1, n, file_); }

 private:
  std::FILE* file_;
};

// The chunk walk up to the first sample, leaving `in` there. data_size is what the "data"
// chunk declares; the input may hold fewer bytes. False when the input does not begin with
// "RIFF", has no usable "fmt " chunk before a "data" chunk, or ends before the data chunk.
struct WaveHead {
  PcmFormat format;
  uint32_t data_size = 0;
};
bool ReadWaveHead(ByteReader& in, WaveHead* head);

// The samples of an in-memory image, cut to what the image holds. False when the image is
// not usable (as for ReadWaveHead).
struct WaveSamples {
  PcmFormat format;
  const uint8_t* data = nullptr;
  size_t size = 0;
};
bool FindWaveSamples(const uint8_t* image, size_t size, WaveSamples* out);

// The samples of the wave file at `path`: at most `max_bytes` of its data chunk, fewer when
// the file ends first. False when the file cannot be opened or is not usable.
bool ReadWaveFileSamples(const std::string& path, size_t max_bytes, PcmFormat* format,
                         std::string* samples);

}  // namespace tessaron

#endif  // TESSARON_BASE_WAVE_READER_H_
