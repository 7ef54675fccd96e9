/*
 * Finds the samples of a run of phonemes in a carrier recording: the span first runs from one
 * reported phoneme start to the next, then each edge moves across stop closures. A unit opening on
 * a stop reaches back over quiet samples, at most max_closure of them, and a unit followed by a
 * stop is cut to its last loud sample plus tail.
 */
#include "tools/carrier_cut.h"

#include <algorithm>
#include <cstdlib>

namespace tessaron {

bool IsStopPhoneme(const std::string& phoneme) {
  static const char* const kStops[] = {"p", "t", "k", "b", "d", "g", "tS", "dZ"};
  return std::find(std::begin(kStops), std::end(kStops), phoneme) != std::end(kStops);
}

SoundSpan UnitSpanInCarrier(const std::vector<int16_t>& samples,
                            const std::vector<std::string>& phonemes,
                            const std::vector<size_t>& starts, size_t first, size_t count,
                            const CarrierLimits& limits) {
  if (count == 0 || starts.size() != phonemes.size() || first + count > phonemes.size()) {
    return {};
  }
  auto quiet = [&](size_t i) { return std::abs(static_cast<int>(samples[i])) < limits.quiet; };
  size_t begin = first == 0 ? 0 : std::min(starts[first], samples.size());
  size_t end = first + count < starts.size() ? std::min(starts[first + count], samples.size())
                                             : samples.size();
  // Example from "a k a t a", first 1, count 2: begin 150 walks back over quiet 100..149 to 100;
  // end 250 drops to sound_end 200, then min(250, 210) gives 210.
  if (first > 0 && IsStopPhoneme(phonemes[first])) {
    const size_t limit = begin > limits.max_closure ? begin - limits.max_closure : 0;
    while (begin > limit && quiet(begin - 1)) --begin;
  }
  if (first + count < phonemes.size() && IsStopPhoneme(phonemes[first + count])) {
    size_t sound_end = end;
    while (sound_end > begin && quiet(sound_end - 1)) --sound_end;
    end = std::min(end, sound_end + limits.tail);
  }
  if (begin >= end) return {};
  return {begin, end};
}

}  // namespace tessaron
