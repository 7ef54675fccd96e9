// The Braille keyboard's tones: the square-wave image, its looping on the tone channel
// beside speech, and the switches of the running program read back from the captured tone.
#include "speech/tone.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/wave_header.h"
#include "console/braille.h"
#include "console/console.h"
#include "speech/braille_output.h"
#include "speech/routing_testing.h"
#include "speech/test_runtime.h"
#include "speech/wave_player.h"

namespace tessaron {
namespace {

uint32_t Le32(const std::vector<uint8_t>& image, size_t at) {
  uint32_t v;
  std::memcpy(&v, image.data() + at, 4);
  return v;
}

// The frequency a square wave sounds: its periods (each begins where 96 follows another
// value) over its length, at 11 025 samples a second.
double Frequency(const std::vector<uint8_t>& samples) {
  int periods = 0;
  size_t first = 0, last = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 96 && (i == 0 || samples[i - 1] != 96)) {
      if (periods++ == 0) first = i;
      last = i;
    }
  }
  if (periods < 2) return 0;
  return 11025.0 * (periods - 1) / static_cast<double>(last - first);
}

TEST(ToneImageTest, SquareWavesOfTheirFrequency) {
  const struct {
    uint16_t hz;
    size_t samples;  // worked out by hand from the rule of the periods
    std::vector<uint8_t> head;
  } kCases[] = {
      // 800 Hz: periods of 13 or 14 samples starting at 0, 13, 27, ...; 6 low, the rest high.
      {800, 10969, {96, 96, 96, 96, 96, 96, 160, 160, 160, 160, 160, 160, 160, 96}},
      {1600, 10976, {96, 96, 96, 160, 160, 160, 96, 96, 96, 160, 160, 160, 160, 96}},
      {100, 10914, {96, 96}},
      // One period as long as a second: the image cannot hold more.
      {1, 11025, {96}},
      // Above the sample rate a period is under one sample: a flat line, no sound.
      {65535, 10982, {160, 160, 160}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.hz);
    const std::vector<uint8_t> image = MakeToneImage(c.hz);
    ASSERT_EQ(image.size(), kWaveHeaderSize + c.samples);
    EXPECT_LE(image.size(), 11071u);
    EXPECT_EQ(std::string(image.begin(), image.begin() + 4), "RIFF");
    EXPECT_EQ(Le32(image, 4), c.samples + 36);
    EXPECT_EQ(Le32(image, 24), 11025u);  // rate
    EXPECT_EQ(image[34], 8);             // bits
    EXPECT_EQ(image[22], 1);             // channels
    EXPECT_EQ(Le32(image, 40), c.samples);
    EXPECT_EQ(image.back(), 128);
    for (size_t i = 0; i < c.head.size(); ++i) EXPECT_EQ(image[kWaveHeaderSize + i], c.head[i]);
  }
  EXPECT_TRUE(MakeToneImage(0).empty());
  const std::vector<uint8_t> one = MakeToneImage(1);
  EXPECT_EQ(one[kWaveHeaderSize + 5511], 96);
  EXPECT_EQ(one[kWaveHeaderSize + 5512], 160);
}

// What the tone output played since block `from`: one entry per tone, with its samples,
// when it began and ended, and how many blocks it took.
struct Played {
  std::vector<uint8_t> samples;
  int64_t start_ms, stop_ms;
  int blocks;
};

std::vector<Played> TonesIn(const CaptureAudio& audio, size_t from) {
  std::vector<Played> tones;
  for (size_t i = from; i < audio.blocks.size(); ++i) {
    const CapturedBlock& block = audio.blocks[i];
    // A tone queues its samples twice at once, and each again as one finishes.
    if (tones.empty() || block.queued_ms >= tones.back().stop_ms) {
      tones.push_back({block.bytes, block.queued_ms, block.finished_ms, 0});
    }
    Played& t = tones.back();
    EXPECT_EQ(block.bytes, t.samples) << "block " << i << " repeats its tone";
    t.stop_ms = std::max(t.stop_ms, block.finished_ms);
    ++t.blocks;
  }
  return tones;
}

class ToneTest : public testing::Test {
 protected:
  TestRuntime rt_;
};

TEST_F(ToneTest, AToneRepeatsUntilStoppedAndStopsAtOnce) {
  InitConsole();
  PlayTone(800);
  Delay(2500);
  StopTone();
  const std::vector<Played> tones = TonesIn(*rt_.tone_audio, 0);
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0].stop_ms - tones[0].start_ms, 2500);
  EXPECT_GE(tones[0].blocks, 3) << "queued again as each block finished";
  const std::vector<uint8_t> image = MakeToneImage(800);
  EXPECT_EQ(tones[0].samples, std::vector<uint8_t>(image.begin() + kWaveHeaderSize, image.end()));
  EXPECT_NEAR(Frequency(tones[0].samples), 800, 8);
  EXPECT_EQ(rt_.tone_audio->opens.size(), 1u);
  EXPECT_EQ(rt_.tone_audio->events.back(), "close");
  EXPECT_TRUE(rt_.audio->events.empty()) << "the speech output is not touched";

  // A new tone stops the one sounding first; 0 Hz is silence.
  PlayTone(400);
  PlayTone(1600);
  PlayTone(0);
  EXPECT_EQ(rt_.tone_audio->opens.size(), 3u);
  EXPECT_FALSE(rt_.tone_audio->is_open);
}

