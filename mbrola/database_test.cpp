/*
 * Checks the br4 encoder and decoder against each other and against hand-damaged bytes, and checks
 * UnitIndex lookups, renames and clones, all over databases built by MakeTestDatabase.
 */
#include "mbrola/database.h"

#include <gtest/gtest.h>

#include "mbrola/testing_voice.h"

namespace tessaron::mbrola {
namespace {

TEST(DatabaseTest, RoundTripsEveryField) {
  Database db = MakeTestDatabase({"_", "a", "b"}, {{"a", "b"}});
  std::string bytes = EncodeDatabase(db);
  Database back;
  std::string error;
  ASSERT_TRUE(DecodeDatabase(bytes, &back, &error)) << error;
  EXPECT_EQ(back.sample_rate, 16000u);
  EXPECT_DOUBLE_EQ(back.pitch_hz, kTestPitchHz);
  EXPECT_EQ(back.phonemes, db.phonemes);
  ASSERT_EQ(back.units.size(), 8u);
  for (size_t i = 0; i < db.units.size(); ++i) {
    const Unit &a = db.units[i], &b = back.units[i];
    EXPECT_EQ(std::tie(a.first, a.second, a.cut_begin, a.boundary, a.cut_end),
              std::tie(b.first, b.second, b.cut_begin, b.boundary, b.cut_end));
    EXPECT_EQ(a.marks, b.marks);
    EXPECT_EQ(a.samples, b.samples);
  }
  // Encoding the decoded database again must give the same bytes, so no field is lost or changed
  // on the way through.
  EXPECT_EQ(EncodeDatabase(back), bytes);
}

TEST(DatabaseTest, RefusesDamagedFiles) {
  Database db = MakeTestDatabase({"_", "a"});
  const std::string good = EncodeDatabase(db);
  auto with = [&](size_t at, char byte) {
    std::string s = good;
    s[at] = byte;
    return s;
  };
  // The 36-byte header plus two 8-byte names.
  const size_t units = 36 + 2 * 8;      // first unit record
  const size_t marks = units + 4 * 36;  // first pitch mark
  // Byte offsets inside a unit record: 0 first phoneme, 2 second, 4 first sample, 8 sample count,
  // 12 cut start, 16 boundary, 20 cut end; so units + 23 is the top byte of the first cut end,
  // making it far larger than the unit, and marks + 3 is the top byte of the first mark.
  const struct {
    const char* what;
    std::string bytes;
  } kCases[] = {
      {"empty", ""},
      {"header only", good.substr(0, 36)},
      {"truncated samples", good.substr(0, good.size() - 1)},
      {"extra bytes", good + "x"},
      {"wrong magic", with(0, 'X')},
      {"wrong version", with(8, 2)},
      {"unit of a phoneme beyond the list", with(units, 9)},
      {"the same pair twice", with(units + 38, 0)},  // second unit (_, a) becomes (_, _)
      {"cut past the unit", with(units + 23, '\x7f')},
      {"mark outside its unit", with(marks + 3, '\x10')},
  };
  // Each case has to fail and also leave a non-empty reason.
  for (const auto& c : kCases) {
    Database out;
    std::string error;
    EXPECT_FALSE(DecodeDatabase(c.bytes, &out, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(DatabaseTest, IndexFindsRenamesAndClones) {
  Database db = MakeTestDatabase({"_", "a", "b"}, {{"b", "a"}});
  UnitIndex index(db);
  const int a = index.Phoneme("a"), b = index.Phoneme("b");
  EXPECT_EQ(index.Phoneme("c"), -1);
  EXPECT_EQ(index.Phoneme("A"), -1);  // names are exact
  int ab = index.Find(a, b);
  ASSERT_NE(ab, kNoUnit);
  EXPECT_EQ(db.units[ab].first, a);
  EXPECT_EQ(db.units[ab].second, b);
  // The pair given to MakeTestDatabase is the one Find reports missing, and the order of a pair
  // counts.
  EXPECT_EQ(index.Find(b, a), kNoUnit);
  EXPECT_EQ(index.Find(-1, a), kNoUnit);

  // After a rename the old name is gone while the index it gave stays with the new name.
  EXPECT_TRUE(index.Rename("a", "aa"));
  EXPECT_EQ(index.Phoneme("a"), -1);
  EXPECT_EQ(index.Phoneme("aa"), a);
  EXPECT_TRUE(index.Clone("b", "bb"));
  EXPECT_EQ(index.Phoneme("b"), b);
  EXPECT_EQ(index.Phoneme("bb"), b);
  EXPECT_FALSE(index.Rename("zz", "y"));
  EXPECT_FALSE(index.Clone("zz", "y"));
}

}  // namespace
}  // namespace tessaron::mbrola
