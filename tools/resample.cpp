#include "tools/resample.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tessaron {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kHalfTaps = 16;  // input samples on each side of an output sample

}  // namespace

std::vector<int16_t> Resample(const std::vector<int16_t>& in, int from, int to) {
  if (from <= 0 || to <= 0) return {};
  if (from == to) return in;
  // Output sample n lies at input position n × from / to; with the ratio in lowest terms
  // only `up` different fractional positions occur, so each gets its filter computed once.
  const int g = std::gcd(from, to);
  const int64_t up = to / g, down = from / g;
  const double cutoff = 0.95 * std::min(1.0, static_cast<double>(to) / from);  // of input Nyquist
  const int half = static_cast<int>(std::ceil(kHalfTaps / std::min(1.0, double(to) / from)));
  std::vector<std::vector<double>> phases(static_cast<size_t>(up));
  for (int64_t p = 0; p < up; ++p) {
    const double frac = static_cast<double>(p) / static_cast<double>(up);
    std::vector<double>& taps = phases[static_cast<size_t>(p)];
    taps.resize(2 * half);
    double sum = 0;
    for (int k = 0; k < 2 * half; ++k) {
      double x = (k - half + 1) - frac;  // input sample k - half + 1 relative to the position
      double sinc = x == 0 ? cutoff : std::sin(kPi * cutoff * x) / (kPi * x);
      double window = 0.5 + 0.5 * std::cos(kPi * x / half);  // Hann over the taps
      taps[k] = sinc * window;
      sum += taps[k];
    }
    for (double& t : taps) t /= sum;
  }
  const int64_t size = static_cast<int64_t>(in.size());
  const int64_t out_size = size * up / down;
  std::vector<int16_t> out(static_cast<size_t>(out_size));
  for (int64_t n = 0; n < out_size; ++n) {
    const int64_t base = n * down / up;
    const std::vector<double>& taps = phases[static_cast<size_t>(n * down % up)];
    double acc = 0;
    for (int k = 0; k < 2 * half; ++k) {
      int64_t at = base + k - half + 1;
      if (at >= 0 && at < size) acc += taps[k] * in[static_cast<size_t>(at)];
    }
    out[static_cast<size_t>(n)] =
        static_cast<int16_t>(std::clamp(std::lround(acc), -32768L, 32767L));
  }
  return out;
}

}  // namespace tessaron
