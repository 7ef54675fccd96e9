/*
 * Runs MbrolaOutput against a recording double of the library and a test runtime's wave player.
 * Cases check the exact call sequence the double records, and the sizes, format and bytes of the
 * blocks the captured audio receives. The front end is started in SetUp on the portug data files.
 * Cases that loop over a table emplace a fresh runtime for each row, so each row's audio is
 * counted alone.
 */
#include "frontend/mbrola_output.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "frontend/recording_mbrola.h"
#include "frontend/text_to_phoneme_lines.h"
#include "speech/test_runtime.h"
#include "speech/wave_player.h"

namespace tessaron::frontend {
namespace {

using Calls = std::vector<std::string>;

class SilentMessages final : public MessageBox {
 public:
  void Show(const std::string&) override {}
};

// The wave player of whichever runtime the case has made last.
class LatestPlayer final : public PcmOutput {
 public:
  // Holds a pointer to the fixture's optional, so a runtime emplaced later is the one used.
  explicit LatestPlayer(const std::optional<TestRuntime>* rt) : rt_(rt) {}
  bool PlayPcm(const uint8_t* data, size_t length, const PcmFormat& format) override {
    return Player().PlayPcm(data, length, format);
  }
  bool Busy() override { return Player().Busy(); }
  void Stop() override { Player().Stop(); }
  int QueuedBlocks() const override { return Player().QueuedBlocks(); }
  size_t BlockBytes() const override { return Player().BlockBytes(); }

 private:
  // The const_cast lets the const queries of PcmOutput reach the player through the const pointer.
  WavePlayer& Player() const { return const_cast<TestRuntime&>(**rt_).runtime.player(); }
  const std::optional<TestRuntime>* rt_;
};

class MbrolaOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Emplaced first, so player_ has a runtime behind it in every case.
    rt_.emplace();
    const std::string d = TESSARON_FRONTEND_SOURCE_DATA;
    ASSERT_TRUE(front_end_.FrontEndStart("mydb", d + "/portug.nrl", d + "/portug.exc",
                                         d + "/portug.abr", d + "/portug.pro",
                                         TESSARON_FRONTEND_DFN));
    // Drops the calls made while starting, so each case compares only its own.
    mbrola_.calls.clear();
  }

  std::vector<size_t> BlockSizes() const {
    std::vector<size_t> sizes;
    for (const CapturedBlock& block : rt_->audio->blocks) sizes.push_back(block.bytes.size());
    return sizes;
  }

  // A fresh runtime per case of a table: emplace again.
  std::optional<TestRuntime> rt_;
  RecordingMbrola mbrola_;
  SilentMessages messages_;
  FrontEnd front_end_{&mbrola_, &messages_};
  LatestPlayer player_{&rt_};
  MbrolaOutput output_{&front_end_, &player_};
};

TEST_F(MbrolaOutputTest, BlankTextMakesNoCallAndSucceeds) {
  for (const char* text : {"", "   ", " \t\r\n \x01 "}) {
    EXPECT_TRUE(output_.FrontEndSpeak(text)) << '"' << text << '"';
  }
  EXPECT_EQ(mbrola_.calls, Calls{});
  EXPECT_TRUE(rt_->audio->blocks.empty());
}

TEST_F(MbrolaOutputTest, LinesGoWithCrLfEmptyOnesOnlyLastAndTheLastIsFlushed) {
  // The empty second line is skipped; the empty last one is written with CR LF and then flushed.
  EXPECT_TRUE(output_.SpeakPhonemeLines({"a 100", "", "b 50 50 200", ""}));
  // Each line's reads end at the first Read 0. LastError follows every write, and Flush comes
  // between the last write's check and its read.
  EXPECT_EQ(mbrola_.calls,
            (Calls{"Reset", "Write a 100\r\n", "LastError", "Read 0", "Write b 50 50 200\r\n",
                   "LastError", "Read 0", "Write \r\n", "LastError", "Flush", "Read 0"}));
}

