/*
 * Checks the index codec end to end. The Index helper builds file bytes with EncodeIndexRecord,
 * Load decodes them, and Find searches the result. The tests cover record counting, bisection over
 * names ordered with prefixes first, little-endian fields, clamping of the name length, short
 * forms of long names, and Find on an unsorted index.
 */
#include "synth/diphone_index.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaron {
namespace {

// Offsets step by 100 in list order, so entry i has offset 100*i and length 100. Records keep the
// given order, so callers must list names already sorted by their filed form.
std::string Index(std::initializer_list<const char*> names) {
  std::string bytes;
  uint32_t offset = 0;
  for (const char* n : names) {
    bytes += EncodeIndexRecord(n, UnitRecord{offset, 100});
    offset += 100;
  }
  return bytes;
}

TEST(DiphoneIndexTest, CountIsSizeOverFifteen) {
  std::string ten = Index({"$A", "$B", "$C", "$D", "$E", "$F", "$G", "$H", "$I", "$J"});
  ASSERT_EQ(ten.size(), 150u);
  DiphoneIndex index;
  index.Load(ten);
  EXPECT_EQ(index.size(), 10u);
  index.Load(ten + "xy");
  EXPECT_EQ(index.size(), 10u);
  // 14 bytes are one short of a record, so nothing is loaded.
  index.Load(ten.substr(0, 14));
  EXPECT_EQ(index.size(), 0u);
}

TEST(DiphoneIndexTest, FindsEveryRecordByBisection) {
  // A name sorts before every longer name it begins.
  std::string bytes = Index({"$A", "$K", "$KA", "$KACIRC", "$KR", "$ZA", "_44"});
  DiphoneIndex index;
  index.Load(bytes);
  for (size_t i = 0; i < index.size(); ++i) {
    auto found = index.Find(index.entries()[i].name);
    ASSERT_TRUE(found.has_value()) << index.entries()[i].name;
    EXPECT_EQ(found->offset, 100 * i);
    EXPECT_EQ(found->length, 100);
  }
  EXPECT_FALSE(index.Find("$KAT").has_value());
  // Find does not change case, so the lower-case name matches nothing.
  EXPECT_FALSE(index.Find("$ka").has_value());
  EXPECT_FALSE(index.Find("").has_value());
}

TEST(DiphoneIndexTest, DecodesLittleEndianFieldsAndClampsTheNameLength) {
  // "$LONGNAME9" has 10 characters and no CIRC or TIL ending, so IndexName keeps it and the
  // encoder cuts it to 8.
  std::string rec = EncodeIndexRecord("$LONGNAME9", UnitRecord{0x01020304, 0xBEEF});
  EXPECT_EQ(rec.size(), kIndexRecordSize);
  DiphoneIndex index;
  index.Load(rec);
  ASSERT_EQ(index.size(), 1u);
  EXPECT_EQ(index.entries()[0].name, "$LONGNAM");
  EXPECT_EQ(index.entries()[0].unit.offset, 0x01020304u);
  EXPECT_EQ(index.entries()[0].unit.length, 0xBEEF);

  rec[0] = static_cast<char>(200);  // corrupt length byte
  index.Load(rec);
  EXPECT_EQ(index.entries()[0].name.size(), kUnitNameMax);
}

TEST(DiphoneIndexTest, UnitsLongerThanARecordAreFoundUnderTheirShortForm) {
  // Sorted by the names as filed: "$DJIE^" after "$DJIEY", "$TCHWA~" after "$TCHWAY".
  std::string bytes = Index({"$DJIE", "$DJIEY", "$DJIECIRC", "$TCHWAY", "$TCHWATIL"});
  DiphoneIndex index;
  index.Load(bytes);
  static const struct {
    const char* unit;
    const char* filed;
    uint32_t offset;
  } kCases[] = {
      {"$DJIE", "$DJIE", 0},       {"$DJIEY", "$DJIEY", 100},     {"$DJIECIRC", "$DJIE^", 200},
      {"$TCHWAY", "$TCHWAY", 300}, {"$TCHWATIL", "$TCHWA~", 400},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(IndexName(c.unit), c.filed);
    // The position recovered from the offset shows that each record was filed under its short
    // form.
    EXPECT_EQ(index.entries()[c.offset / 100].name, c.filed);
    auto found = index.Find(c.unit);
    ASSERT_TRUE(found.has_value()) << c.unit;
    EXPECT_EQ(found->offset, c.offset) << c.unit;
  }
  // Names that fit keep their spelling, even when they end in CIRC or TIL.
  EXPECT_EQ(IndexName("$KACIRC"), "$KACIRC");
  EXPECT_EQ(IndexName("$AYTIL"), "$AYTIL");
  // "$DJIECIR" fits in 8 characters, so it is searched as spelled and matches no record.
  EXPECT_FALSE(index.Find("$DJIECIR").has_value());
}

TEST(DiphoneIndexTest, UnsortedIndexNeverFailsBadly) {
  DiphoneIndex index;
  index.Load(Index({"$Z", "$A", "$M"}));
  // Trace over $Z, $A, $M: the first probe is mid 1 ("$A"), "$M" is greater so lo becomes 2, and
  // the probe at mid 2 finds it. For "$Q", lo passes 2 and then 3, and the search ends empty.
  EXPECT_TRUE(index.Find("$M").has_value());
  index.Find("$A");  // may be missed, must not crash
  EXPECT_FALSE(index.Find("$Q").has_value());
}

}  // namespace
}  // namespace tessaron
