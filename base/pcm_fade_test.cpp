#include "base/pcm_fade.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace tessaron {
namespace {

TEST(FadeOutEndTest, LeadsTheTailToSilence) {
  std::vector<uint8_t> samples(40, 228);  // 100 above silence
  FadeOutEnd(samples.data(), samples.size(), 4);
  // Untouched before the fade; then 4/5, 3/5, 2/5 and 1/5 of the distance.
  EXPECT_EQ(samples[35], 228);
  EXPECT_EQ(std::vector<uint8_t>(samples.end() - 4, samples.end()),
            (std::vector<uint8_t>{208, 188, 168, 148}));

  std::vector<uint8_t> below(3, 28);  // 100 below; shorter than the fade
  FadeOutEnd(below.data(), below.size(), 4);
  EXPECT_EQ(below, (std::vector<uint8_t>{53, 78, 103}));

  std::vector<uint8_t> quiet(20, 128);
  FadeOutEnd(quiet.data(), quiet.size());
  EXPECT_EQ(quiet, std::vector<uint8_t>(20, 128));
  FadeOutEnd(nullptr, 0);  // nothing to fade
}

TEST(FadeOutEndTest, NoStepIsLargerThanTheWaveAndTheLine) {
  // Full-scale extremes: the largest jump a fade of 16 allows is 128 / 17 plus the wave's.
  for (uint8_t level : {0, 1, 127, 129, 255}) {
    std::vector<uint8_t> samples(100, level);
    FadeOutEnd(samples.data(), samples.size());
    int largest = std::abs(samples.back() - 128);
    for (size_t i = 1; i < samples.size(); ++i) {
      largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    }
    EXPECT_LE(largest, 8) << int{level};
  }
}

}  // namespace
}  // namespace tessaron
