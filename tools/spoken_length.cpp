/*
 * Measures how long a recording speaks. It cuts the recording into 10 ms frames, takes each
 * frame's mean power, and spans from the first to the last frame within 40 dB of the loudest;
 * DurationRatio divides two such lengths.
 */
#include "tools/spoken_length.h"

#include <algorithm>

namespace tessaron {

double SpokenSeconds(const std::vector<float>& samples, int rate) {
  if (rate <= 0) return 0;
  // For example, 22050 Hz gives 220-sample frames; the floor of 1 keeps tiny rates from looping
  // forever.
  const size_t frame = std::max<size_t>(1, static_cast<size_t>(rate) / 100);
  std::vector<double> level;
  double loudest = 0;
  // A trailing partial frame is not measured.
  for (size_t start = 0; start + frame <= samples.size(); start += frame) {
    double sum = 0;
    for (size_t i = start; i < start + frame; ++i) sum += double(samples[i]) * samples[i];
    level.push_back(sum / double(frame));
    loudest = std::max(loudest, level.back());
  }
  if (loudest <= 0) return 0;
  // Power, not amplitude, so a ratio of 1e-4 is 40 dB.
  const double threshold = loudest * 1e-4;  // 40 dB down
  size_t first = level.size(), last = 0;
  for (size_t f = 0; f < level.size(); ++f) {
    if (level[f] >= threshold) {
      first = std::min(first, f);
      last = f;
    }
  }
  // For example, frames 3 to 7 at 16 000 Hz (160-sample frames) give 5·160/16000 = 0.05 s.
  return double(last + 1 - first) * double(frame) / rate;
}

double DurationRatio(const std::vector<float>& a, int rate_a, const std::vector<float>& b,
                     int rate_b) {
  const double denominator = SpokenSeconds(b, rate_b);
  return denominator > 0 ? SpokenSeconds(a, rate_a) / denominator : 0;
}

}  // namespace tessaron
