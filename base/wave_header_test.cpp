/*
 * Checks MakeWaveHeader byte for byte against the test writer in wave_testing.h, then reads the
 * header back with FindWaveSamples.
 */
#include "base/wave_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/wave_reader.h"
#include "base/wave_testing.h"

namespace tessaron {
namespace {

uint32_t Le(const uint8_t* at, int bytes) {
  uint32_t v = 0;
  // The highest byte is shifted in first, so the lowest byte ends in the low bits.
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | at[i];
  return v;
}

TEST(MakeWaveHeaderTest, WritesAStandardHeaderForEachFormat) {
  const struct {
    PcmFormat format;
    uint16_t block_align;
    uint32_t byte_rate;
  } kCases[] = {
      {{11025, 8, 1}, 1, 11025},
      {{16000, 16, 1}, 2, 32000},
      {{22050, 16, 2}, 4, 88200},
      {{11025, 8, 2}, 2, 22050},
  };
  for (const auto& c : kCases) {
    const PcmFormat& f = c.format;
    // The buffer is filled with 0x55 so that any header byte left unwritten shows as a mismatch.
    std::vector<uint8_t> image(kWaveHeaderSize + 1000, 0x55);
    MakeWaveHeader(image.data(), 1000, f.rate, f.bits, f.channels);
    // Byte for byte what the test's own writer makes.
    const std::string expected = WaveBytes(f, std::vector<uint8_t>(1000));
    EXPECT_EQ(std::string(image.begin(), image.begin() + kWaveHeaderSize),
              expected.substr(0, kWaveHeaderSize))
        << f.rate << "/" << f.bits << "/" << f.channels;
    EXPECT_EQ(Le(&image[32], 2), c.block_align);
    EXPECT_EQ(Le(&image[28], 4), c.byte_rate);
    // 1036 is the 1000 sample bytes plus 36.
    EXPECT_EQ(Le(&image[4], 4), 1036u);
    EXPECT_EQ(Le(&image[40], 4), 1000u);
    // And the reader finds what was written.
    WaveSamples found;
    ASSERT_TRUE(FindWaveSamples(image.data(), image.size(), &found));
    EXPECT_EQ(found.format, f);
    // The samples begin right after the 44-byte header.
    EXPECT_EQ(found.data, image.data() + kWaveHeaderSize);
    EXPECT_EQ(found.size, 1000u);
  }
}

}  // namespace
}  // namespace tessaron
