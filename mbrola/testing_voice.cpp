/*
 * Builds, in memory, a diphone database in which every unit is a 100 Hz train of decaying pulses
 * split at a boundary, with a pitch mark on each pulse and silence on a pause's side. It also
 * gives tests an autocorrelation pitch estimate and an all-zero check, both assuming 16 000 Hz
 * samples.
 */
#include "mbrola/testing_voice.h"

#include <algorithm>
#include <cmath>

namespace tessaron::mbrola {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Recorded samples kept before and after each unit's cut: two test periods on each side.
constexpr uint32_t kMargin = 320;

// One pulse: a decaying 800 Hz ring, like a formant excited once per period.
double Pulse(uint32_t since) {
  const double t = since;
  // The ring falls to 1/e of 9000 by t = 30, so most of each 160-sample period is near zero.
  return 9000 * std::exp(-t / 30) * std::cos(2 * kPi * t / 20);
}

}  // namespace

Database MakeTestDatabase(const std::vector<std::string>& phonemes,
                          const std::vector<std::pair<std::string, std::string>>& missing) {
  Database db;
  db.sample_rate = 16000;
  db.pitch_hz = kTestPitchHz;
  db.phonemes = phonemes;
  const uint32_t period = static_cast<uint32_t>(db.sample_rate / kTestPitchHz);
  for (size_t a = 0; a < phonemes.size(); ++a) {
    for (size_t b = 0; b < phonemes.size(); ++b) {
      if (std::find(missing.begin(), missing.end(), std::make_pair(phonemes[a], phonemes[b])) !=
          missing.end()) {
        continue;
      }
      Unit u;
      u.first = static_cast<uint16_t>(a);
      u.second = static_cast<uint16_t>(b);
      u.cut_begin = kMargin;
      // The cut spans samples 320 to 1920, with the boundary at 1120, in a unit of 2240 samples.
      u.boundary = kMargin + kTestHalf;
      u.cut_end = kMargin + 2 * kTestHalf;
      u.samples.resize(2 * (kMargin + kTestHalf));
      for (uint32_t n = 0; n < u.samples.size(); ++n) {
        // The side of the boundary decides which phoneme sounds, so unit (_, a) is silent up to
        // 1120.
        bool pause = phonemes[n < u.boundary ? a : b] == "_";
        // Since is 0 at n = 80, 240, 400 and so on; marks are placed there even in silent halves.
        uint32_t since = (n + period - period / 2) % period;
        u.samples[n] = pause ? 0 : static_cast<int16_t>(std::lround(Pulse(since)));
        if (since == 0) u.marks.push_back(n);
      }
      db.units.push_back(std::move(u));
    }
  }
  return db;
}

double MeasurePitch(const int16_t* samples, size_t count) {
  const int min_lag = 16000 / 1100, max_lag = 16000 / 35;
  // Needs two longest periods, 914 samples; shorter input gives 0.
  if (count < static_cast<size_t>(2 * max_lag)) return 0;
  auto r = [&](int lag) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = 0; i + static_cast<size_t>(lag) < count; ++i) {
      double x = samples[i], y = samples[i + static_cast<size_t>(lag)];
      xy += x * y;
      xx += x * x;
      yy += y * y;
    }
    return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
  };
  std::vector<double> c(static_cast<size_t>(max_lag) + 2);
  // Also fills one lag beyond each end of the range, for the neighbour reads below.
  for (int lag = min_lag - 1; lag <= max_lag + 1; ++lag) c[static_cast<size_t>(lag)] = r(lag);
  // The first lag whose correlation comes near the best: the period, not a multiple of it.
  double best = *std::max_element(c.begin() + min_lag, c.begin() + max_lag + 1);
  if (best <= 0) return 0;
  int lag = min_lag;
  while (lag < max_lag && !(c[lag] >= 0.9 * best && c[lag] >= c[lag - 1] && c[lag] >= c[lag + 1])) {
    ++lag;
  }
  double a = c[lag - 1], b = c[lag], d = c[lag + 1];
  double denominator = a - 2 * b + d;
  // Fits a parabola to place the peak between lags: a = 0.8, b = 1, d = 0.9 gives 0.5 × -0.1 /
  // -0.3 ≈ 0.17.
  double shift = denominator != 0 ? std::clamp(0.5 * (a - d) / denominator, -0.5, 0.5) : 0;
  return 16000 / (lag + shift);
}

bool Silent(const int16_t* samples, size_t count) {
  return std::all_of(samples, samples + count, [](int16_t s) { return s == 0; });
}

}  // namespace tessaron::mbrola
