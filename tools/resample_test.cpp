/*
 * Checks Resample against sines computed directly. A 440 Hz tone converted between three rate
 * pairs must match the same tone sampled at the new rate. A 10 kHz tone brought down to 16 000 Hz
 * must mostly vanish. Equal rates must copy the input, and a zero rate or empty input must give
 * nothing.
 */
#include "tools/resample.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tessaron {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Rounds amplitude·sin(2π·hz·i/rate) to the nearest integer; amplitudes up to 32 767 stay inside
// int16_t.
std::vector<int16_t> Sine(double hz, int rate, size_t count, double amplitude) {
  std::vector<int16_t> s(count);
  for (size_t i = 0; i < count; ++i) {
    s[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * kPi * hz * i / rate)));
  }
  return s;
}

// Root mean square over the half-open range [from, to); `to` must exceed `from` or the division is
// by zero.
double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return std::sqrt(sum / double(to - from));
}

TEST(ResampleTest, KeepsATonesPitchAndLoudness) {
  static const struct { int from, to; } kRates[] = {{22050, 16000}, {16000, 22050}, {44100, 16000}};
  for (const auto& r : kRates) {
    SCOPED_TRACE(std::to_string(r.from) + " to " + std::to_string(r.to));
    // One second of input at the source rate, so a correct output holds exactly r.to samples.
    std::vector<int16_t> in = Sine(440, r.from, static_cast<size_t>(r.from), 10000);
    std::vector<int16_t> out = Resample(in, r.from, r.to);
    ASSERT_EQ(out.size(), static_cast<size_t>(r.to));
    // Away from the ends, the output is the same sine sampled at the new rate.
    std::vector<int16_t> expected = Sine(440, r.to, out.size(), 10000);
    double worst = 0;
    // Skips 100 samples at each end, where the output is not compared.
    for (size_t i = 100; i + 100 < out.size(); ++i) {
      worst = std::max(worst, std::abs(double(out[i]) - expected[i]));
    }
    // 200 is 2% of the 10 000 amplitude.
    EXPECT_LT(worst, 200);
  }
}

TEST(ResampleTest, RemovesWhatTheLowerRateCannotCarry) {
  // 10 kHz is above 16 000 Hz's 8 kHz limit: it must not fold back as a 6 kHz whistle.
  std::vector<int16_t> out = Resample(Sine(10000, 22050, 22050, 10000), 22050, 16000);
  // An unfiltered 10 000-amplitude sine has an RMS near 7 071, so under 300 means at least about
  // 27 dB of attenuation.
  EXPECT_LT(Rms(out, 100, out.size() - 100), 300);
}

TEST(ResampleTest, SameRateIsACopyAndBadRatesGiveNothing) {
  std::vector<int16_t> in = {1, -2, 3};
  EXPECT_EQ(Resample(in, 16000, 16000), in);
  EXPECT_TRUE(Resample(in, 0, 16000).empty());
  EXPECT_TRUE(Resample({}, 22050, 16000).empty());
}

}  // namespace
}  // namespace tessaron
