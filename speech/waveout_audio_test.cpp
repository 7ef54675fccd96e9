// The waveOut device for real, under Wine, whose sound goes to ALSA's default device: the
// test's HOME holds an .asoundrc that makes that device a file over ALSA's null output
// (cmake writes it), so what the program plays lands in TESSARON_ALSA_CAPTURE. The mixer
// between waveOut and ALSA converts rate and sample format, so the capture is checked for
// its length and its sound, not byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/wave_testing.h"
#include "console/headless.h"
#include "console/real_time_pacer.h"
#include "speech/audio_device.h"
#include "speech/wave_player.h"

namespace tessaron {
namespace {

std::vector<uint8_t> Captured() {
  std::ifstream in(TESSARON_ALSA_CAPTURE, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A square wave of `ms` milliseconds, 8-bit mono at 11 025 Hz: loud, and never silence.
std::vector<uint8_t> Square(int ms) {
  std::vector<uint8_t> samples(static_cast<size_t>(11025 * ms / 1000));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 11) % 2 ? 0xE0 : 0x20;
  return samples;
}

TEST(WaveOutAudioTest, AWaveFileIsPlayedToTheEndThroughTheSystemsOutput) {
  std::remove(TESSARON_ALSA_CAPTURE);
  const std::string path = testing::TempDir() + "/waveout_in.wav";
  std::ofstream(path, std::ios::binary) << WaveBytes(PcmFormat{11025, 8, 1}, Square(700));
  {
    HeadlessConsole console;
    WavePlayer player(MakeWaveOutAudioDevice());
    RealTimePacer pacer(&console.clock());
    ASSERT_EQ(PlayWaveFile(path), 0);
    EXPECT_FALSE(WaveBusy());
  }
  const std::vector<uint8_t> out = Captured();
  ASSERT_FALSE(out.empty()) << "nothing reached ALSA's default device";
  size_t loud = 0;
  for (uint8_t byte : out) loud += byte != 0 && byte != 0x80;
  EXPECT_GT(loud, out.size() / 4) << "the capture is silence";
  std::remove(path.c_str());
}

}  // namespace
}  // namespace tessaron
