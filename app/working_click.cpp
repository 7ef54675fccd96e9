#include "app/working_click.h"

#include <random>

#include "base/pcm_format.h"
#include "base/wave_header.h"
#include "speech/wave_player.h"

namespace tessaron {
namespace {

// 32 samples of low noise above the silence line, then silence: about half the height and
// half the length of the widgets' click.
constexpr size_t kClickSamples = 256;
constexpr size_t kNoiseSamples = 32;

}  // namespace

const std::vector<uint8_t>& WorkingClickSamples() {
  static const std::vector<uint8_t> samples = [] {
    std::vector<uint8_t> s(kClickSamples, 128);
    std::minstd_rand random(2980);
    std::uniform_int_distribution<int> noise(129, 156);
    for (size_t i = 0; i < kNoiseSamples; ++i) s[i] = static_cast<uint8_t>(noise(random));
    return s;
  }();
  return samples;
}

void PlayWorkingClick() {
  const std::vector<uint8_t>& samples = WorkingClickSamples();
  std::vector<uint8_t> image(kWaveHeaderSize + samples.size());
  MakeWaveHeader(image.data(), static_cast<uint32_t>(samples.size()), kSoundRate, 8, 1);
  std::copy(samples.begin(), samples.end(), image.begin() + kWaveHeaderSize);
  // Pitch-period compression is for speech; a click goes out as it is.
  const bool compress = WaveCompress();
  SetWaveCompress(false);
  PlayWaveBuffer(image.data(), image.size());
  SetWaveCompress(compress);
}

}  // namespace tessaron
