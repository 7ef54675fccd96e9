/*
 * Drives the spoken numbers, time and date against captured playback. The fixture records the
 * number and date words, and each test speaks and then compares the recording names heard. Some
 * tests also check the played audio blocks for their count, size, format or finish time.
 * ForgetHeard clears only the names between cases, so the list of blocks keeps growing across
 * them.
 */
#include "speech/numbers.h"

#include <gtest/gtest.h>

#include "base/wave_testing.h"
#include "speech/routing_testing.h"

namespace tessaron {
namespace {

class NumbersTest : public SpeakingTest {
 protected:
  void SetUp() override {
    SpeakingTest::SetUp();
    RecordAll();
  }
};

TEST_F(NumbersTest, NumberWordsPlayJoinedInOneBuffer) {
  SpeakNumberWords(NumberToWords(0), false);
  SpeakNumberWords(NumberToWords(17), false);
  SpeakNumberWords(NumberToWords(16), false);
  SpeakNumberWords(NumberToWords(2022), false);
  EXPECT_EQ(Heard(), Names({"_zero", "_dezeset", "_dezesse", "_dois", "_mil", "_e", "_vinte", "_e",
                            "_dois"}));
  // One block per number: the words follow each other without a gap.
  ASSERT_EQ(audio_->blocks.size(), 4u);
  // 2022 is "dois mil e vinte e dois": six words of 201 bytes each, all joined in the fourth
  // block.
  EXPECT_EQ(audio_->blocks[3].bytes.size(), 6u * 201);
  EXPECT_EQ(audio_->blocks[3].format, (PcmFormat{11025, 8, 1}));
}

TEST_F(NumbersTest, FeminineOnlyChangesTheLastWord) {
  SpeakNumberWords("vinte e dois", true);
  SpeakNumberWords("um", true);
  EXPECT_EQ(Heard(), Names({"_vinte", "_e", "_duas", "_uma"}));
}

TEST_F(NumbersTest, MissingAndOddRecordings) {
  // A word without a recording is skipped; the others still play.
  std::remove((letters_ + "_e.wav").c_str());
  SpeakNumberWords(NumberToWords(21), false);
  EXPECT_EQ(Heard(), Names({"_vinte", "_um"}));

  // A file of 44 bytes or less adds nothing.
  ForgetHeard();
  // A 44-byte file is a bare header with no samples, and the empty file is not a usable wave file;
  // both are left out while "cinco" still plays.
  WriteLettersFile("_tres.wav", std::string(44, 'x'));
  WriteLettersFile("_quatro.wav", "");
  SpeakNumberWords("tres quatro cinco", false);
  EXPECT_EQ(Heard(), Names({"_cinco"}));
}

TEST_F(NumbersTest, LongWordsSpillIntoMoreBuffersInOrder) {
  Record("_vinte", 20000);
  Record("_dois", 20000);
  SpeakNumberWords(NumberToWords(22), false);
  EXPECT_EQ(Heard(), Names({"_vinte", "_e", "_dois"}));
  ASSERT_EQ(audio_->blocks.size(), 2u);
  // "vinte" (20 001 bytes) and "e" (201) fit together under the 30 000-sample buffer. Adding
  // "dois" would pass that limit, so "dois" starts the second buffer.
  EXPECT_EQ(audio_->blocks[0].bytes.size(), 20001u + 201);
  EXPECT_EQ(audio_->blocks[1].bytes.size(), 20001u);
  EXPECT_LT(audio_->blocks[0].finished_ms, audio_->blocks[1].finished_ms);

  // A recording longer than a buffer keeps its first 30 000 samples.
  ForgetHeard();
  Record("_sete", 40000);
  SpeakNumberWords("sete", false);
  // ForgetHeard cleared only the names, so the two earlier blocks remain and this one is the
  // third.
  ASSERT_EQ(audio_->blocks.size(), 3u);
  EXPECT_EQ(audio_->blocks[2].bytes.size(), 30000u);
}

TEST_F(NumbersTest, Times) {
  static const struct {
    int h, m;
    Names heard;
  } kCases[] = {
      {14, 0, {"_quatorz", "_horas"}},
      {1, 1, {"_uma", "_hora", "_um", "_minuto"}},
      {0, 30, {"_zero", "_hora", "_trinta", "_minutos"}},
      {2, 2, {"_duas", "_horas", "_dois", "_minutos"}},
      {22, 22, {"_vinte", "_e", "_duas", "_horas", "_vinte", "_e", "_dois", "_minutos"}},
  };
  for (const auto& c : kCases) {
    ForgetHeard();
    // Zero hours takes the singular "hora", and a whole hour such as 14:00 says no minutes at all.
    SpeakTimeOf(c.h, c.m);
    EXPECT_EQ(Heard(), c.heard) << c.h << ":" << c.m;
  }
}

TEST_F(NumbersTest, Dates) {
  static const struct {
    int d, m, y;
    Names heard;
  } kCases[] = {
      {1,
       3,
       2009,
       {"_Domingo", "_primeir", "_de", "_Marco", "_de", "_dois", "_mil", "_e", "_nove"}},
      {31,
       12,
       1999,
       {"_Sexta", "_trinta", "_e", "_um", "_de", "_Dezembr", "_de", "_noventa", "_e", "_nove"}},
      {2, 1, 2000, {"_Domingo", "_dois", "_de", "_Janeiro", "_de", "_dois", "_mil"}},
      {5, 6, 2100, {"_Sabado", "_cinco", "_de", "_Junho", "_de", "_dois", "_mil", "_e"}},
  };
  for (const auto& c : kCases) {
    ForgetHeard();
    SpeakDateOf(c.d, c.m, c.y);
    EXPECT_EQ(Heard(), c.heard) << c.d << "/" << c.m << "/" << c.y;
  }
}

TEST_F(NumbersTest, TheClocksTimeAndDate) {
  // The fake clock starts on Sunday 1 March 2009 at 12:00.
  console_.clock().Advance((3 * 60 + 5) * 60 * 1000);
  SpeakTime();
  EXPECT_EQ(Heard(), Names({"_quinze", "_horas", "_cinco", "_minutos"}));
  ForgetHeard();
  SpeakDate();
  EXPECT_EQ(Heard(), Names({"_Domingo", "_primeir", "_de", "_Marco", "_de", "_dois", "_mil", "_e",
                            "_nove"}));
}

TEST_F(NumbersTest, AKeyStopsTheRest) {
  console_.TypeTextNow("a");
  SpeakDateOf(1, 3, 2009);
  // A key already queued stops the steps before the first one sounds, and it stays queued for
  // ReadKey.
  EXPECT_EQ(Heard(), Names{});
  EXPECT_EQ(ReadKey(), 'a');
  // Escape arrives 30 ms after the start, so only the weekday and the day are heard before the
  // remaining steps are skipped.
  console_.PressKeyAt(Now() + 30, kVkEscape);
  ForgetHeard();
  SpeakDateOf(2, 3, 2009);
  EXPECT_EQ(Heard(), Names({"_Segunda", "_dois"}));
}

}  // namespace
}  // namespace tessaron
