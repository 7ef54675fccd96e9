#include "tools/clicks.h"

#include <algorithm>
#include <cmath>

namespace tessaron {
namespace {

// A jump must stand this many times above the typical (mean absolute) step around it. Speech
// noise (a fricative) is near Gaussian: its departures pass 10 mean steps about once in a
// million samples. The mean, not the root mean square, so that one click does not hide
// another close by.
constexpr double kClickRatio = 10.0;

// How far step i departs from the mean of its two neighbours: the part of it the slope does
// not explain.
double StepDeparture(const std::vector<double>& step, size_t i) {
  return std::fabs(step[i] - 0.5 * (step[i - 1] + step[i + 1]));
}

}  // namespace

std::vector<size_t> FindClicks(const std::vector<float>& samples, int rate) {
  const size_t n = samples.size();
  std::vector<size_t> clicks;
  if (n < 4 || rate <= 0) return clicks;
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  const double floor = 0.02 * peak;
  // step[i] = samples[i+1] - samples[i]; the running sum of its magnitude gives the local
  // scale.
  std::vector<double> step(n - 1);
  for (size_t i = 0; i + 1 < n; ++i) step[i] = double(samples[i + 1]) - samples[i];
  std::vector<double> sums(step.size() + 1, 0.0);
  for (size_t i = 0; i < step.size(); ++i) sums[i + 1] = sums[i] + std::fabs(step[i]);
  auto magnitude = [&](size_t from, size_t to) { return sums[to] - sums[from]; };

  const size_t half = std::max<size_t>(4, static_cast<size_t>(rate) * 25 / 10000);  // 2.5 ms
  const size_t guard = 2;  // steps next to the jump share it; they are not its context
  size_t quiet_until = 0;
  for (size_t i = 1; i + 1 < step.size(); ++i) {
    if (i < quiet_until) continue;
    const double departure = StepDeparture(step, i);
    if (departure <= floor) continue;
    const size_t lo = i > half ? i - half : 0;
    const size_t hi = std::min(step.size(), i + half + 1);
    const size_t inner_lo = i > guard ? i - guard : 0;
    const size_t inner_hi = std::min(step.size(), i + guard + 1);
    if (inner_lo <= lo || hi <= inner_hi) continue;
    // The busier side sets the scale: a stop's burst after its closure, or a noise cut off
    // into silence, is explained by the sound on one side of it.
    const double typical = std::max(magnitude(lo, inner_lo) / double(inner_lo - lo),
                                    magnitude(inner_hi, hi) / double(hi - inner_hi));
    if (departure > kClickRatio * typical) {
      // The steps beside a jump depart by half as much; report the jump itself.
      size_t jump = i;
      for (size_t j = i + 1; j <= i + guard && j + 1 < step.size(); ++j) {
        if (StepDeparture(step, j) > StepDeparture(step, jump)) jump = j;
      }
      clicks.push_back(jump + 1);
      quiet_until = jump + 2 * half;
    }
  }
  return clicks;
}

}  // namespace tessaron
