#include "speech/wave_format.h"

#include <algorithm>

namespace tessaron {
namespace {

// Below this a format chunk lacks the fields the player reads.
constexpr uint32_t kLeastFormatSize = 16;

uint16_t Get16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
uint32_t Get32(const uint8_t* at) {
  return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

// Four-character tags are compared without regard to letter case.
bool IsTag(const uint8_t* at, const char* tag) {
  for (int i = 0; i < 4; ++i) {
    uint8_t a = at[i], b = static_cast<uint8_t>(tag[i]);
    if (a >= 'A' && a <= 'Z') a += 'a' - 'A';
    if (b >= 'A' && b <= 'Z') b += 'a' - 'A';
    if (a != b) return false;
  }
  return true;
}

// rate at +4, bits at +14, channels at +2 of the format record.
PcmFormat FormatFromRecord(const uint8_t* record) {
  return PcmFormat{Get32(record + 4), Get16(record + 14), Get16(record + 2)};
}

}  // namespace

void MakeWaveHeader(uint8_t* image, uint32_t data_size, uint32_t rate, uint16_t bits,
                    uint16_t channels) {
  WriteWaveHeader(image, data_size, rate, bits, channels);
}

bool FindWaveSamples(const uint8_t* image, size_t size, WaveSamples* out) {
  if (size < 20 || !IsTag(image, "RIFF") || !IsTag(image + 12, "fmt ")) return false;
  const uint32_t format_size = Get32(image + 16);
  if (format_size < kLeastFormatSize || format_size > size - 20) return false;
  size_t at = 20 + size_t{format_size};
  while (size - at >= 8) {
    const uint32_t chunk_size = Get32(image + at + 4);
    if (IsTag(image + at, "data")) {
      out->format = FormatFromRecord(image + 20);
      out->data = image + at + 8;
      out->size = std::min<size_t>(chunk_size, size - at - 8);
      return true;
    }
    if (chunk_size > size - at - 8) return false;
    at += 8 + size_t{chunk_size};
  }
  return false;
}

bool ReadWaveFileHead(ByteReader& in, uint8_t* buffer, PcmFormat* format, int32_t* data_size) {
  uint8_t head[12];
  if (in.Read(head, 12) != 12 || !IsTag(head, "RIFF")) return false;
  if (in.Read(head, 8) != 8 || !IsTag(head, "fmt ")) return false;
  const uint32_t format_size = Get32(head + 4);
  if (format_size < kLeastFormatSize || format_size > kWaveBlockBytes) return false;
  if (in.Read(buffer, format_size) != format_size) return false;
  *format = FormatFromRecord(buffer);
  for (;;) {
    if (in.Read(head, 8) != 8) return false;
    const uint32_t chunk_size = Get32(head + 4);
    if (IsTag(head, "data")) {
      *data_size = static_cast<int32_t>(chunk_size);
      return true;
    }
    if (chunk_size > kWaveBlockBytes || in.Read(buffer, chunk_size) != chunk_size) return false;
  }
}

size_t WavePieceSize(int64_t remaining) {
  constexpr int64_t kBlock = kWaveBlockBytes;
  if (remaining > kBlock && remaining < kBlock + 256) return kBlock - 256;
  return static_cast<size_t>(std::clamp<int64_t>(remaining, 0, kBlock));
}

}  // namespace tessaron
