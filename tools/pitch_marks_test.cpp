#include "tools/pitch_marks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tessaron {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A voiced sound: decaying rings starting every `period` samples, the first at `phase`.
std::vector<int16_t> Pulses(double period, double phase, size_t count) {
  std::vector<int16_t> s(count);
  for (double start = phase; start < count; start += period) {
    for (size_t i = static_cast<size_t>(std::ceil(start)); i < count && i < start + period; ++i) {
      double t = i - start;
      s[i] = static_cast<int16_t>(s[i] + 12000 * std::exp(-t / 25) * std::cos(2 * kPi * t / 18));
    }
  }
  return s;
}

TEST(PitchMarksTest, FindsThePeriodWithAFraction) {
  for (double period : {80.0, 133.3, 151.7, 200.0}) {
    EXPECT_NEAR(EstimatePeriod(Pulses(period, 10, 4000), 40, 266), period, 0.5) << period;
  }
  EXPECT_EQ(EstimatePeriod(std::vector<int16_t>(4000, 0), 40, 266), 0);
  EXPECT_EQ(EstimatePeriod(Pulses(100, 0, 300), 40, 266), 0);  // too short
}

TEST(PitchMarksTest, MarksSitOnTheSamePointOfEveryCycle) {
  const double period = 133.3;
  std::vector<int16_t> s = Pulses(period, 37.2, 3000);
  // Silence after the sound: marks go on at the period there.
  s.resize(4000, 0);
  std::vector<uint32_t> marks = PlacePitchMarks(s, period);
  ASSERT_GT(marks.size(), 25u);
  EXPECT_TRUE(std::is_sorted(marks.begin(), marks.end()));
  EXPECT_LT(marks.back(), 4000u);
  EXPECT_LT(marks.front(), period);
  for (size_t k = 1; k < marks.size(); ++k) {
    EXPECT_NEAR(marks[k] - marks[k - 1], period, 0.16 * period) << k;
  }
  // In the sound, each mark is on the peak that starts its cycle.
  for (uint32_t m : marks) {
    if (m >= 2900) break;
    double cycles = (m - 37.2) / period;
    EXPECT_NEAR(cycles, std::round(cycles), 2.0 / period) << m;
  }
  EXPECT_TRUE(PlacePitchMarks({}, period).empty());
}

}  // namespace
}  // namespace tessaron
