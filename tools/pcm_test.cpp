/*
 * Checks the sample processing with synthetic inputs. Sines test the rate halving and the tones,
 * hand-placed spikes test finding and cutting sound, and fixed values are traced through the 8-bit
 * conversion and the wave header. Strength measures one frequency with a Goertzel filter, and Peak
 * finds the largest magnitude in a range.
 */
#include "tools/pcm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tessaron {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<int16_t> Sine(double hz, int rate, size_t count, double amplitude) {
  std::vector<int16_t> s(count);
  for (size_t i = 0; i < count; ++i) {
    s[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * kPi * hz * i / rate)));
  }
  return s;
}

// Strength of one frequency in 8-bit or 16-bit samples (Goertzel), per sample.
template <typename T>
double Strength(const std::vector<T>& s, double hz, int rate, double center) {
  double coeff = 2 * std::cos(2 * kPi * hz / rate), q1 = 0, q2 = 0;
  for (T v : s) {
    // center removes the DC level first (128 for unsigned bytes), so the silence offset does not
    // read as signal.
    double q0 = coeff * q1 - q2 + (v - center);
    q2 = q1;
    q1 = q0;
  }
  // Dividing by the sample count makes a sine of amplitude A at that frequency read about A/2.
  // Each 50-amplitude DTMF sine therefore gives near 25, against the threshold of 20.
  return std::sqrt(q1 * q1 + q2 * q2 - coeff * q1 * q2) / s.size();
}

double Peak(const std::vector<int16_t>& s, size_t from, size_t to) {
  double peak = 0;
  for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<double>(s[i])));
  return peak;
}

TEST(HalveRateTest, KeepsSpeechAndRemovesWhatWouldFoldBack) {
  std::vector<int16_t> low = HalveRate(Sine(1000, 22050, 4410, 10000));
  ASSERT_EQ(low.size(), 2205u);
  // Outputs 100 to 2100 avoid both edges, where filter taps fall outside the input and the level
  // sags.
  EXPECT_NEAR(Peak(low, 100, 2100), 10000, 300);
  // 8 kHz cannot be carried at 11 025 Hz; unfiltered it would come back as 3 kHz.
  std::vector<int16_t> high = HalveRate(Sine(8000, 22050, 4410, 10000));
  EXPECT_LT(Peak(high, 100, 2100), 100);
}

TEST(FindSoundTest, CutsQuietEndsAndKeepsTheAsked) {
  std::vector<int16_t> s(100, 0);
  s[30] = -500;
  s[60] = 400;
  SoundSpan span = FindSound(s, 300);
  EXPECT_EQ(span.begin, 30u);
  EXPECT_EQ(span.end, 61u);
  EXPECT_EQ(CutAround(s, span, 10, 5).size(), 10u + 31 + 5);
  EXPECT_EQ(CutAround(s, span, 50, 50).size(), 100u);  // bounded by the input
  EXPECT_EQ(FindSound(std::vector<int16_t>(10, 100), 300).end, 0u);
  EXPECT_TRUE(CutAround(s, SoundSpan{}, 0, 0).empty());
}

TEST(ToUnsigned8Test, ScalesRoundsClipsAndFades) {
  // Traced at gain 1: 256/256 = 1 gives 129. 32767/256 rounds to 128, and 128 + 128 = 256 clips to
  // 255. -32768/256 = -128 gives 0. 1000/256 = 3.9 gives 132. With fade_out 2 the next sample is
  // halved to 130 and the last is zeroed to 128.
  std::vector<uint8_t> out = ToUnsigned8({0, 256, -256, 32767, -32768, 1000, 1000, 1000}, 1.0, 2);
  EXPECT_EQ(out[0], 128);
  EXPECT_EQ(out[1], 129);
  EXPECT_EQ(out[2], 127);
  EXPECT_EQ(out[3], 255);
  EXPECT_EQ(out[4], 0);
  EXPECT_EQ(out[5], 132);
  EXPECT_EQ(out[6], 130);  // fading
  EXPECT_EQ(out[7], 128);  // ends in silence
}

TEST(WaveFileBytesTest, WritesTheHeaderTheProgramReads) {
  std::string w = WaveFileBytes({1, 2, 3});
  // 44 header bytes plus 3 samples. Byte 4 holds the RIFF size, 47 - 8 = 39, and byte 40 holds the
  // data size, 3, both little-endian.
  ASSERT_EQ(w.size(), 47u);
  EXPECT_EQ(w.substr(0, 4), "RIFF");
  EXPECT_EQ(static_cast<uint8_t>(w[4]), 39);
  EXPECT_EQ(w.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(static_cast<uint8_t>(w[22]), 1);  // mono
  EXPECT_EQ(static_cast<uint8_t>(w[24]) | static_cast<uint8_t>(w[25]) << 8, 11025);
  EXPECT_EQ(static_cast<uint8_t>(w[34]), 8);
  EXPECT_EQ(w.substr(36, 4), "data");
  EXPECT_EQ(static_cast<uint8_t>(w[40]), 3);
  EXPECT_EQ(w.substr(44), std::string("\x01\x02\x03", 3));
}

TEST(DtmfToneTest, SoundsTheTwoFrequenciesOfEachKey) {
  static const struct {
    char key;
    double low, high;
  } kCases[] = {{'1', 697, 1209}, {'5', 770, 1336}, {'9', 852, 1477},
                {'*', 941, 1209}, {'0', 941, 1336}, {'#', 941, 1477}};
  for (const auto& c : kCases) {
    std::vector<uint8_t> tone = DtmfTone(c.key, 200);
    // 200 ms at 11 025 Hz is 2205 samples. The first sample is 128 because the ramp starts from 0.
    ASSERT_EQ(tone.size(), 2205u) << c.key;
    EXPECT_EQ(tone.front(), 128);
    EXPECT_GT(Strength(tone, c.low, 11025, 128), 20) << c.key;
    EXPECT_GT(Strength(tone, c.high, 11025, 128), 20) << c.key;
    for (double other : {697.0, 770.0, 852.0, 941.0, 1209.0, 1336.0, 1477.0}) {
      if (other != c.low && other != c.high) {
        EXPECT_LT(Strength(tone, other, 11025, 128), 3) << c.key << " " << other;
      }
    }
  }
  EXPECT_TRUE(DtmfTone('A', 200).empty());
  EXPECT_TRUE(DtmfTone('\0', 200).empty());
}

}  // namespace
}  // namespace tessaron
