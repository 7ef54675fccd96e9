/*
 * Checks WaveFileRecording in two ways: directly, by adding a block after a fixed first block and
 * comparing the kept samples, and behind a Runtime, by playing an image through the wave player
 * and reading back the file it writes. The first test pins the conversion rules. The second shows
 * that the device finishes blocks without the console clock moving, and that the file holds
 * exactly the recording's samples.
 */
#include "speech/wave_file_audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/wave_reader.h"
#include "base/wave_testing.h"
#include "console/headless.h"
#include "speech/runtime.h"
#include "speech/wave_player.h"

namespace tessaron {
namespace {

// Packs samples low byte first. The cast to uint16_t keeps the two's-complement bits, so -2
// becomes FE FF and 1000 becomes E8 03.
std::vector<uint8_t> Le16(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out;
  for (int16_t s : samples) {
    out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) & 0xFF));
    out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
  }
  return out;
}

// Each block kept as 16-bit mono at the first block's rate: 8-bit samples centred and
// scaled, the first channel of stereo, the rate changed by the nearest sample.
TEST(WaveFileRecordingTest, BlocksBecomeSixteenBitMonoAtTheFirstRate) {
  // Worked values: an 8-bit byte b becomes (b - 128) * 256, so 255 gives 32512. At 4000 Hz against
  // 8000, each sample is taken twice, so 129 gives 256, 256. At 16000 Hz, every other sample is
  // kept.
  static const struct {
    const char* what;
    PcmFormat second;
    std::vector<uint8_t> bytes;
    std::vector<int16_t> added;
  } kCases[] = {
      {"8-bit", {8000, 8, 1}, {0, 128, 255}, {-32768, 0, 32512}},
      {"16-bit", {8000, 16, 1}, Le16({1000, -2}), {1000, -2}},
      {"stereo keeps the first channel", {8000, 16, 2}, Le16({7, 9, -7, -9}), {7, -7}},
      {"twice the rate keeps every other sample", {16000, 16, 1}, Le16({1, 2, 3, 4}), {1, 3}},
      {"half the rate repeats each sample", {4000, 8, 1}, {129, 130}, {256, 256, 512, 512}},
      {"an unplayable format adds nothing", {8000, 24, 1}, {1, 2, 3}, {}},
  };
  for (const auto& c : kCases) {
    WaveFileRecording recording;
    // One silent 8-bit sample at 8000 Hz fixes the recording's rate before each case's block. That
    // is why every expected list starts with 0.
    const std::vector<uint8_t> first = {128};
    recording.Add(first.data(), first.size(), PcmFormat{8000, 8, 1});
    recording.Add(c.bytes.data(), c.bytes.size(), c.second);
    std::vector<int16_t> expected = {0};
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(recording.rate(), 8000u) << c.what;
    EXPECT_EQ(recording.samples(), expected) << c.what;
  }
}

// Sound played through the runtime's wave player lands in the file, every block finished
// without any time passing.
TEST(WaveFileRecordingTest, PlayedSoundIsWrittenAsOneWaveFile) {
  // mkdtemp replaces the XXXXXX in place, so dir then names the created directory.
  char dir[] = "/tmp/wave_file_audio_test.XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/fala.wav";
  {
    HeadlessConsole console(
        HeadlessConsole::Options{.settings = {}, .own_console = false, .real_time = false});
    auto recording = std::make_shared<WaveFileRecording>();
    Runtime runtime(RuntimeParts{.console = console.Parts(),
                                 .audio = MakeWaveFileAudioDevice(recording),
                                 .tone_audio = nullptr});
    EXPECT_FALSE(recording->WriteTo(path));  // nothing played yet

    std::vector<uint8_t> samples(600);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(100 + i % 50);
    // The image is 8-bit at 11025 Hz. Being the first block, it sets the file's rate, and the file
    // comes out 16-bit mono at that rate.
    const std::string image = WaveBytes(PcmFormat{11025, 8, 1}, samples);
    PlayWaveBuffer(reinterpret_cast<const uint8_t*>(image.data()), image.size());
    while (WaveBusy()) WaitMessage();
    EXPECT_EQ(console.clock().NowMs(), 0);
    ASSERT_TRUE(recording->WriteTo(path));

    PcmFormat format;
    std::string written;
    ASSERT_TRUE(ReadWaveFileSamples(path, 1 << 20, &format, &written));
    EXPECT_EQ(format, (PcmFormat{11025, 16, 1}));
    ASSERT_EQ(written.size(), recording->samples().size() * 2);
    ASSERT_GE(recording->samples().size(), 3u);
    // The player's blocks begin with the image's first samples.
    for (size_t i = 0; i < 3; ++i) {
      // For i = 0 the sample is 100, so the kept value is (100 - 128) * 256 = -7168.
      EXPECT_EQ(recording->samples()[i], (samples[i] - 128) * 256) << i;
      const auto low = static_cast<uint8_t>(written[2 * i]);
      const auto high = static_cast<uint8_t>(written[2 * i + 1]);
      // Reassembles each little-endian pair from the file to match the in-memory sample.
      EXPECT_EQ(static_cast<int16_t>(low | high << 8), recording->samples()[i]) << i;
    }
  }
  // Cleanup runs after the scope has destroyed the runtime and the console.
  std::remove(path.c_str());
  rmdir(dir);
}

}  // namespace
}  // namespace tessaron
