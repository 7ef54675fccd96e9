#include "speech/tone.h"

#include "base/wave_header.h"
#include "speech/wave_player.h"

namespace tessaron {
namespace {

constexpr uint32_t kRate = 11025;
constexpr size_t kImageBytes = 11071;
constexpr uint8_t kLow = 96, kHigh = 160, kSilence = 128;

}  // namespace

std::vector<uint8_t> MakeToneImage(uint16_t hz) {
  if (hz == 0) return {};
  std::vector<uint8_t> image(kImageBytes, kSilence);
  uint8_t* data = image.data() + kWaveHeaderSize;
  const int64_t period = kRate / hz;
  // Periods are added while the next one starts early enough to leave room for a whole
  // period; as a period is at most period + 1 samples long the data stays within the image
  // (below 11 027 bytes), whatever the frequency.
  const int64_t last_start = int64_t{kRate} - period - int64_t{kWaveHeaderSize};
  int64_t next = 0;
  for (int64_t k = 0;; ++k) {
    const int64_t start = k * kRate / hz;
    next = (k + 1) * kRate / hz;
    for (int64_t i = start; i < next; ++i) data[i] = i - start < period / 2 ? kLow : kHigh;
    if (next > last_start) break;
  }
  data[next - 1] = kSilence;
  image.resize(kWaveHeaderSize + static_cast<size_t>(next));
  MakeWaveHeader(image.data(), static_cast<uint32_t>(next), kRate, 8, 1);
  return image;
}

void PlayTone(uint16_t hz) {
  const std::vector<uint8_t> image = MakeToneImage(hz);
  if (image.empty()) {
    StopTone();
    return;
  }
  PlayWaveLooped(image.data(), image.size());
}

void StopTone() { StopWaveLooped(); }

}  // namespace tessaron
