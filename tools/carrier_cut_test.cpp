#include "tools/carrier_cut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaron {
namespace {

// "a k a t a" as espeak-ng lays it out: each stop's closure (silence) lies at the end of
// the phoneme before it, and the stop's own start is its burst.
//   0-99 a | 100-149 closure of k | 150 k | 160-199 a | 200-249 closure of t | 250 t |
//   260-299 a
struct Carrier {
  std::vector<int16_t> samples;
  std::vector<std::string> phonemes = {"&", "k", "a", "t", "&"};
  std::vector<size_t> starts = {0, 150, 160, 250, 260};
  Carrier() : samples(300, 4000) {
    for (size_t i = 100; i < 150; ++i) samples[i] = 10;
    for (size_t i = 200; i < 250; ++i) samples[i] = -10;
  }
};

TEST(CarrierCutTest, StopsTakeTheirClosureAndLeaveTheNextOne) {
  const Carrier c;
  static const struct {
    const char* what;
    size_t first, count, max_closure;
    size_t begin, end;
  } kCases[] = {
      // The closure before k is the unit's own; the one before t is not: no gap at the join.
      {"stop and vowel", 1, 2, 880, 100, 210},
      {"closure bounded", 1, 2, 20, 130, 210},
      {"vowel before a stop", 2, 1, 880, 160, 210},
      {"first phoneme", 0, 1, 880, 0, 110},
      {"last phoneme", 4, 1, 880, 260, 300},
      {"a stop that ends the unit", 3, 1, 880, 200, 260},
      {"past the phonemes", 4, 2, 880, 0, 0},
      {"nothing asked", 2, 0, 880, 0, 0},
  };
  for (const auto& k : kCases) {
    const SoundSpan span =
        UnitSpanInCarrier(c.samples, c.phonemes, c.starts, k.first, k.count,
                          {.quiet = 300, .max_closure = k.max_closure, .tail = 10});
    EXPECT_EQ(span.begin, k.begin) << k.what;
    EXPECT_EQ(span.end, k.end) << k.what;
  }
}

TEST(CarrierCutTest, ClosureAndTrimStopAtSound) {
  Carrier c;
  // Sound inside the closure before k ends the closure there; a short stretch of silence
  // after a vowel is kept only up to the tail.
  c.samples[120] = 2000;
  const SoundSpan span = UnitSpanInCarrier(c.samples, c.phonemes, c.starts, 1, 2,
                                           {.quiet = 300, .max_closure = 880, .tail = 0});
  EXPECT_EQ(span.begin, 121u);
  EXPECT_EQ(span.end, 200u);
}

}  // namespace
}  // namespace tessaron
