#include "speech/compress.h"

#include <cstdlib>
#include <cstring>

#include "base/pcm_format.h"

namespace tessaron {
namespace {

struct PeriodConstants {
  size_t start;         // where the search for the first peak begins
  size_t least_period;  // a period is at least this long
  size_t window;        // the next peak is searched this far past the least period
};

// The position of the largest sample in [from, to], the first of equal ones. The range is
// cut at the block's end: at rates other than 11 025 Hz the first search reaches past a
// short block.
size_t Peak(const uint8_t* block, size_t n, size_t from, size_t to) {
  if (to >= n) to = n - 1;
  size_t best = from;
  for (size_t i = from + 1; i <= to; ++i) {
    if (block[i] > block[best]) best = i;
  }
  return best;
}

}  // namespace

size_t CompressPitchPeriods(uint8_t* block, size_t n, int bits, uint32_t rate) {
  if (bits == 16) {
    n /= 2;
    for (size_t i = 0; i < n; ++i) block[i] = block[2 * i + 1] ^ 0x80;
  }
  if (n < 1000) return n;

  const PeriodConstants k =
      rate == kSoundRate ? PeriodConstants{200, 80, 50} : PeriodConstants{800, 320, 200};
  const size_t stride = k.least_period + k.window;

  size_t p = Peak(block, n, k.start, k.start + stride);
  size_t w = p;
  while (n > 2 * stride && p < n - 2 * stride) {
    const size_t q = Peak(block, n, p + k.least_period, p + stride);
    const size_t r = Peak(block, n, q + k.least_period, q + stride);
    std::memmove(block + w, block + q, r - q + 1);
    w += r - q + 1;
    p = r;
  }
  // Runs on to a quiet sample so the block does not end in a click. The test looks at the
  // byte about to be overwritten, not at the one copied.
  while (p < n && std::abs(block[w] - 128) > 20) block[w++] = block[p++];
  return w;
}

}  // namespace tessaron
