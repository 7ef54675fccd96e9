#include "mbrola/sample_formats.h"

#include <gtest/gtest.h>

namespace tessaron::mbrola {
namespace {

TEST(SampleFormatsTest, KnownCodes) {
  static const struct {
    int16_t in;
    uint8_t linear8, mu, a;
  } kCases[] = {
      {0, 128, 0xff, 0xd5},  {32767, 255, 0x80, 0xaa}, {-32768, 0, 0x00, 0x2a},
      {-1, 127, 0x7f, 0x55}, {1000, 131, 0xce, 0xfa},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ToLinear8(c.in), c.linear8);
    EXPECT_EQ(ToMuLaw(c.in), c.mu);
    EXPECT_EQ(ToALaw(c.in), c.a);
  }
}

TEST(SampleFormatsTest, CompandedCodesRiseWithTheSample) {
  // Both laws are monotonic; mu-law codes are inverted and A-law's even bits toggled, so
  // compare after undoing that.
  int last_mu = -1, last_a = -1;
  for (int s = -32768; s <= 32767; s += 7) {
    int mu = static_cast<uint8_t>(~ToMuLaw(static_cast<int16_t>(s)));
    int mu_order = mu & 0x80 ? 127 - (mu & 0x7f) : 128 + (mu & 0x7f);  // sign and magnitude
    int a = ToALaw(static_cast<int16_t>(s)) ^ 0x55;
    int a_order = a & 0x80 ? 128 + (a & 0x7f) : 127 - (a & 0x7f);
    EXPECT_GE(mu_order, last_mu) << s;
    EXPECT_GE(a_order, last_a) << s;
    last_mu = mu_order;
    last_a = a_order;
  }
}

}  // namespace
}  // namespace tessaron::mbrola
