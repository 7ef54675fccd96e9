// The SDL backend for real, on SDL's "disk" driver, which writes what it would play to a
// file: what PlayWaveFile hands over must arrive there sample for sample.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "base/wave_testing.h"
#include "console/headless.h"
#include "speech/audio_device.h"
#include "speech/wave_player.h"

namespace tessaron {
namespace {

// The SDL device finishes blocks on its own thread in real time, while the headless
// console's waits run on fake time. This alarm keeps fake waits from finding "nothing can
// happen": each fake millisecond sleeps one real millisecond until stopped.
class Pacer {
 public:
  explicit Pacer(FakeClock* clock) : clock_(clock), running_(std::make_shared<bool>(true)) {
    Arm(clock_, running_);
  }
  ~Pacer() { *running_ = false; }

 private:
  static void Arm(FakeClock* clock, std::shared_ptr<bool> running) {
    clock->AddAlarm(clock->NowMs() + 1, [clock, running] {
      if (!*running) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Arm(clock, running);
    });
  }
  FakeClock* clock_;
  std::shared_ptr<bool> running_;
};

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
    Pacer pacer(&console.clock());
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
    Pacer pacer(&console.clock());
    ASSERT_EQ(PlayWaveFile(path), 0);
  }
  const std::vector<uint8_t> out = Captured();
  EXPECT_NE(std::search(out.begin(), out.end(), samples.begin(), samples.end()), out.end());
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
    Pacer pacer(&console.clock());
    EXPECT_EQ(PlayWaveFile(path), 0);
  }
  EXPECT_GE(Captured().size(), 1000u);
}

}  // namespace
}  // namespace tessaron
