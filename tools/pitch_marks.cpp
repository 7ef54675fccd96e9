#include "tools/pitch_marks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tessaron {
namespace {

// A peak quieter than this (of 32 767) is noise or silence, and the mark keeps its place.
constexpr int kPeakFloor = 800;
// How far, as a part of the period, a mark may move to reach its peak.
constexpr double kReach = 0.15;

double Correlation(const std::vector<int16_t>& s, int lag) {
  double xy = 0, xx = 0, yy = 0;
  for (size_t i = 0; i + static_cast<size_t>(lag) < s.size(); ++i) {
    double x = s[i], y = s[i + static_cast<size_t>(lag)];
    xy += x * y;
    xx += x * x;
    yy += y * y;
  }
  return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
}

}  // namespace

double EstimatePeriod(const std::vector<int16_t>& samples, int min_period, int max_period) {
  if (min_period < 2 || max_period <= min_period ||
      samples.size() < static_cast<size_t>(2 * max_period)) {
    return 0;
  }
  std::vector<double> r(static_cast<size_t>(max_period) + 2, 0.0);
  for (int lag = min_period - 1; lag <= max_period + 1; ++lag) r[lag] = Correlation(samples, lag);
  int best = min_period;
  for (int lag = min_period; lag <= max_period; ++lag) {
    if (r[lag] > r[best]) best = lag;
  }
  if (r[best] <= 0) return 0;
  // The top of the parabola through the best lag and its neighbours.
  double a = r[best - 1], b = r[best], c = r[best + 1];
  double denominator = a - 2 * b + c;
  double shift = denominator != 0 ? 0.5 * (a - c) / denominator : 0;
  return best + std::clamp(shift, -0.5, 0.5);
}

std::vector<uint32_t> PlacePitchMarks(const std::vector<int16_t>& samples, double period) {
  const long size = static_cast<long>(samples.size());
  if (size == 0 || period < 2) return {};
  const long reach = std::max(1L, std::lround(period * kReach));
  // The loudest sample sets which side of the wave the peaks are on.
  long loudest = 0;
  for (long i = 0; i < size; ++i) {
    if (std::abs(samples[i]) > std::abs(samples[loudest])) loudest = i;
  }
  const int sign = samples[loudest] < 0 ? -1 : 1;
  auto snap = [&](double expected) -> double {
    long center = std::lround(expected);
    long best = -1;
    for (long i = std::max(0L, center - reach); i <= std::min(size - 1, center + reach); ++i) {
      if (best < 0 || sign * samples[i] > sign * samples[best]) best = i;
    }
    return best >= 0 && sign * samples[best] >= kPeakFloor ? static_cast<double>(best) : expected;
  };
  std::vector<double> marks = {static_cast<double>(loudest)};
  for (double at = loudest + period; at < size; at += period) {
    at = snap(at);
    marks.push_back(at);
  }
  for (double at = loudest - period; at >= 0; at -= period) {
    at = snap(at);
    marks.push_back(at);
  }
  std::vector<uint32_t> out;
  for (double m : marks) {
    long r = std::lround(m);
    if (r >= 0 && r < size) out.push_back(static_cast<uint32_t>(r));
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace tessaron
