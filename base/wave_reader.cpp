/*
 * Walks the RIFF chunk list through a ByteReader, so memory images and stdio files share one walk.
 * ReadWaveHead stops at the start of the data chunk's body. FindWaveSamples then points into the
 * image at the reader's position, and ReadWaveFileSamples reads the body from the file. The memory
 * reader clamps every read and skip to its bytes, and any failure in the walk makes the result
 * false.
 */
#include "base/wave_reader.h"

#include <algorithm>
#include <cstring>

namespace tessaron {
namespace {

// Below this a format chunk lacks the fields the player reads.
constexpr uint32_t kLeastFormatSize = 16;

uint16_t Get16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
uint32_t Get32(const uint8_t* at) {
  return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

// ASCII capitals on both sides are lowered before comparing, so "FMT " matches "fmt ".
bool IsTag(const uint8_t* at, const char* tag) {
  for (int i = 0; i < 4; ++i) {
    uint8_t a = at[i], b = static_cast<uint8_t>(tag[i]);
    if (a >= 'A' && a <= 'Z') a += 'a' - 'A';
    if (b >= 'A' && b <= 'Z') b += 'a' - 'A';
    if (a != b) return false;
  }
  return true;
}

// channels at +2, rate at +4, bits at +14 of the format record.
PcmFormat FormatFromRecord(const uint8_t* record) {
  return PcmFormat{Get32(record + 4), Get16(record + 14), Get16(record + 2)};
}

bool SkipAll(ByteReader& in, uint64_t n) { return in.Skip(n) == n; }

}  // namespace

uint64_t ByteReader::Skip(uint64_t n) {
  uint8_t scratch[4096];
  uint64_t skipped = 0;
  // Reads through a 4096-byte buffer; a short read means the input ended, and the count so far is
  // returned.
  while (skipped < n) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(n - skipped, sizeof scratch));
    const size_t got = Read(scratch, want);
    skipped += got;
    if (got < want) break;
  }
  return skipped;
}

size_t MemoryByteReader::Read(uint8_t* dest, size_t n) {
  // Clamped to what remains, so a read never passes size_.
  n = std::min(n, size_ - at_);
  if (n > 0) std::memcpy(dest, data_ + at_, n);
  at_ += n;
  return n;
}

uint64_t MemoryByteReader::Skip(uint64_t n) {
  const size_t step = static_cast<size_t>(std::min<uint64_t>(n, size_ - at_));
  at_ += step;
  return step;
}

bool ReadWaveHead(ByteReader& in, WaveHead* head) {
  uint8_t riff[12];
  // The 12 bytes are "RIFF", the RIFF size and the form tag; only the first is checked.
  if (in.Read(riff, sizeof riff) != sizeof riff || !IsTag(riff, "RIFF")) return false;
  bool have_format = false;
  for (;;) {
    uint8_t chunk[8];
    if (in.Read(chunk, sizeof chunk) != sizeof chunk) return false;
    const uint32_t size = Get32(chunk + 4);
    if (IsTag(chunk, "data")) {
      if (!have_format) return false;
      // Returning before the body is read leaves the reader at the first sample.
      head->data_size = size;
      return true;
    }
    // Bodies are padded to an even length. The sum is 64-bit, so a size of 4294967295 becomes
    // 4294967296 instead of wrapping to 0.
    const uint64_t padded = uint64_t{size} + (size & 1);
    if (IsTag(chunk, "fmt ") && !have_format) {
      uint8_t record[kLeastFormatSize];
      if (size < kLeastFormatSize || in.Read(record, sizeof record) != sizeof record) {
        return false;
      }
      head->format = FormatFromRecord(record);
      have_format = true;
      // This skips the rest of the chunk after the 16 bytes read, for example 2 for a 17-byte
      // chunk padded to 18.
      if (!SkipAll(in, padded - sizeof record)) return false;
    } else if (!SkipAll(in, padded)) {
      return false;
    }
  }
}

bool FindWaveSamples(const uint8_t* image, size_t size, WaveSamples* out) {
  MemoryByteReader in(image, size);
  WaveHead head;
  if (!ReadWaveHead(in, &head)) return false;
  out->format = head.format;
  out->data = image + in.position();
  out->size = std::min<size_t>(head.data_size, size - in.position());
  return true;
}

bool ReadWaveFileSamples(const std::string& path, size_t max_bytes, PcmFormat* format,
                         std::string* samples) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  FileByteReader in(file);
  WaveHead head;
  const bool usable = ReadWaveHead(in, &head);
  if (usable) {
    *format = head.format;
    samples->resize(std::min<size_t>(head.data_size, max_bytes));
    // The second resize shrinks the string to the bytes actually read when the file ends early.
    samples->resize(in.Read(reinterpret_cast<uint8_t*>(samples->data()), samples->size()));
  }
  std::fclose(file);
  return usable;
}

}  // namespace tessaron