// A tone sounds over speech: the speech keeps playing, whole and in order.
TEST_F(ToneTest, SpeechPlayingGoesOnUnderTheTone) {
  InitConsole();
  std::vector<uint8_t> speech(3 * 11025);
  for (size_t i = 0; i < speech.size(); ++i) speech[i] = static_cast<uint8_t>(i % 200 + 20);
  ASSERT_EQ(PlaySamples(speech.data(), speech.size(), PcmFormat{11025, 8, 1}), kAudioOk);
  Delay(100);
  PlayTone(400);
  Delay(200);
  StopTone();
  while (WaveBusy()) WaitMessage();
  EXPECT_EQ(rt_.audio->resets, 0);
  const std::vector<uint8_t> heard = rt_.audio->PlayedBytes();
  ASSERT_GE(heard.size(), speech.size());
  // The last sample of a block is made silent by the player; the rest arrives unchanged.
  EXPECT_TRUE(std::equal(speech.begin(), speech.end() - 1, heard.begin()));
  const std::vector<Played> tones = TonesIn(*rt_.tone_audio, 0);
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0].start_ms, 100);
  EXPECT_EQ(tones[0].stop_ms, 300);
  EXPECT_NEAR(Frequency(tones[0].samples), 400, 4);
}

// The keyboard of the running program, configured in mode 2: its switches read back from
// the captured tone output.
class BrailleSwitchTest : public testing::Test {
 protected:
  static DisplaySettings Mode2() {
    DisplaySettings settings;
    settings.braille_mode = 2;
    return settings;
  }
  void CtrlAlt(int vk) {
    rt_.console.PressKeyNow(vk, kModCtrl | kModAlt);
    KeyPressed();
  }
  // The frequencies of the tones since block `from`, each checked to last 200 ms.
  std::vector<int> TonesSince(size_t from) {
    std::vector<int> hz;
    for (const Played& t : TonesIn(*rt_.tone_audio, from)) {
      EXPECT_EQ(t.stop_ms - t.start_ms, 200);
      hz.push_back(static_cast<int>(Frequency(t.samples) / 100 + 0.5) * 100);
    }
    return hz;
  }

  TestRuntime rt_{Mode2()};
};

TEST_F(BrailleSwitchTest, SwitchesSoundTheirTones) {
  InitConsole();  // the window opens in the configured mode
  EXPECT_EQ(rt_.runtime.braille().Mode(), 2);
  EXPECT_EQ(TonesSince(0), (std::vector<int>{800, 400}));

  size_t mark = rt_.tone_audio->blocks.size();
  CtrlAlt(kVkF11);  // from mode 2 back to mode 1
  EXPECT_EQ(rt_.runtime.braille().Mode(), 1);
  EXPECT_EQ(TonesSince(mark), (std::vector<int>{800, 1600}));

  // The runtime's keyboard types chords.
  rt_.console.KeyDownNow('F');
  rt_.console.KeyDownNow('D');
  rt_.console.KeyUpNow('D');
  rt_.console.KeyUpNow('F');
  EXPECT_EQ(ReadKey(), 'b');

  mark = rt_.tone_audio->blocks.size();
  CtrlAlt(kVkF12);
  EXPECT_EQ(rt_.runtime.braille().Mode(), 0);
  EXPECT_EQ(TonesSince(mark), (std::vector<int>{100}));

  const size_t opens = rt_.tone_audio->opens.size();
  mark = rt_.tone_audio->blocks.size();
  CtrlAlt(kVkF12);  // already off: silence
  EXPECT_EQ(rt_.tone_audio->opens.size(), opens);
  EXPECT_EQ(rt_.tone_audio->blocks.size(), mark);
  EXPECT_FALSE(KeyPressed());
}

// The voice the running program gives the keyboard is its speech.
class BrailleVoiceTest : public SpeakingTest {
 protected:
  void SetUp() override {
    SpeakingTest::SetUp();
    RecordAll();
  }
};

TEST_F(BrailleVoiceTest, TheKeyboardSpeaksThroughSpeechRouting) {
  SpeechBrailleOutput output;
  ForgetHeard();
  output.Speak("1 2");
  EXPECT_EQ(Heard(), Names({"_um", "_dois"}));
}

}  // namespace
}  // namespace tessaron
