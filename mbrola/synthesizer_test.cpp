#include "mbrola/synthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "mbrola/testing_voice.h"

namespace tessaron::mbrola {
namespace {

constexpr double kSamplesPerMs = 16;
constexpr double kTestPeriod = 160;

class SynthesizerTest : public ::testing::Test {
 protected:
  explicit SynthesizerTest(std::vector<std::pair<std::string, std::string>> missing = {})
      : db_(MakeTestDatabase({"_", "a", "i", "s"}, missing)), index_(db_), synth_(&db_, &index_) {}

  // Adds the lines; the lacks reported, in order.
  std::vector<Lack> Add(const std::vector<std::string>& lines) {
    std::vector<Lack> lacks;
    for (const std::string& line : lines) {
      ParsedLine p = ParsePhonemeLine(line);
      EXPECT_EQ(p.kind, LineKind::kPhone) << line;
      std::string why;
      Lack lack = synth_.Add(p.phone, &why);
      if (lack != Lack::kNothing) lacks.push_back(lack);
    }
    return lacks;
  }
  std::vector<int16_t> ReadAll(size_t piece = 1000) {
    std::vector<int16_t> out;
    std::vector<int16_t> buffer(piece);
    while (size_t n = synth_.Read(buffer.data(), piece))
      out.insert(out.end(), buffer.begin(), buffer.begin() + n);
    return out;
  }
  std::vector<int16_t> Speak(const std::vector<std::string>& lines) {
    Add(lines);
    std::string why;
    EXPECT_EQ(synth_.Flush(&why), Lack::kNothing);
    return ReadAll();
  }
  double PitchAround(const std::vector<int16_t>& s, double ms) {
    size_t center = static_cast<size_t>(ms * kSamplesPerMs), half = 480;  // 60 ms in all
    return MeasurePitch(s.data() + center - half, 2 * half);
  }

