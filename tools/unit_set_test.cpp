/*
 * Tests UnitCollector with a fake holdable set, checking that units the set rejects are counted as
 * missing and that their fallbacks are counted as held. Also tests that SystematicUnits contains
 * representative units and no duplicates.
 */
#include "tools/unit_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace tessaron {
namespace {

TEST(UnitCollectorTest, TakesTheFallbacksOfUnitsTheDatabaseCannotHold) {
  const std::set<std::string> holdable = {"$KA", "$ZA", "$KACIRC", "$NN", "$K", "$A"};
  UnitCollector c([&](const std::string& u) { return holdable.count(u) != 0; });
  // Three units: $KA and $ZA are held, and $KATIL is missing, with its fallbacks giving $KACIRC
  // and $NN.
  c.AddPhonemeText("[kA /za][ka~]");
  c.AddPhonemeText("[ka/za]");  // one group, $kaza: $kaz is dropped, $a remains
  // Three from the first text plus one from the second.
  EXPECT_EQ(c.requested(), 4);
  EXPECT_EQ(c.held(), (std::map<std::string, int>{
                          {"$KA", 1}, {"$ZA", 1}, {"$KACIRC", 1}, {"$NN", 1}, {"$A", 1}}));
  EXPECT_EQ(c.missing(), (std::map<std::string, int>{{"$KATIL", 1}, {"$KAZA", 1}}));
}

TEST(SystematicUnitsTest, CoversSyllablesMarksDiphthongsAndSingleSounds) {
  std::vector<std::string> units = SystematicUnits();
  for (const char* u : {"$ka", "$kaTIL", "$keCIRC", "$tchu", "$nhaTIL", "$lhoCIRC", "$a", "$oTIL",
                        "$awTIL", "$eyCIRC", "$oy", "$s", "$rr", "$nn", "$kwa"}) {
    EXPECT_NE(std::find(units.begin(), units.end(), u), units.end()) << u;
  }
  std::set<std::string> unique(units.begin(), units.end());
  // Any duplicate would make the set smaller than the list.
  EXPECT_EQ(unique.size(), units.size());
}

}  // namespace
}  // namespace tessaron
