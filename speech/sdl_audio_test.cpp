// The SDL backend for real, on SDL's "disk" driver, which writes what it would play to a
// file: what PlayWaveFile hands over must arrive there sample for sample.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "base/wave_testing.h"
#include "console/console.h"
#include "console/headless.h"
#include "console/real_time_pacer.h"
#include "speech/audio_device.h"
#include "speech/wave_player.h"

namespace tessaron {
namespace {

class SdlDiskAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/sdl_audio_test.XXXXXX";
    dir_ = mkdtemp(dir);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir_ + "/out.raw").c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    std::filesystem::remove_all(dir_);
  }
  std::vector<uint8_t> Captured() {
    std::ifstream in(dir_ + "/out.raw", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  std::string dir_;
};

TEST_F(SdlDiskAudioTest, AWaveFileReachesTheOutputSampleForSample) {
  std::vector<uint8_t> samples(6000);
  uint32_t x = 12345;
  for (uint8_t& s : samples) s = static_cast<uint8_t>((x = x * 1103515245 + 12345) >> 16);
  samples.back() = 128;  // as the player makes it anyway
  const std::string path = dir_ + "/in.wav";
  std::ofstream(path, std::ios::binary) << WaveBytes(PcmFormat{11025, 8, 1}, samples);
  {
    HeadlessConsole console;
    WavePlayer player(MakeSdlAudioDevice());
    RealTimePacer pacer(&console.clock());
    ASSERT_EQ(PlayWaveFile(path), 0);
    // The player goes here: it closes the device, and with it the driver's file.
  }
  const std::vector<uint8_t> out = Captured();
  ASSERT_GE(out.size(), samples.size());
  EXPECT_NE(std::search(out.begin(), out.end(), samples.begin(), samples.end()), out.end());
}

TEST_F(SdlDiskAudioTest, SixteenBitStereoIsPlayedInItsOwnFormat) {
  std::vector<uint8_t> samples(8000);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(i * 7 + i / 256);
  const std::string path = dir_ + "/in.wav";
  std::ofstream(path, std::ios::binary) << WaveBytes(PcmFormat{22050, 16, 2}, samples);
  {
    HeadlessConsole console;
    WavePlayer player(MakeSdlAudioDevice());
    RealTimePacer pacer(&console.clock());
    ASSERT_EQ(PlayWaveFile(path), 0);
  }
  const std::vector<uint8_t> out = Captured();
  EXPECT_NE(std::search(out.begin(), out.end(), samples.begin(), samples.end()), out.end());
}

// Noise that never repeats within a few hundred kilobytes, so a run of it found in the
// capture can only have come from where it was taken.
std::vector<uint8_t> Noise(size_t n, uint32_t seed) {
  std::vector<uint8_t> out(n);
  for (uint8_t& s : out) s = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
  return out;
}

// A long sound is stopped by a key after its first, short block has played, then a short one
// plays. Closing an SDL output waits for its thread and two buffers more, so the output
// stays open between sounds of one format: the capture holds the start of the first sound,
// silence from the key on (none of what was still queued, not even after the output is
// resumed), then the second sound. The disk driver starts its file afresh at each opening,
// so a sound of another format, which needs its own output, is found alone.
TEST_F(SdlDiskAudioTest, AKeySilencesTheOutputAtOnceAndItStaysOpenForTheNextSoundOfItsFormat) {
  const PcmFormat kSpeechSound{11025, 8, 1};
  static const struct {
    const char* what;
    PcmFormat second;
    bool kept_open;
  } kCases[] = {
      {"same format", kSpeechSound, true},
      {"sixteen-bit stereo", PcmFormat{22050, 16, 2}, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // A short block, then three whole ones: what was queued when the key came plays long
    // enough that it cannot have slipped out before the key was served.
    const size_t kShort = 8192;
    std::vector<uint8_t> first = Noise(kShort + 65534 * 3, 1);
    first[kShort - 1] = 128;  // as the player ends a block that is not whole
    const std::vector<uint8_t> second = Noise(4000, 2);
    {
      HeadlessConsole console;
      WavePlayer player(MakeSdlAudioDevice());
      RealTimePacer pacer(&console.clock());
      ASSERT_EQ(PlaySamples(first.data(), kShort, kSpeechSound), 0);
      ASSERT_EQ(PlaySamples(first.data() + kShort, first.size() - kShort, kSpeechSound), 0);
      while (player.QueuedBlocks() == 4) Delay(1);  // the short block has been handed over
      console.PressKeyNow(kVkEscape);
      EXPECT_FALSE(WaveBusy());
      EXPECT_EQ(ReadKey(), 27);
      ASSERT_EQ(PlaySamples(second.data(), second.size(), c.second), 0);
      while (WaveBusy()) WaitMessage();
    }
    const std::vector<uint8_t> out = Captured();
    // The second sound's last sample, made silent by the player, is left out of the search.
    const auto at = std::search(out.begin(), out.end(), second.begin(), second.end() - 1);
    ASSERT_NE(at, out.end()) << "the second sound was not played";
    if (!c.kept_open) {
      EXPECT_EQ(std::search(out.begin(), at, first.begin(), first.begin() + 1000), at);
      continue;
    }
    auto gap = std::search(out.begin(), at, first.begin(), first.begin() + 1000);
    ASSERT_TRUE(gap != at) << "the first sound was not played on the output that played the second";
    size_t heard = 0;  // how much of the first sound was played before the key
    for (; gap != at && heard < first.size() && *gap == first[heard]; ++gap) ++heard;
    EXPECT_GE(heard, kShort) << "the short block was not played whole";
    EXPECT_LT(heard, kShort + 65534) << "what was queued when the key came was played";
    EXPECT_TRUE(std::all_of(gap, at, [](uint8_t s) { return s == 128; }))
        << "between the key and the second sound the output was not silent";
  }
}

TEST_F(SdlDiskAudioTest, NoOutputAtAllFailsAtOnce) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  const std::string path = dir_ + "/in.wav";
  std::ofstream(path, std::ios::binary) << WaveBytes(PcmFormat{11025, 8, 1}, Ramp(1000));
  HeadlessConsole console;
  WavePlayer player(MakeSdlAudioDevice());
  EXPECT_EQ(PlayWaveFile(path), kAudioNoDriver);
  EXPECT_FALSE(WaveBusy());
  EXPECT_EQ(console.clock().NowMs(), 0);
}

TEST_F(SdlDiskAudioTest, AfterAFailedOpenTheOutputIsTriedAgainOnlyLater) {
  setenv("SDL_DISKAUDIOFILE", (dir_ + "/missing/out.raw").c_str(), 1);  // cannot be opened
  const std::string path = dir_ + "/in.wav";
  std::ofstream(path, std::ios::binary) << WaveBytes(PcmFormat{11025, 8, 1}, Ramp(1000));
  {
    HeadlessConsole console;
    WavePlayer player(MakeSdlAudioDevice());
    EXPECT_EQ(PlayWaveFile(path), kAudioNoDriver);
    setenv("SDL_DISKAUDIOFILE", (dir_ + "/out.raw").c_str(), 1);  // the output is back
    console.clock().Advance(29000);
    EXPECT_EQ(PlayWaveFile(path), kAudioNoDriver);  // not tried again yet
    console.clock().Advance(1000);
    RealTimePacer pacer(&console.clock());
    EXPECT_EQ(PlayWaveFile(path), 0);
  }
  EXPECT_GE(Captured().size(), 1000u);
}

}  // namespace
}  // namespace tessaron
