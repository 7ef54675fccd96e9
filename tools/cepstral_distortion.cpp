/*
 * Compares two frame sequences: FrameDistortion scores one frame pair in dB, and WarpedDistortion
 * fills a row-major dynamic time warping table of least path cost and pair count, returning the
 * last cell's cost over its count.
 */
#include "tools/cepstral_distortion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessaron {

double FrameDistortion(const Cepstrum& a, const Cepstrum& b) {
  double sum = 0;
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 1; i < n; ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  // 10/ln10 is about 4.343; one coefficient differing by 1 gives 4.343 · √2, about 6.14 dB.
  return 10.0 / std::log(10.0) * std::sqrt(2.0 * sum);
}

double WarpedDistortion(const std::vector<Cepstrum>& a, const std::vector<Cepstrum>& b) {
  const size_t rows = a.size(), cols = b.size();
  if (rows == 0 || cols == 0) return 0;
  // cost[i][j]: least total distortion of a path from (0,0) to (i,j); steps[i][j]: the
  // number of pairs on it, for the average. Ties go to the shorter path.
  const double kNone = std::numeric_limits<double>::infinity();
  std::vector<double> cost(rows * cols, kNone);
  std::vector<int> steps(rows * cols, 0);
  for (size_t i = 0; i < rows; ++i) {
    for (size_t j = 0; j < cols; ++j) {
      const double d = FrameDistortion(a[i], b[j]);
      size_t at = i * cols + j;
      if (i == 0 && j == 0) {
        cost[at] = d;
        steps[at] = 1;
        continue;
      }
      double best = kNone;
      int best_steps = 0;
      auto consider = [&](size_t from) {
        if (cost[from] < best || (cost[from] == best && steps[from] < best_steps)) {
          best = cost[from];
          best_steps = steps[from];
        }
      };
      // Row-major order fills every predecessor first, and each cell past (0,0) has at least one,
      // so best is finite.
      if (i > 0 && j > 0) consider(at - cols - 1);
      if (i > 0) consider(at - cols);
      if (j > 0) consider(at - 1);
      cost[at] = best + d;
      steps[at] = best_steps + 1;
    }
  }
  // Example: one frame each gives cost d and one step, so the result is d.
  return cost.back() / steps.back();
}

}  // namespace tessaron
