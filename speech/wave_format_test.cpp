/*
 * Table test of WavePieceSize around the block edge.
 */
#include "speech/wave_format.h"

#include <gtest/gtest.h>

namespace tessaron {
namespace {

// 65789 is one block plus 255 and still splits. 65790 takes a full block and leaves exactly 256.
TEST(WavePieceSizeTest, NeverLeavesALastPieceUnder256Bytes) {
  const struct {
    int64_t remaining;
    size_t piece;
  } kCases[] = {
      {0, 0},         {-5, 0},        {100, 100},     {65534, 65534},  {65535, 65278},
      {65600, 65278}, {65789, 65278}, {65790, 65534}, {200000, 65534},
  };
  for (const auto& c : kCases) EXPECT_EQ(WavePieceSize(c.remaining), c.piece) << c.remaining;
}

}  // namespace
}  // namespace tessaron