TEST_F(MbrolaOutputTest, TheTextGoesThroughThePassesWithTheVoiceFactors) {
  output_.FrontEndSetProsody(1.4, 1.3);
  const std::string text = "Bom dia, tudo bem?";
  const std::vector<std::string> lines = TextToPhonemeLines(text, front_end_.tables(), 1.4, 1.3);
  ASSERT_GT(lines.size(), 5u);
  // Factors other than 1 change the lines, so the comparison shows they were applied.
  ASSERT_NE(lines, TextToPhonemeLines(text, front_end_.tables(), 1.0, 1.0));
  EXPECT_TRUE(output_.FrontEndSpeak(text));
  Calls writes;
  for (const std::string& call : mbrola_.calls) {
    if (call.starts_with("Write ")) writes.push_back(call.substr(6));
  }
  Calls expected;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].empty() || i + 1 == lines.size()) expected.push_back(lines[i] + "\r\n");
  }
  EXPECT_EQ(writes, expected);
  EXPECT_EQ(mbrola_.calls.front(), "Reset");
  EXPECT_EQ(mbrola_.calls[mbrola_.calls.size() - 2], "Flush");
}

TEST_F(MbrolaOutputTest, SamplesArePlayedInBlocksOfAboutHalfASecond) {
  const struct {
    std::vector<int> reads;  // samples per read
    std::vector<size_t> blocks;
  } kCases[] = {
      // A full 16 000-sample block first plays what is buffered, then fills the buffer.
      {{100, 16000}, {256, 32000}},
      {{16000, 16000}, {32000, 32000}},
      // The buffer goes out when the next read would take it to 16 000 bytes.
      {{3000, 3000, 3000}, {12000, 6000}},
      {{4000, 4000, 4000}, {8000, 8000, 8000}},
  };
  for (const auto& c : kCases) {
    rt_.emplace();
    // Each number is the sample count one Read answers, in order.
    mbrola_.read_counts.assign(c.reads.begin(), c.reads.end());
    EXPECT_TRUE(output_.SpeakPhonemeLines({"a 100"}));
    std::vector<size_t> sizes;
    for (const CapturedBlock& block : rt_->audio->blocks) {
      sizes.push_back(block.bytes.size());
      EXPECT_EQ(block.format, (PcmFormat{16000, 16, 1}));
    }
    EXPECT_EQ(sizes, c.blocks) << "first read " << c.reads[0];
    // The first block holds the first read's samples, little-endian.
    ASSERT_FALSE(rt_->audio->blocks.empty());
    const std::vector<uint8_t>& first = rt_->audio->blocks[0].bytes;
    // A sample of 1 stored low byte first gives the bytes 1 and 0.
    EXPECT_EQ(first[0], 1);
    EXPECT_EQ(first[1], 0);
    // The last sample of the first read starts at byte 2 * reads[0] - 2.
    EXPECT_EQ(first[2 * c.reads[0] - 2], 1);
  }
}

TEST_F(MbrolaOutputTest, ASmallUtteranceIsPaddedWithSilenceTo256Bytes) {
  // 100 samples make 200 bytes, short of 256, so 56 zero bytes follow them.
  mbrola_.read_counts = {60, 40};
  EXPECT_TRUE(output_.SpeakPhonemeLines({"a 100", "b 100"}));
  ASSERT_EQ(BlockSizes(), std::vector<size_t>{256});
  std::vector<uint8_t> expected(256, 0);
  // Samples of 1 give a 1 in each even byte of the first 200.
  for (size_t i = 0; i < 200; i += 2) expected[i] = 1;
  EXPECT_EQ(rt_->audio->blocks[0].bytes, expected);
}

TEST_F(MbrolaOutputTest, SpeedOptionsAreOffWhileTheVoicePlaysAndPutBackAfter) {
  const struct { bool fast, compress; } kCases[] = {{true, false}, {false, true}, {true, true}};
  for (const auto& c : kCases) {
    rt_.emplace();
    SetWaveFast(c.fast);
    SetWaveCompress(c.compress);
    // 8 000 samples are 16 000 bytes, played as a single block after the loop.
    mbrola_.read_counts = {8000};
    output_.SpeakPhonemeLines({"a 500"});
    ASSERT_EQ(rt_->audio->opens.size(), 1u);
    EXPECT_EQ(rt_->audio->opens[0], (PcmFormat{16000, 16, 1}));
    ASSERT_EQ(rt_->audio->blocks.size(), 1u);
    EXPECT_EQ(rt_->audio->blocks[0].bytes.size(), 16000u);
    // The speed settings read back as they were set before speaking.
    EXPECT_EQ(WaveFast(), c.fast);
    EXPECT_EQ(WaveCompress(), c.compress);
  }
}

