#include "base/pcm_fade.h"

#include <algorithm>

namespace tessaron {

void FadeOutEnd(uint8_t* samples, size_t count, size_t fade) {
  const size_t n = std::min(count, fade);
  uint8_t* tail = samples + (count - n);
  for (size_t i = 0; i < n; ++i) {
    const int distance = tail[i] - 128;
    const auto weight = static_cast<int>(n - i);
    // Rounded to the nearest level, halves away from silence, so the line stays symmetric.
    const int scaled =
        (2 * distance * weight + (distance >= 0 ? 1 : -1) * static_cast<int>(n + 1)) /
        (2 * static_cast<int>(n + 1));
    tail[i] = static_cast<uint8_t>(128 + scaled);
  }
}

}  // namespace tessaron
