/*
 * Drives the wave player through its free functions, with a capturing audio device and a headless
 * console supplied by a test runtime. Each test plays images, files or raw samples. It then checks
 * the device's record of opens, written blocks, events, reset counts and the times blocks were
 * queued and finished, together with the console clock and keys. This pins down padding, piece
 * sizes, the four-slot queue, format changes, the speed options, key stops, open retries and error
 * reporting.
 */
#include "speech/wave_player.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/wave_testing.h"
#include "console/console.h"
#include "console/headless.h"
#include "speech/capture_audio.h"
#include "speech/compress.h"
#include "speech/test_runtime.h"

namespace tessaron {
namespace {

const PcmFormat kSpeech{11025, 8, 1};

// Copies WaveBytes' string into bytes, so an image can be passed by pointer and compared after
// playing.
std::vector<uint8_t> Image(const PcmFormat& f, const std::vector<uint8_t>& samples) {
  const std::string bytes = WaveBytes(f, samples);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A pulse every 100 samples over silence: speech-like enough for compression to bite.
std::vector<uint8_t> Voiced(size_t n) {
  std::vector<uint8_t> out(n, 128);
  // A 230 pulse at every multiple of 100, with a ramp of 100..149 between pulses.
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(i % 100 == 0 ? 230 : 100 + i % 50);
  return out;
}

class WavePlayerTest : public ::testing::Test {
 protected:
  WavePlayerTest() {
    char dir[] = "/tmp/wave_player_test.XXXXXX";
    // mkdtemp rewrites the template in place. dir_ copies the result before the local array goes
    // away.
    dir_ = mkdtemp(dir);
  }
  // Removes every file a test wrote, along with the directory.
  ~WavePlayerTest() override { std::filesystem::remove_all(dir_); }

  std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  void PlayOut() {
    while (WaveBusy()) WaitMessage();
  }
  int64_t Now() { return console_.clock().NowMs(); }
  std::vector<size_t> BlockSizes() const {
    std::vector<size_t> sizes;
    for (const CapturedBlock& b : audio_->blocks) sizes.push_back(b.bytes.size());
    return sizes;
  }

  // rt_ must stay declared first, since members are initialised in declaration order and the two
  // references below bind into it.
  TestRuntime rt_;
  HeadlessConsole& console_ = rt_.console;
  std::shared_ptr<CaptureAudio> audio_ = rt_.audio;
  std::string dir_;
};

TEST_F(WavePlayerTest, AShortBlockIsPaddedTo256WithItsLastSampleSilent) {
  const std::vector<uint8_t> image = Image(kSpeech, Ramp(100, 1));
  PlayWaveBuffer(image.data(), image.size());
  PlayOut();
  ASSERT_EQ(audio_->blocks.size(), 1u);
  std::vector<uint8_t> expected = Ramp(100, 1);
  // An 8-bit mono block has its last sample silenced before it is padded to the 256-byte least
  // block with 128.
  expected[99] = 128;
  expected.resize(256, 128);
  EXPECT_EQ(audio_->blocks[0].bytes, expected);
  EXPECT_EQ(audio_->blocks[0].format, kSpeech);
  EXPECT_EQ(audio_->events.back(), "close");  // the queue ran dry
}

TEST_F(WavePlayerTest, ShortBlocksOfOtherFormatsArePaddedWithTheirSilence) {
  const std::vector<uint8_t> stereo = Image(PcmFormat{11025, 8, 2}, Ramp(10, 1));
  PlayWaveBuffer(stereo.data(), stereo.size());
  PlayOut();
  const std::vector<uint8_t> wide = Image(PcmFormat{11025, 16, 1}, Ramp(10, 1));
  PlayWaveBuffer(wide.data(), wide.size());
  PlayOut();
  ASSERT_EQ(audio_->blocks.size(), 2u);
  std::vector<uint8_t> expected = Ramp(10, 1);  // not 8-bit mono: the last sample stays
  expected.resize(256, 128);
  EXPECT_EQ(audio_->blocks[0].bytes, expected);
  expected = Ramp(10, 1);
  // 16-bit silence is zero bytes, so the wide block is padded with 0.
  expected.resize(256, 0);
  EXPECT_EQ(audio_->blocks[1].bytes, expected);
}

TEST_F(WavePlayerTest, FilesArePlayedInPiecesThatNeverEndShort) {
  const struct {
    size_t data;
    std::vector<size_t> pieces;
  } kCases[] = {
      {65600, {65278, 322}},
      {65534 * 3 + 100, {65534, 65534, 65278, 356}},
      {65534, {65534}},
  };
  // Second case traced: 196702 bytes give two full blocks and leave 65634. That lies within 256 of
  // a block, so it is split 65278 + 356.
  for (const auto& c : kCases) {
    audio_->blocks.clear();
    const std::vector<uint8_t> samples = Ramp(c.data, 3);
    ASSERT_EQ(PlayWaveFile(File("long.wav", WaveBytes(kSpeech, samples))), 0);
    EXPECT_EQ(BlockSizes(), c.pieces) << c.data;
    EXPECT_EQ(audio_->Queued(), 0);
    // Every piece but a full one ends on silence; the rest is the file's own samples.
    std::vector<uint8_t> played = audio_->PlayedBytes();
    size_t at = 0;
    for (size_t piece : c.pieces) {
      // Every piece here is at least 256 bytes, so real is the whole piece and nothing is padding.
      const size_t real = std::min(piece, c.data - at);
      for (size_t i = 0; i < real; ++i) {
        const uint8_t want = (i == real - 1 && real != 65534) ? 128 : samples[at + i];
        ASSERT_EQ(played[at + i], want) << "piece at " << at << " sample " << i;
      }
      at += piece;
    }
  }
}

// Six full blocks against a four-slot queue. Blocks 4 and 5 can only be queued once blocks 0 and 1
// have finished.
TEST_F(WavePlayerTest, MoreThanFourBlocksWaitForAFreeSlot) {
  const std::vector<uint8_t> samples = Ramp(65534 * 6, 9);
  ASSERT_EQ(PlaySamples(samples.data(), samples.size(), kSpeech), 0);
  ASSERT_EQ(audio_->blocks.size(), 6u);
  EXPECT_LE(audio_->Queued(), 4);
  EXPECT_GE(audio_->blocks[4].queued_ms, audio_->blocks[0].finished_ms);
  EXPECT_GE(audio_->blocks[5].queued_ms, audio_->blocks[1].finished_ms);
  PlayOut();
  // Full blocks keep every sample, the last one included.
  EXPECT_EQ(audio_->PlayedBytes(), samples);
  // About six blocks' playing time passed, one after the other.
  EXPECT_NEAR(static_cast<double>(Now()), 65534.0 * 6 * 1000 / 11025, 60);
}

TEST_F(WavePlayerTest, FastPlaysAtOneAndAHalfTimesTheRate) {
  SetWaveFast(true);
  ASSERT_EQ(PlayWaveFile(File("a.wav", WaveBytes(kSpeech, Ramp(2000)))), 0);
  ASSERT_EQ(audio_->opens.size(), 1u);
  // 11025 * 3 / 2 = 16537.5, truncated to 16537.
  EXPECT_EQ(audio_->opens[0], (PcmFormat{16537, 8, 1}));
  EXPECT_EQ(audio_->blocks[0].bytes.size(), 2000u);
}

TEST_F(WavePlayerTest, CompressionChoosesItsConstantsByThePlayingRate) {
  const std::vector<uint8_t> samples = Voiced(5000);
  // Mirrors the player: it compresses a copy, then silences the last 8-bit sample as the block
  // finishing does.
  auto compressed = [&samples](uint32_t rate) {
    std::vector<uint8_t> copy = samples;
    copy.resize(CompressPitchPeriods(copy.data(), copy.size(), 8, rate));
    copy.back() = 128;
    return copy;
  };
  // The two rates must compress differently, or the test could not tell which rate was used.
  ASSERT_NE(compressed(11025), compressed(16537));
  const std::string file = File("voiced.wav", WaveBytes(kSpeech, samples));

  SetWaveCompress(true);
  ASSERT_EQ(PlayWaveFile(file), 0);
  // With fast on, the playing rate is 16537, and compression follows that rate rather than the
  // file's.
  SetWaveFast(true);
  ASSERT_EQ(PlayWaveFile(file), 0);
  ASSERT_EQ(audio_->blocks.size(), 2u);
  EXPECT_EQ(audio_->blocks[0].bytes, compressed(11025));
  EXPECT_EQ(audio_->blocks[1].format.rate, 16537u);
  EXPECT_EQ(audio_->blocks[1].bytes, compressed(16537));
}

TEST_F(WavePlayerTest, CompressedSixteenBitMonoPlaysAsEightBit) {
  std::vector<uint8_t> samples;  // 300 samples: below the compression threshold
  for (int i = 0; i < 300; ++i) {
    const int16_t s = static_cast<int16_t>((i - 150) * 200);
    samples.push_back(static_cast<uint8_t>(s & 0xFF));
    samples.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
  }
  SetWaveCompress(true);
  ASSERT_EQ(PlayWaveFile(File("w.wav", WaveBytes(PcmFormat{11025, 16, 1}, samples))), 0);
  ASSERT_EQ(audio_->opens.size(), 1u);
  // Compressing 16-bit mono opens the device as 8-bit at the same rate.
  EXPECT_EQ(audio_->opens[0], kSpeech);
  ASSERT_EQ(audio_->blocks.size(), 1u);
  ASSERT_EQ(audio_->blocks[0].bytes.size(), 300u);
  // Output byte k is the high byte of input sample k with its sign bit flipped. samples[1] is
  // sample 0's high byte, and samples[201] is sample 100's.
  EXPECT_EQ(audio_->blocks[0].bytes[0], samples[1] ^ 0x80);
  EXPECT_EQ(audio_->blocks[0].bytes[100], samples[201] ^ 0x80);
}

TEST_F(WavePlayerTest, StereoIsNeverCompressed) {
  const std::vector<uint8_t> samples = Voiced(6000);
  SetWaveCompress(true);
  ASSERT_EQ(PlayWaveFile(File("s.wav", WaveBytes(PcmFormat{11025, 8, 2}, samples))), 0);
  ASSERT_EQ(audio_->blocks.size(), 1u);
  EXPECT_EQ(audio_->blocks[0].format, (PcmFormat{11025, 8, 2}));
  // Stereo is not 8-bit mono, so even its last sample is kept unchanged.
  EXPECT_EQ(audio_->blocks[0].bytes, samples);
}

TEST_F(WavePlayerTest, CompressionLeavesTheCallersImageAlone) {
  const std::vector<uint8_t> image = Image(kSpeech, Voiced(5000));
  const std::vector<uint8_t> before = image;
  SetWaveCompress(true);
  PlayWaveBuffer(image.data(), image.size());
  PlayOut();
  EXPECT_EQ(image, before);
  ASSERT_EQ(audio_->blocks.size(), 1u);
  // Fewer than 3000 of the 5000 bytes remain, so the copy in the slot was compressed while the
  // image stayed whole.
  EXPECT_LT(audio_->blocks[0].bytes.size(), 3000u);
}

TEST_F(WavePlayerTest, APendingKeyStopsEverything) {
  const std::string file = File("k.wav", WaveBytes(kSpeech, Ramp(20000)));
  console_.PressKeyNow(kVkEscape);
  // A key already pending returns 0 before the file is opened, so the device sees no event at all.
  EXPECT_EQ(PlayWaveFile(file), 0);
  EXPECT_TRUE(audio_->events.empty());
  EXPECT_EQ(ReadKey(), 27);

  const std::vector<uint8_t> image = Image(kSpeech, Ramp(65534 * 3));
  PlayWaveBuffer(image.data(), image.size());
  ASSERT_EQ(audio_->Queued(), 3);
  console_.PressKeyNow(kVkEscape);
  // The key makes Busy reset the device for the three queued blocks and close it. The key is not
  // consumed.
  EXPECT_FALSE(WaveBusy());
  EXPECT_EQ(audio_->resets, 1);
  EXPECT_FALSE(audio_->is_open);
  EXPECT_EQ(audio_->Queued(), 0);
  EXPECT_TRUE(KeyPressed());  // the key is left for the reader
  EXPECT_EQ(ReadKey(), 27);
}

TEST_F(WavePlayerTest, AKeyDuringAFileStopsItAtOnce) {
  const std::string file = File("long.wav", WaveBytes(kSpeech, Ramp(65534 * 8)));
  // The Enter key arrives 2000 ms in, while the file is playing.
  console_.PressKeyAt(2000, kVkEnter);
  EXPECT_EQ(PlayWaveFile(file), 0);
  EXPECT_EQ(Now(), 2000);
  EXPECT_EQ(audio_->resets, 1);
  EXPECT_EQ(audio_->Queued(), 0);
  // Playback stops at the key, before all eight blocks are queued.
  EXPECT_LT(audio_->blocks.size(), 8u);  // the rest of the file was never read
  EXPECT_EQ(ReadKey(), 13);
}

TEST_F(WavePlayerTest, AMissingFileFailsWithoutWaiting) {
  const std::vector<uint8_t> image = Image(kSpeech, Ramp(30000));
  PlayWaveBuffer(image.data(), image.size());
  // The missing file fails at once, without waiting for the block already queued.
  EXPECT_EQ(PlayWaveFile(dir_ + "/none.wav"), -1);
  EXPECT_EQ(Now(), 0);
  EXPECT_EQ(audio_->Queued(), 1);
}

TEST_F(WavePlayerTest, UnusableFilesFailAfterTheQueuedSoundHasPlayed) {
  const std::string good = WaveBytes(kSpeech, Ramp(3000));
  std::string truncated = WaveBytes(kSpeech, Ramp(10000));
  // The data chunk still claims 10000 bytes but only 3000 remain. Those are played, then the short
  // read gives -1.
  truncated.resize(truncated.size() - 7000);
  const struct {
    const char* name;
    std::string bytes;
    size_t played;
  } kCases[] = {
      {"no data chunk", good.substr(0, 36), 0},
      {"not RIFF", "RIFX" + good.substr(4), 0},
      {"empty", "", 0},
      {"data cut short", truncated, 3000},
  };
  for (const auto& c : kCases) {
    audio_->blocks.clear();
    // One second of sound (11025 samples at 11025 Hz) is queued first. The elapsed-time check then
    // shows -1 comes only after that sound has played.
    const std::vector<uint8_t> image = Image(kSpeech, Ramp(11025));
    PlayWaveBuffer(image.data(), image.size());
    const int64_t start = Now();
    EXPECT_EQ(PlayWaveFile(File("bad.wav", c.bytes)), -1) << c.name;
    EXPECT_EQ(audio_->Queued(), 0) << c.name;
    EXPECT_GE(Now() - start, 1000) << c.name;
    size_t played = 0;
    // Block 0 is the queued second of sound, so only later blocks count as the bad file's.
    for (size_t i = 1; i < audio_->blocks.size(); ++i) played += audio_->blocks[i].bytes.size();
    EXPECT_EQ(played, c.played) << c.name;
  }
}

TEST_F(WavePlayerTest, FilesWithOtherChunksPlay) {
  std::vector<uint8_t> wide;  // 16-bit mono
  // 400 bytes are 200 16-bit samples.
  for (int i = 0; i < 400; ++i) wide.push_back(static_cast<uint8_t>(i * 7));
  const std::string list_first = WaveBytes(kSpeech, Ramp(300, 1));
  const struct {
    const char* name;
    std::string bytes;
    PcmFormat format;
    std::vector<uint8_t> samples;
  } kCases[] = {
      // Larger than the 65 534-byte file buffer: skipped all the same.
      {"long LIST",
       WaveBytes(PcmFormat{16000, 16, 1}, wide, Chunk("LIST", std::string(70000, 'i'))),
       {16000, 16, 1},
       wide},
      {"LIST before the format",
       list_first.substr(0, 12) + Chunk("LIST", "INFOab") + list_first.substr(12), kSpeech,
       Ramp(300, 1)},
      {"odd chunk padded", WaveBytes(kSpeech, Ramp(300, 1), Chunk("junk", "abc") + '\0'), kSpeech,
       Ramp(300, 1)},
  };
  for (const auto& c : kCases) {
    audio_->blocks.clear();
    ASSERT_EQ(PlayWaveFile(File("x.wav", c.bytes)), 0) << c.name;
    ASSERT_EQ(audio_->blocks.size(), 1u) << c.name;
    EXPECT_EQ(audio_->blocks[0].format, c.format) << c.name;
    std::vector<uint8_t> expected = c.samples;
    if (c.format.bits == 8) expected.back() = 128;  // an 8-bit block ends on silence
    EXPECT_EQ(audio_->blocks[0].bytes, expected) << c.name;
  }
}

TEST_F(WavePlayerTest, AnEmptyDataChunkPlaysNothing) {
  // An empty data chunk plays nothing and still returns 0.
  EXPECT_EQ(PlayWaveFile(File("e.wav", WaveBytes(kSpeech, {}))), 0);
  EXPECT_TRUE(audio_->blocks.empty());
}

TEST_F(WavePlayerTest, FormatsNoDeviceCanPlayAreRefused) {
  // Each format breaks a different rule: 24 bits, zero channels, rate 0 and 4 bits. Each is
  // refused before the device sees any event.
  const PcmFormat kBad[] = {{11025, 24, 1}, {11025, 8, 0}, {0, 8, 1}, {11025, 4, 1}};
  for (const PcmFormat& f : kBad) {
    EXPECT_EQ(PlayWaveFile(File("f.wav", WaveBytes(f, Ramp(600)))), kAudioBadFormat);
  }
  EXPECT_TRUE(audio_->events.empty());
}

TEST_F(WavePlayerTest, ARateChangeWaitsForTheFirstSoundAndReopens) {
  const std::vector<uint8_t> first = Image(kSpeech, Ramp(11025));
  const std::vector<uint8_t> second = Image(PcmFormat{22050, 8, 1}, Ramp(2205));
  PlayWaveBuffer(first.data(), first.size());
  PlayWaveBuffer(second.data(), second.size());
  PlayOut();
  // The second image's rate differs, so its open waits until the first has played out and closed,
  // then opens the device again.
  EXPECT_EQ(audio_->events, (std::vector<std::string>{
                                "open 11025/8/1", "write 11025", "done 11025", "release", "close",
                                "open 22050/8/1", "write 2205", "done 2205", "release", "close"}));
  // The first image is 11025 samples at 11025 Hz, so the second block cannot be queued before 1000
  // ms.
  EXPECT_GE(audio_->blocks[1].queued_ms, 1000);
}

TEST_F(WavePlayerTest, SameFormatSoundsShareTheOpenDevice) {
  const std::vector<uint8_t> image = Image(kSpeech, Ramp(1000));
  PlayWaveBuffer(image.data(), image.size());
  PlayWaveBuffer(image.data(), image.size());
  PlayOut();
  EXPECT_EQ(audio_->opens.size(), 1u);
  // The same format reuses the open device, so the second block is queued at once.
  EXPECT_EQ(audio_->blocks[1].queued_ms, 0);
}

TEST_F(WavePlayerTest, ABusyDeviceIsRetriedEvery100Ms) {
  audio_->busy_answers = 3;
  EXPECT_EQ(PlayWaveFile(File("b.wav", WaveBytes(kSpeech, Ramp(300)))), 0);
  EXPECT_EQ(audio_->events[0], "busy");
  // Three busy answers take events 0 to 2, each followed by a 100 ms wait, so the block is queued
  // at 300 ms.
  EXPECT_EQ(audio_->events[3], "open 11025/8/1");
  EXPECT_EQ(audio_->blocks[0].queued_ms, 300);
}

TEST_F(WavePlayerTest, ADeviceBusyForTenSecondsIsGivenUp) {
  audio_->busy_answers = 1000;
  EXPECT_EQ(PlayWaveFile(File("b.wav", WaveBytes(kSpeech, Ramp(300)))), kAudioBusy);
  // 100 attempts use 100 answers and 99 waits of 100 ms, which gives 9900 ms.
  EXPECT_EQ(audio_->busy_answers, 900);
  EXPECT_EQ(Now(), 9900);
}

TEST_F(WavePlayerTest, OpenErrorsAreReturnedAtOnce) {
  audio_->open_result = kAudioNoDriver;
  EXPECT_EQ(PlayWaveFile(File("n.wav", WaveBytes(kSpeech, Ramp(300)))), kAudioNoDriver);
  const std::vector<uint8_t> image = Image(kSpeech, Ramp(300));
  // PlayWaveBuffer discards the open error, and nothing is queued.
  PlayWaveBuffer(image.data(), image.size());  // the error is dropped
  EXPECT_FALSE(WaveBusy());
  EXPECT_EQ(Now(), 0);
}

TEST_F(WavePlayerTest, WithoutAnyDeviceSoundFailsAtOnce) {
  // With a null device installed, every open fails with kAudioNoDriver.
  SetAudioDevice(nullptr);
  EXPECT_EQ(PlayWaveFile(File("n.wav", WaveBytes(kSpeech, Ramp(300)))), kAudioNoDriver);
  EXPECT_FALSE(WaveBusy());
  EXPECT_EQ(Now(), 0);
}

// The block-done handler runs inside an event pump: it shows the message and goes on,
// leaving every key for the program's own reader.
TEST_F(WavePlayerTest, CompletionErrorsAreShownWithoutReadingKeys) {
  const struct {
    int code;
    const char* message;
  } kCases[] = {
      {5, "Specified device handle is invalid."},
      {6, "No device driver is present."},
      {7, "Unable to allocate or lock memory."},
      {33, "The data block pointed to by the pwh parameter is still in queue"},
      {11, ""},
  };
  for (const auto& c : kCases) {
    ClrScr();
    audio_->release_results = {c.code};
    // Three keys are scripted. Three still being left afterwards shows that the block-done handler
    // read none of them.
    console_.TypeText("ok\r");
    const std::vector<uint8_t> image = Image(kSpeech, Ramp(300));
    PlayWaveBuffer(image.data(), image.size());
    PlayOut();
    EXPECT_EQ(console_.ScriptLeft(), 3u) << c.code;  // no key was taken
    EXPECT_EQ(console_.ScreenRow(1).substr(0, std::string(c.message).size()), c.message);
    // The code is kept even when it has no message.
    EXPECT_EQ(rt_.runtime.player().release_error(), c.code);
    // The device closed because the queue ran dry, which means the failed release still freed the
    // slot.
    EXPECT_FALSE(audio_->is_open);  // the slot was given back all the same
    EXPECT_EQ(ReadKey(), 'o');
    EXPECT_EQ(ReadKey(), 'k');
    EXPECT_EQ(ReadKey(), 13);
  }
}

}  // namespace
}  // namespace tessaron
