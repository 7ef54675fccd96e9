// The measures voice-eval reports, on signals whose answer is known.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/cepstral_distortion.h"
#include "tools/clicks.h"
#include "tools/mel_cepstrum.h"
#include "tools/resample.h"
#include "tools/spoken_length.h"

namespace tessaron {
namespace {

constexpr double kMeasurePi = 3.14159265358979323846;
constexpr int kMeasureRate = 16000;

// A vowel-like sound: harmonics of `f0` shaped by two resonances, `seconds` long.
std::vector<float> Vowel(double f0, double formant1, double formant2, double seconds) {
  std::vector<float> s(static_cast<size_t>(seconds * kMeasureRate));
  for (double h = f0; h < 5000; h += f0) {
    const double gain = 1.0 / (1.0 + std::pow((h - formant1) / 150.0, 2)) +
                        0.5 / (1.0 + std::pow((h - formant2) / 200.0, 2));
    for (size_t i = 0; i < s.size(); ++i) {
      s[i] += static_cast<float>(0.1 * gain * std::sin(2 * kMeasurePi * h * i / kMeasureRate));
    }
  }
  return s;
}

std::vector<float> Sine(double hz, double amplitude, size_t count) {
  std::vector<float> s(count);
  for (size_t i = 0; i < count; ++i) {
    s[i] = static_cast<float>(amplitude * std::sin(2 * kMeasurePi * hz * i / kMeasureRate));
  }
  return s;
}

std::vector<float> Concat(const std::vector<float>& a, const std::vector<float>& b) {
  std::vector<float> s = a;
  s.insert(s.end(), b.begin(), b.end());
  return s;
}

double Distortion(const std::vector<float>& a, const std::vector<float>& b) {
  MelSettings settings;
  return WarpedDistortion(MelCepstra(a, settings), MelCepstra(b, settings));
}

TEST(MelCepstrumTest, GivesOneFramePerStepAndIgnoresTheLevel) {
  MelSettings settings;
  const std::vector<float> a = Vowel(120, 700, 1200, 0.5);
  std::vector<float> louder = a;
  for (float& s : louder) s *= 4;
  const auto ca = MelCepstra(a, settings);
  const auto cl = MelCepstra(louder, settings);
  // 8000 samples, 400-sample frames every 160: (8000 - 400) / 160 + 1.
  ASSERT_EQ(ca.size(), 48u);
  ASSERT_EQ(ca[0].size(), 13u);
  // Four times the amplitude is ln 4 more in c0 and nothing else.
  EXPECT_NEAR(cl[10][0] - ca[10][0], std::log(4.0), 1e-9);
  EXPECT_NEAR(FrameDistortion(ca[10], cl[10]), 0.0, 1e-9);
}

TEST(CepstralDistortionTest, SameIsZeroOtherVowelIsFarAndWarpingFollowsSpeed) {
  const std::vector<float> a = Vowel(120, 700, 1200, 0.4);
  const std::vector<float> e = Vowel(120, 400, 2200, 0.4);
  EXPECT_DOUBLE_EQ(Distortion(a, a), 0.0);
  const double other = Distortion(a, e);
  EXPECT_GT(other, 3.0);
  // The same two vowels, the first held twice as long: the warp pairs like with like, so
  // the distortion stays near zero although the frames no longer line up one to one.
  const std::vector<float> slow_first = Concat(Concat(a, a), e);
  const std::vector<float> once = Concat(a, e);
  EXPECT_LT(Distortion(slow_first, once), 0.25 * other);
}

TEST(CepstralDistortionTest, FrameDistortionIsTheStandardFormula) {
  // One coefficient apart by 0.1 (c0 is ignored): 10/ln10 · √(2 · 0.01).
  const Cepstrum a = {5.0, 1.0, 0.0};
  const Cepstrum b = {-3.0, 1.1, 0.0};
  EXPECT_NEAR(FrameDistortion(a, b), 10.0 / std::log(10.0) * std::sqrt(0.02), 1e-12);
  EXPECT_DOUBLE_EQ(WarpedDistortion({}, {a}), 0.0);
}

TEST(ClicksTest, CountsStepsTheSlopeDoesNotExplain) {
  const size_t n = kMeasureRate;  // one second
  static const struct {
    const char* name;
    std::vector<size_t> steps;  // where the waveform jumps by 0.4
    size_t clicks;
  } kCases[] = {
      {"clean sine", {}, 0},
      {"one step", {5000}, 1},
      {"two steps apart", {3000, 11000}, 2},
      {"two steps within 5 ms count once", {6000, 6030}, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<float> s = Sine(220, 0.5, n);
    for (size_t at : c.steps) {
      for (size_t i = at; i < n; ++i) s[i] += 0.4f;
    }
    std::vector<size_t> found = FindClicks(s, kMeasureRate);
    ASSERT_EQ(found.size(), c.clicks);
    if (!found.empty()) {
      EXPECT_EQ(found[0], c.steps[0]);
    }
  }
}

TEST(ClicksTest, ASmoothSoundStartingAtItsPeakClicks) {
  const std::vector<float> silence(1000, 0.0f);
  std::vector<float> cosine(kMeasureRate / 2);
  for (size_t i = 0; i < cosine.size(); ++i) {
    cosine[i] = static_cast<float>(0.5 * std::cos(2 * kMeasurePi * 200 * i / kMeasureRate));
  }
  EXPECT_EQ(FindClicks(Concat(silence, cosine), kMeasureRate), std::vector<size_t>{1000});
  // The same tone starting at zero crossing is smooth.
  EXPECT_TRUE(FindClicks(Concat(silence, Sine(200, 0.5, kMeasureRate / 2)), kMeasureRate).empty());
}

TEST(ClicksTest, NoiseAndHighTonesAreNotClicks) {
  // A fricative-like noise: large steps everywhere, but none beyond its neighbours'.
  std::vector<float> noise(kMeasureRate);
  uint32_t state = 12345;
  for (float& s : noise) {
    state = state * 1664525u + 1013904223u;
    s = static_cast<float>((state >> 8) / double(1 << 24) - 0.5);
  }
  EXPECT_TRUE(FindClicks(noise, kMeasureRate).empty());
  // A stop's burst: noise straight out of silence is explained by the noise after it.
  const std::vector<float> closure(kMeasureRate / 10, 0.0f);
  EXPECT_TRUE(FindClicks(Concat(closure, noise), kMeasureRate).empty());
  EXPECT_TRUE(FindClicks(Sine(3000, 0.8, kMeasureRate), kMeasureRate).empty());
  EXPECT_TRUE(FindClicks(Vowel(210, 500, 1800, 1.0), kMeasureRate).empty());
}

TEST(SpokenSecondsTest, MeasuresTheSoundWithoutTheSilenceAndFollowsAStretch) {
  const std::vector<float> silence(kMeasureRate / 4, 0.0f);
  const std::vector<float> word = Concat(Concat(silence, Vowel(150, 600, 1500, 0.6)), silence);
  EXPECT_NEAR(SpokenSeconds(word, kMeasureRate), 0.6, 0.02);
  // The same samples played 1.5 times slower: resampled to 1.5 times as many samples.
  std::vector<int16_t> pcm(word.size());
  for (size_t i = 0; i < word.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(word[i] * 20000));
  const std::vector<int16_t> stretched16 = Resample(pcm, 16000, 24000);
  std::vector<float> stretched(stretched16.begin(), stretched16.end());
  EXPECT_NEAR(DurationRatio(stretched, kMeasureRate, word, kMeasureRate), 1.5, 0.05);
  // At its own rate the stretched copy is the same length again.
  EXPECT_NEAR(DurationRatio(stretched, 24000, word, kMeasureRate), 1.0, 0.05);
}

}  // namespace
}  // namespace tessaron
