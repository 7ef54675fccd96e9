#include "speech/compress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tessaron {
namespace {

std::vector<uint8_t> Silence(size_t n) { return std::vector<uint8_t>(n, 128); }

// A pulse every `period` samples from `first` on, over a softer tone between pulses.
std::vector<uint8_t> PulseTrain(size_t n, size_t period, size_t first) {
  std::vector<uint8_t> out(n);
  for (size_t i = 0; i < n; ++i) {
    const double phase = 2 * M_PI * static_cast<double>(i % period) / static_cast<double>(period);
    out[i] = static_cast<uint8_t>(128 + 40 * std::sin(phase));
    if (i >= first && (i - first) % period == 0) out[i] = 250;
  }
  return out;
}

std::vector<size_t> Peaks(const std::vector<uint8_t>& v, size_t n) {
  std::vector<size_t> at;
  for (size_t i = 0; i < n; ++i) {
    if (v[i] == 250) at.push_back(i);
  }
  return at;
}

TEST(CompressTest, SixteenBitIsReducedToEightBitEvenWhenShort) {
  std::vector<uint8_t> block;
  for (int16_t s : {int16_t{0}, int16_t{32767}, int16_t{-32768}, int16_t{-1}, int16_t{256}}) {
    block.push_back(static_cast<uint8_t>(s & 0xFF));
    block.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
  }
  block.push_back(0x55);  // an odd byte is dropped
  ASSERT_EQ(CompressPitchPeriods(block.data(), block.size(), 16, 11025), 5u);
  EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 5),
            (std::vector<uint8_t>{128, 255, 0, 127, 129}));
}

TEST(CompressTest, BlocksUnderAThousandSamplesStayAsTheyAre) {
  std::vector<uint8_t> block = PulseTrain(999, 100, 250);
  const std::vector<uint8_t> before = block;
  EXPECT_EQ(CompressPitchPeriods(block.data(), block.size(), 8, 11025), 999u);
  EXPECT_EQ(block, before);
}

// Worked by hand: peaks at 250, 350 and 450 in silence. The first peak is found in
// 200..330; the period from 250 to 349 is dropped and 350..450 moved to 250; after that the
// searches find only silence and take the first position of each window.
TEST(CompressTest, DropsEveryOtherPeriodAsWorkedByHand) {
  std::vector<uint8_t> block = Silence(1000);
  block[250] = block[350] = block[450] = 200;
  std::vector<uint8_t> expected = block;
  std::copy(block.begin() + 350, block.begin() + 451, expected.begin() + 250);  // w 250 -> 351
  std::copy(expected.begin() + 530, expected.begin() + 611, expected.begin() + 351);  // -> 432
  std::copy(expected.begin() + 690, expected.begin() + 771, expected.begin() + 432);  // -> 513
  ASSERT_EQ(CompressPitchPeriods(block.data(), block.size(), 8, 11025), 513u);
  EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 513),
            std::vector<uint8_t>(expected.begin(), expected.begin() + 513));
}

// The tail runs on while the byte about to be overwritten is loud, copying from p.
TEST(CompressTest, TailRunsOnToAQuietByte) {
  std::vector<uint8_t> block = Silence(1000);
  block[250] = block[350] = block[450] = 200;
  block[513] = block[514] = block[515] = 0;
  // The last kept period ends on 770 (the loudest of its window, so still the peak).
  block[770] = 200;
  block[771] = 150;
  block[772] = 140;
  ASSERT_EQ(CompressPitchPeriods(block.data(), block.size(), 8, 11025), 516u);
  EXPECT_EQ(block[512], 200);
  EXPECT_EQ(block[513], 200);  // the tail starts again at the last peak
  EXPECT_EQ(block[514], 150);
  EXPECT_EQ(block[515], 140);
}

TEST(CompressTest, PeriodicSignalKeepsItsPeriodAtHalfTheLength) {
  const struct {
    uint32_t rate;
    size_t period;
    size_t first;
  } kCases[] = {{11025, 100, 260}, {16537, 400, 1000}, {22050, 450, 1200}};
  for (const auto& c : kCases) {
    std::vector<uint8_t> block = PulseTrain(40000, c.period, c.first);
    const size_t n = CompressPitchPeriods(block.data(), block.size(), 8, c.rate);
    EXPECT_GT(n, 40000 * 45 / 100) << c.rate;
    EXPECT_LT(n, 40000 * 55 / 100) << c.rate;
    const std::vector<size_t> peaks = Peaks(block, n);
    ASSERT_GT(peaks.size(), 10u);
    // Each kept period is whole: consecutive pulses keep their distance (one sample more
    // where two kept periods meet, as each kept stretch includes both its pulses).
    for (size_t i = 1; i + 1 < peaks.size(); ++i) {
      const size_t gap = peaks[i] - peaks[i - 1];
      EXPECT_TRUE(gap == c.period || gap == 1 || gap == c.period + 1)
          << c.rate << " gap " << gap << " at " << peaks[i];
    }
  }
}

TEST(CompressTest, ShortBlocksAtOtherRatesStayInsideTheBlock) {
  for (size_t n = 1000; n <= 1400; n += 7) {
    std::vector<uint8_t> block = PulseTrain(n, 400, 900);
    EXPECT_LE(CompressPitchPeriods(block.data(), n, 8, 16537), n);
  }
}

}  // namespace
}  // namespace tessaron