  Database db_;
  UnitIndex index_;
  Synthesizer synth_;
};

TEST_F(SynthesizerTest, LengthIsTheSumOfTheDurations) {
  static const struct {
    std::vector<std::string> lines;
    double total_ms;
  } kCases[] = {
      {{"a 100"}, 100},
      {{"_ 50", "a 120 50 200", "s 80", "i 150 20 120 80 300", "_ 50"}, 450},
      {{"a 33.3", "i 0", "a 0.5", "s 71.7"}, 105.5},
      {{"_ 10", "a 2000 0 60", "_ 10"}, 2020},   // slow: longest periods
      {{"a 500 50 900", "i 500 50 950"}, 1000},  // fast
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.lines[0] + " ... " + std::to_string(c.lines.size()) + " phones");
    synth_.Reset();
    std::vector<int16_t> out = Speak(c.lines);
    // Within one period of the recordings for every phone, whatever the pitch.
    EXPECT_NEAR(static_cast<double>(out.size()), c.total_ms * kSamplesPerMs,
                kTestPeriod * static_cast<double>(c.lines.size()));
    EXPECT_FALSE(Silent(out.data(), out.size()));
  }
}

TEST_F(SynthesizerTest, PitchFollowsThePointsAndIsHeldOutsideThem) {
  std::vector<int16_t> out = Speak({"_ 100", "a 1000 10 150 90 250", "a 400", "_ 100"});
  static const struct {
    double ms;
    double hz;
  } kChecks[] = {
      {150, 150},   // the first point, 10 % into the vowel
      {600, 200},   // halfway between the points
      {1000, 250},  // the second point, 90 % into the vowel
      {1300, 250},  // held after the last point
  };
  for (const auto& c : kChecks) {
    EXPECT_NEAR(PitchAround(out, c.ms), c.hz, c.hz * 0.05) << "at " << c.ms << " ms";
  }
  // Before its first point an utterance is held at it.
  synth_.Reset();
  out = Speak({"a 600", "i 400 50 220"});
  EXPECT_NEAR(PitchAround(out, 200), 220, 11);
  // With no point the recordings' own pitch is kept.
  synth_.Reset();
  out = Speak({"a 500"});
  EXPECT_NEAR(PitchAround(out, 250), kTestPitchHz, 5);
}

TEST_F(SynthesizerTest, PitchOutsideTheVoicesRangeIsBroughtInside) {
  std::vector<int16_t> out = Speak({"a 300 50 5", "a 300 50 50000"});
  ASSERT_NEAR(static_cast<double>(out.size()), 600 * kSamplesPerMs, 2 * kTestPeriod);
  EXPECT_NEAR(PitchAround(out, 100), kMinPitchHz, kMinPitchHz * 0.05);
  EXPECT_NEAR(PitchAround(out, 520), kMaxPitchHz, kMaxPitchHz * 0.05);
}

TEST_F(SynthesizerTest, SamplesComeBeforeTheUtteranceEnds) {
  std::vector<std::string> lines;
  for (int i = 0; i < 20; ++i) lines.push_back(i % 2 ? "a 100 50 180" : "s 80");
  EXPECT_TRUE(Add(lines).empty());
  std::vector<int16_t> early = ReadAll();
  EXPECT_GT(early.size(), 15 * 80 * kSamplesPerMs);
  std::string why;
  synth_.Flush(&why);
  std::vector<int16_t> rest = ReadAll();
  EXPECT_NEAR(static_cast<double>(early.size() + rest.size()), 1800 * kSamplesPerMs, 1);
}

TEST_F(SynthesizerTest, APhoneWaitsForTheNextPhoneAndALaterPoint) {
  Add({"a 100"});
  EXPECT_TRUE(ReadAll().empty());  // its second half needs the next phone
  Add({"i 100"});
  EXPECT_TRUE(ReadAll().empty());  // a pitch point may still come for it
  Add({"s 100 50 200"});
  EXPECT_GT(ReadAll().size(), 100 * kSamplesPerMs);  // the a is settled
}

TEST_F(SynthesizerTest, ManyPhonesWithoutPointsDoNotWaitForever) {
  std::vector<std::string> lines(kMaxWaitingPhones + 10, "a 50");
  Add(lines);
  EXPECT_GT(ReadAll().size(), 0u);
}

TEST_F(SynthesizerTest, ResetForgetsEverything) {
  Add({"a 100", "i 100 50 150", "s 100 50 150"});
  synth_.Reset();
  EXPECT_TRUE(ReadAll().empty());
  std::vector<int16_t> out = Speak({"i 100"});
  EXPECT_EQ(out.size(), 1600u);
}

TEST_F(SynthesizerTest, ReadsInPiecesOfAnySize) {
  const std::vector<std::string> lines = {"_ 20", "a 100 0 130 100 170", "s 60", "i 90", "_ 30"};
  std::vector<int16_t> whole = Speak(lines);
  for (size_t piece : {1, 7, 160, 16000}) {
    synth_.Reset();
    Add(lines);
    std::string why;
    synth_.Flush(&why);
    EXPECT_EQ(ReadAll(piece), whole) << piece;
  }
}

TEST_F(SynthesizerTest, UnknownPhonemeIsReportedAndSilent) {
  std::string why;
  ParsedLine p = ParsePhonemeLine("x 100");
  Add({"a 100"});
  EXPECT_EQ(synth_.Add(p.phone, &why), Lack::kUnknownPhoneme);
  EXPECT_EQ(why, "unknown phoneme x");
  Add({"a 100"});  // x-a is not reported again
  synth_.Flush(&why);
  std::vector<int16_t> out = ReadAll();
  ASSERT_EQ(out.size(), 4800u);
  // From the middle of the a before it to the middle of the a after.
  EXPECT_TRUE(Silent(out.data() + 800 + 160, 3200 - 320));
  EXPECT_FALSE(Silent(out.data(), 600));
}

TEST(SynthesizerJoinTest, HalvesOfDifferentLoudnessMeetAtOneLevel) {
  Database db = MakeTestDatabase({"_", "a"});
  UnitIndex index(db);
  for (int16_t& s : db.units[index.Find(index.Phoneme("_"), index.Phoneme("a"))].samples) {
    s = static_cast<int16_t>(s / 2);  // the first half of "a" recorded at half the level
  }
  Synthesizer synth(&db, &index);
  std::string why;
  synth.Add(ParsePhonemeLine("a 400").phone, &why);
  synth.Flush(&why);
  std::vector<int16_t> out(6400);
  ASSERT_EQ(synth.Read(out.data(), out.size()), 6400u);
  auto peak = [&](size_t from) {
    return *std::max_element(out.begin() + from, out.begin() + from + 160);
  };
  const size_t middle = 3200;
  // Either side of the join the periods are as loud; away from it each half has its own level.
  EXPECT_NEAR(double(peak(middle - 320)) / peak(middle + 160), 1.0, 0.1);
  EXPECT_NEAR(double(peak(160)) / peak(6400 - 320), 0.5, 0.1);
}

TEST(SynthesizerBurstTest, ABurstIsLaidDownOnceWhenThePitchIsRaised) {
  // The first half of "a" is silence with one sharp burst on a pitch mark, as a stop's
  // release after its closure: there is no period to repeat.
  Database db = MakeTestDatabase({"_", "a"});
  UnitIndex index(db);
  Unit& unit = db.units[index.Find(index.Phoneme("_"), index.Phoneme("a"))];
  std::fill(unit.samples.begin() + unit.boundary, unit.samples.end(), 0);
  const uint32_t burst =
      *std::lower_bound(unit.marks.begin(), unit.marks.end(), unit.boundary + kTestHalf / 2);
  for (uint32_t j = 0; j < 10; ++j) {
    unit.samples[burst + j] = static_cast<int16_t>((j % 2 ? -8000 : 8000) * std::pow(0.7, j));
  }
  Synthesizer synth(&db, &index);
  std::string why;
  // Twice the recorded pitch, at the recorded length: every mark would serve two periods.
  synth.Add(ParsePhonemeLine("a 100 0 200 100 200").phone, &why);
  synth.Flush(&why);
  std::vector<int16_t> out(1600);
  ASSERT_EQ(synth.Read(out.data(), out.size()), 1600u);
  // In the first half, the samples of the burst's size come in one group only.
  int groups = 0;
  int16_t loudest = 0;
  for (size_t i = 0, last = 0; i < 800; ++i) {
    if (std::abs(out[i]) < 2000) continue;
    if (groups == 0 || i - last > 20) ++groups;
    last = i;
    loudest = std::max<int16_t>(loudest, static_cast<int16_t>(std::abs(out[i])));
  }
  EXPECT_EQ(groups, 1);
  EXPECT_NEAR(loudest, 8000, 800);  // laid down whole, not windowed away
}

class MissingDiphoneTest : public SynthesizerTest {
 protected:
  MissingDiphoneTest() : SynthesizerTest({{"a", "i"}}) {}
};

TEST_F(MissingDiphoneTest, GivesSilenceOfTheRightLength) {
  EXPECT_EQ(Add({"_ 50", "a 200 50 120", "i 300", "s 100"}),
            std::vector<Lack>{Lack::kMissingDiphone});
  std::string why;
  synth_.Flush(&why);
  std::vector<int16_t> out = ReadAll();
  ASSERT_EQ(out.size(), 650 * 16u);
  // a's second half (from 150 ms) and i's first half (to 400 ms) are silent, but for the
  // slices of their neighbours that reach in by up to one period.
  const size_t from = 150 * 16 + 160, to = 400 * 16 - 160;
  EXPECT_TRUE(Silent(out.data() + from, to - from));
  EXPECT_FALSE(Silent(out.data() + 50 * 16, 100 * 16));
  EXPECT_FALSE(Silent(out.data() + 400 * 16, 200 * 16));
}

}  // namespace
}  // namespace tessaron::mbrola
