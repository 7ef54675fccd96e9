/*
 * Table tests for the pure speech builders. They check NumberToWords text, the names
 * NumberWordRecordings gives (cut, without tildes, feminine endings), and that every produced name
 * is a known recording. They also check the steps of TimeSteps and DateSteps, expanded through
 * Played, DayOfWeek on known dates and extreme years, and how GatherSamples splits and cuts.
 */
#include "speech/number_recordings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "speech/numbers.h"
#include "speech/recording_names.h"
#include "speech/routing_testing.h"

namespace tessaron {
namespace {

// Covers singular and plural scales, "cem" against "cento", the "e" placed only before the last
// group with words, and "mil" without "um".
TEST(NumberToWordsTest, Table) {
  static const struct {
    uint64_t n;
    const char* words;
  } kCases[] = {
      {0, "zero"},
      {1, "um"},
      {7, "sete"},
      {10, "dez"},
      {16, "dezesseis"},
      {17, "dezessete"},
      {20, "vinte"},
      {21, "vinte e um"},
      {99, "noventa e nove"},
      {100, "cem"},
      {101, "cento e um"},
      {110, "cento e dez"},
      {200, "duzentos"},
      {999, "novecentos e noventa e nove"},
      {1000, "mil "},
      {1001, "mil e um"},
      {1100, "mil e cem"},
      {2000, "dois mil "},
      {2009, "dois mil e nove"},
      {2500, "dois mil e quinhentos"},
      {100000, "cem mil "},
      {123456, "cento e vinte e tres mil e quatrocentos e cinquenta e seis"},
      {999999, "novecentos e noventa e nove mil e novecentos e noventa e nove"},
      {1000000, "um milh\343o "},
      {2000001, "dois milh\365es e um"},
      {1234000, "um milh\343o e duzentos e trinta e quatro mil "},
      {1000000000, "um bilh\343o "},
      {3000000000000, "tres trilh\365es "},
      {1000000000001, "um trilh\343o e um"},
      // Only the last fifteen digits count.
      {1000000000000007, "sete"},
      {18446744073709551615ULL,
       "setecentos e quarenta e quatro trilh\365es setenta e tres bilh\365es "
       "setecentos e nove milh\365es quinhentos e cinquenta e um mil e seiscentos "
       "e quinze"},
  };
  // Streaming n names the failing case.
  for (const auto& c : kCases) EXPECT_EQ(NumberToWords(c.n), c.words) << c.n;
}

// 16 and 17 show why dezessete needs its own name, and 474 shows a word cut to seven letters.
TEST(NumberWordRecordingsTest, NamesAreCutToEightWithoutTildes) {
  EXPECT_EQ(NumberWordRecordings(NumberToWords(0), false), Names({"_zero"}));
  EXPECT_EQ(NumberWordRecordings(NumberToWords(17), false), Names({"_dezeset"}));
  EXPECT_EQ(NumberWordRecordings(NumberToWords(16), false), Names({"_dezesse"}));
  EXPECT_EQ(NumberWordRecordings(NumberToWords(474), false),
            Names({"_quatroc", "_e", "_setenta", "_e", "_quatro"}));
  EXPECT_EQ(NumberWordRecordings(NumberToWords(2000001), false),
            Names({"_dois", "_milhoes", "_e", "_um"}));
  EXPECT_EQ(NumberWordRecordings(NumberToWords(1000000), false), Names({"_um", "_milhao"}));
  EXPECT_EQ(NumberWordRecordings(NumberToWords(2000000000000), false),
            Names({"_dois", "_trilhoe"}));
  EXPECT_EQ(NumberWordRecordings("", false), Names{});
  // Leading, repeated and trailing blanks give no names.
  EXPECT_EQ(NumberWordRecordings("  um   dois ", false), Names({"_um", "_dois"}));
}

// The "mil " cases end in a blank, so their "_um" and "_dois" stay masculine.
TEST(NumberWordRecordingsTest, FeminineChangesOnlyTheLastWord) {
  static const struct {
    const char* words;
    Names names;
  } kCases[] = {
      {"um", {"_uma"}},
      {"dois", {"_duas"}},
      {"vinte e dois", {"_vinte", "_e", "_duas"}},
      {"vinte e um", {"_vinte", "_e", "_uma"}},
      {"um mil ", {"_um", "_mil"}},
      {"dois mil ", {"_dois", "_mil"}},
      {"tres", {"_tres"}},
  };
  for (const auto& c : kCases) EXPECT_EQ(NumberWordRecordings(c.words, true), c.names) << c.words;
  EXPECT_EQ(NumberWordRecordings("vinte e dois", false), Names({"_vinte", "_e", "_dois"}));
}

// A grid of each digit times each scale plus 0 or 11..19 reaches every unit, teen, tens, hundreds
// and scale word in both genders: 1400 conversions.
TEST(NumberWordRecordingsTest, EveryNameIsAKnownRecording) {
  std::vector<std::string> known(std::begin(recording::kNumberWords),
                                 std::end(recording::kNumberWords));
  for (uint64_t n : {0ULL, 1ULL, 2ULL, 3ULL, 4ULL, 5ULL, 6ULL, 7ULL, 8ULL, 9ULL}) {
    for (uint64_t scale :
         {1ULL, 10ULL, 100ULL, 1000ULL, 1000000ULL, 1000000000ULL, 1000000000000ULL}) {
      for (uint64_t extra : {0ULL, 11ULL, 12ULL, 13ULL, 14ULL, 15ULL, 16ULL, 17ULL, 18ULL, 19ULL}) {
        for (bool feminine : {false, true}) {
          for (const std::string& name :
               NumberWordRecordings(NumberToWords(n * scale + extra), feminine)) {
            EXPECT_NE(std::find(known.begin(), known.end(), name), known.end()) << name;
          }
        }
      }
    }
  }
}

// The recordings a list of steps plays, numbers expanded to their words.
Names Played(const std::vector<SpokenStep>& steps) {
  Names out;
  for (const SpokenStep& step : steps) {
    if (step.kind == SpokenStep::kRecording) {
      out.push_back(step.text);
    } else {
      // Number steps expand with the step's own feminine flag.
      for (std::string& name : NumberWordRecordings(step.text, step.feminine)) {
        out.push_back(std::move(name));
      }
    }
  }
  return out;
}

// Hours take "_uma" and "_duas" (also inside "vinte e duas"), minutes stay masculine, 0 and 1
// hours take "_hora", and 14:00 has no minute steps.
TEST(TimeStepsTest, HoursAreFeminineMinutesMasculine) {
  static const struct {
    int h, m;
    Names names;
  } kCases[] = {
      {14, 0, {"_quatorz", "_horas"}},
      {1, 1, {"_uma", "_hora", "_um", "_minuto"}},
      {0, 30, {"_zero", "_hora", "_trinta", "_minutos"}},
      {2, 2, {"_duas", "_horas", "_dois", "_minutos"}},
      {22, 22, {"_vinte", "_e", "_duas", "_horas", "_vinte", "_e", "_dois", "_minutos"}},
      {17, 59, {"_dezeset", "_horas", "_cinquen", "_e", "_nove", "_minutos"}},
  };
  for (const auto& c : kCases) EXPECT_EQ(Played(TimeSteps(c.h, c.m)), c.names) << c.h << ":" << c.m;
}

// 1/3/2009 is a Sunday and uses "_primeir". 1999 says only "noventa e nove". 2100 ends at "_e",
// because its last two digits are 0. 1900 says nothing after the second "_de".
TEST(DateStepsTest, Table) {
  static const struct {
    int d, m, y;
    Names names;
  } kCases[] = {
      {1,
       3,
       2009,
       {"_Domingo", "_primeir", "_de", "_Marco", "_de", "_dois", "_mil", "_e", "_nove"}},
      {25,
       12,
       1999,
       {"_Sabado", "_vinte", "_e", "_cinco", "_de", "_Dezembr", "_de", "_noventa", "_e", "_nove"}},
      {1, 1, 2000, {"_Sabado", "_primeir", "_de", "_Janeiro", "_de", "_dois", "_mil"}},
      {2, 2, 2100, {"_Terca", "_dois", "_de", "_Feverei", "_de", "_dois", "_mil", "_e"}},
      {17,
       9,
       2024,
       {"_Terca", "_dezeset", "_de", "_Setembr", "_de", "_dois", "_mil", "_e", "_vinte", "_e",
        "_quatro"}},
      {1, 3, 1900, {"_Quinta", "_primeir", "_de", "_Marco", "_de"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Played(DateSteps(c.d, c.m, c.y)), c.names) << c.d << "/" << c.m << "/" << c.y;
  }
  // A date the calendar cannot place still says what it can, and reads nothing out of range.
  EXPECT_EQ(Played(DateSteps(5, 13, 2009)),
            Names({"_cinco", "_de", "_de", "_dois", "_mil", "_e", "_nove"}));
  // Here DayOfWeek gives -1, so there is no weekday; day 0 is spoken as "zero", and neither month
  // nor year adds anything.
  EXPECT_EQ(Played(DateSteps(0, 0, 0)), Names({"_zero", "_de", "_de"}));
}

TEST(DayOfWeekTest, KnownDates) {
  EXPECT_EQ(DayOfWeek(1, 3, 2009), 0);
  // Worked: February counts in 1999, so 1999 + 499 - 19 + 4 + 3 + 29 = 2515, and 2515 % 7 = 2,
  // Tuesday.
  EXPECT_EQ(DayOfWeek(29, 2, 2000), 2);
  EXPECT_EQ(DayOfWeek(1, 1, 1970), 4);
  EXPECT_EQ(DayOfWeek(15, 10, 1582), 5);
  // Extreme years must still give a weekday in 0..6.
  for (int year : {-2147483647 - 1, -401, -1, 0, 2147483647}) {
    const int day = DayOfWeek(28, 2, year);
    EXPECT_TRUE(day >= 0 && day <= 6) << year;
  }
  EXPECT_EQ(DayOfWeek(1, 0, 2009), -1);
  EXPECT_EQ(DayOfWeek(32, 1, 2009), -1);
}

TEST(GatherSamplesTest, SplitsInOrderAndCutsLongOnes) {
  const std::string a(20000, 'a'), b(15000, 'b'), c(5000, 'c'), huge(40000, 'h');
  // 20000 + 15000 exceeds 30000, so b starts a second buffer, and c (5000) still fits beside it.
  auto buffers = GatherSamples({a, b, c});
  ASSERT_EQ(buffers.size(), 2u);
  EXPECT_EQ(buffers[0], a);
  EXPECT_EQ(buffers[1], b + c);

  // huge is cut to 30000 and does not fit after c, so it gets its own buffer. The empty string is
  // skipped, and the last c cannot join the full buffer.
  buffers = GatherSamples({c, huge, "", c});
  ASSERT_EQ(buffers.size(), 3u);
  EXPECT_EQ(buffers[0], c);
  EXPECT_EQ(buffers[1], std::string(30000, 'h'));
  EXPECT_EQ(buffers[2], c);

  EXPECT_TRUE(GatherSamples({"", ""}).empty());
  // A recording of exactly capacity fits in a single buffer.
  EXPECT_EQ(GatherSamples({std::string(30000, 'x')}).size(), 1u);
}

}  // namespace
}  // namespace tessaron
