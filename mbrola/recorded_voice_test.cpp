// The br4 database the build records, and the voice it gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/files.h"
#include "frontend/loaders.h"
#include "mbrola/database.h"
#include "mbrola/synthesizer.h"
#include "mbrola/testing_voice.h"

namespace tessaron::mbrola {
namespace {

// The database is read and decoded once for the whole suite and shared through db_. Each test
// builds its own UnitIndex from it.
class RecordedVoiceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    db_ = new Database;
    std::string bytes, error;
    ASSERT_TRUE(ReadWholeFile(TESSARON_MBROLA_DATABASE, &bytes)) << TESSARON_MBROLA_DATABASE;
    ASSERT_TRUE(DecodeDatabase(bytes, db_, &error)) << error;
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  void SetUp() override { ASSERT_NE(db_, nullptr); }

  // Speaks the lines as one utterance on a fresh synthesizer, expecting each phone and the final
  // flush to lack nothing. It then reads 16 000-sample blocks until Read returns 0 and returns
  // every sample.
  std::vector<int16_t> Speak(const std::vector<std::string>& lines) {
    UnitIndex index(*db_);
    Synthesizer synth(db_, &index);
    std::string why;
    for (const std::string& line : lines) {
      EXPECT_EQ(synth.Add(ParsePhonemeLine(line).phone, &why), Lack::kNothing) << why;
    }
    EXPECT_EQ(synth.Flush(&why), Lack::kNothing) << why;
    std::vector<int16_t> out(16000), all;
    while (size_t n = synth.Read(out.data(), out.size()))
      all.insert(all.end(), out.begin(), out.begin() + n);
    return all;
  }

  static Database* db_;
};

Database* RecordedVoiceTest::db_ = nullptr;

// Each diphone in the list, split at its dash, must have a unit, and the unit count must equal the
// list's size, so the database holds no other units.
TEST_F(RecordedVoiceTest, HasEveryDiphoneOfTheList) {
  frontend::Tables tables;
  ASSERT_TRUE(frontend::LoadDiphones(TESSARON_FRONTEND_DFN, &tables));
  ASSERT_GT(tables.diphones.size(), 1000u);
  UnitIndex index(*db_);
  std::vector<std::string> missing;
  for (const std::string& d : tables.diphones) {
    size_t dash = d.find('-');
    int first = index.Phoneme(d.substr(0, dash)), second = index.Phoneme(d.substr(dash + 1));
    if (index.Find(first, second) == kNoUnit) missing.push_back(d);
  }
  EXPECT_TRUE(missing.empty()) << missing.size() << " missing, the first " << missing[0];
  EXPECT_EQ(db_->units.size(), tables.diphones.size());
}

TEST_F(RecordedVoiceTest, UnitsAreRecordedAtOnePitchWithAMarkEachPeriod) {
  ASSERT_GT(db_->pitch_hz, 70);
  ASSERT_LT(db_->pitch_hz, 250);
  // Samples per pitch period: for example, 16 000 Hz at 100 Hz gives 160.
  const double period = db_->sample_rate / db_->pitch_hz;
  UnitIndex index(*db_);
  for (const char* vowel : {"a", "eh", "i", "on", "u"}) {
    const Unit& u = db_->units[index.Find(index.Phoneme(vowel), index.Phoneme(vowel))];
    // Marks through the vowel, about one period apart.
    std::vector<uint32_t> gaps;
    for (size_t k = 1; k < u.marks.size(); ++k) gaps.push_back(u.marks[k] - u.marks[k - 1]);
    ASSERT_GT(gaps.size(), 5u) << vowel;
    // The median gap, found with nth_element, lets a few uneven marks pass, but the typical
    // spacing must be within 10 % of the period.
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    EXPECT_NEAR(gaps[gaps.size() / 2], period, 0.1 * period) << vowel;
    // And the recording's own pitch is that period.
    const int16_t* middle = u.samples.data() + u.cut_begin;
    EXPECT_NEAR(MeasurePitch(middle, u.cut_end - u.cut_begin), db_->pitch_hz, 0.05 * db_->pitch_hz)
        << vowel;
  }
}

TEST_F(RecordedVoiceTest, PitchOfALongVowelFollowsItsPoints) {
  std::vector<int16_t> out = Speak({"_ 100", "a 1000 10 150 90 250", "_ 100"});
  // The output lasts exactly the sum of the durations: 100 + 1000 + 100 ms at 16 samples per ms is
  // 19 200 samples.
  ASSERT_EQ(out.size(), 1200u * 16);
  auto pitch_at = [&](double ms) {
    // Measures 960 samples (60 ms) centred on the given time. 200 ms is 10 % into the vowel, and
    // 600 ms lies halfway between the points at 200 and 1000 ms, where a straight line between
    // them gives 200 Hz.
    return MeasurePitch(out.data() + static_cast<size_t>(ms * 16) - 480, 960);
  };
  EXPECT_NEAR(pitch_at(200), 150, 7.5);    // the point at 10 %
  EXPECT_NEAR(pitch_at(600), 200, 10);     // halfway
  EXPECT_NEAR(pitch_at(1000), 250, 12.5);  // the point at 90 %
}

TEST_F(RecordedVoiceTest, SpeaksAPhraseOfTheRightLength) {
  // "bom dia" as the front end writes it.
  std::vector<int16_t> out = Speak(
      {"_ 100", "b 70 50 130", "on 160 80 150", "dj 90", "i 150 80 140", "a 120 50 110", "_ 100"});
  ASSERT_EQ(out.size(), 790u * 16);
  EXPECT_TRUE(Silent(out.data(), 50 * 16));  // the first pause
  double energy = 0;
  // The RMS is taken from 100 to 690 ms, the phones between the two pauses.
  for (size_t i = 100 * 16; i < 690 * 16; ++i) energy += double(out[i]) * out[i];
  EXPECT_GT(std::sqrt(energy / (590 * 16)), 1000) << "too quiet to be speech";
}

}  // namespace
}  // namespace tessaron::mbrola