TEST_F(MbrolaOutputTest, AnErrorResetsTheLibraryAndTheUtteranceGoesOn) {
  // Every LastError answers 7, so each write is followed by a Reset and the result is false. Reads
  // that answer 0 make no further error check.
  mbrola_.last_error = 7;
  EXPECT_FALSE(output_.SpeakPhonemeLines({"a 100", "xx 50"}));
  EXPECT_EQ(mbrola_.calls, (Calls{"Reset", "Write a 100\r\n", "LastError", "Reset", "Read 0",
                                  "Write xx 50\r\n", "LastError", "Reset", "Flush", "Read 0"}));
}

TEST_F(MbrolaOutputTest, AFailedReadIsAnErrorOnlyWhenTheLibrarySaysSo) {
  mbrola_.read_counts = {-1};
  // Read -1 with LastError 0 is not an error: there is no Reset and the result stays true.
  EXPECT_TRUE(output_.SpeakPhonemeLines({"a 100"}));
  EXPECT_EQ(mbrola_.calls,
            (Calls{"Reset", "Write a 100\r\n", "LastError", "Flush", "Read -1", "LastError"}));
  mbrola_.calls.clear();
  mbrola_.read_counts = {50, -1};
  mbrola_.last_error = 3;
  // Here the write's error already makes the result false. The 50 samples read first (100 bytes)
  // are still padded and played.
  EXPECT_FALSE(output_.SpeakPhonemeLines({"a 100"}));
  EXPECT_EQ(mbrola_.calls, (Calls{"Reset", "Write a 100\r\n", "LastError", "Reset", "Flush",
                                  "Read 50", "Read -1", "LastError", "Reset"}));
  // The samples read before the failure are still heard.
  EXPECT_EQ(BlockSizes(), std::vector<size_t>{256});
}

TEST_F(MbrolaOutputTest, NothingIsCalledWithoutAStartedFrontEnd) {
  // With the front end shut down, both paths answer false without a library call.
  front_end_.FrontEndShutdown();
  mbrola_.calls.clear();
  EXPECT_FALSE(output_.FrontEndSpeak("Bom dia"));
  EXPECT_FALSE(output_.SpeakPhonemeLines({"a 100"}));
  EXPECT_EQ(mbrola_.calls, Calls{});
}

TEST_F(MbrolaOutputTest, BusyAndStopAreTheWavePlayers) {
  // Three full reads: two blocks play during the loop and the third after it, so sound is still
  // queued when Busy is asked.
  mbrola_.read_counts = {16000, 16000, 16000};
  output_.SpeakPhonemeLines({"a 3000"});
  EXPECT_TRUE(output_.FrontEndBusy());
  output_.FrontEndStop();
  EXPECT_FALSE(output_.FrontEndBusy());
  // Stop shows as one audio reset, and the last queued block is marked dropped.
  EXPECT_EQ(rt_->audio->resets, 1);
  EXPECT_TRUE(rt_->audio->blocks.back().dropped);
}

TEST_F(MbrolaOutputTest, FactorsStartAtOneAndKeepWhatIsSet) {
  EXPECT_EQ(output_.duration_factor(), 1.0);
  EXPECT_EQ(output_.pitch_factor(), 1.0);
  // 21.0 / 11 has no exact binary form, and the getter must return the same double.
  output_.FrontEndSetProsody(0.8, 21.0 / 11);
  EXPECT_EQ(output_.duration_factor(), 0.8);
  EXPECT_EQ(output_.pitch_factor(), 21.0 / 11);
}

}  // namespace
}  // namespace tessaron::frontend
