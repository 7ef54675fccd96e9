/*
 * Converts espeak-ng output into 8-bit 11 025 Hz recordings, and builds wave files and telephone
 * tones. The outputs and inputs chain in order: HalveRate, then FindSound and CutAround to trim
 * quiet ends, then ToUnsigned8, then WaveFileBytes. DtmfTone makes bytes at the same rate
 * directly.
 */
#include "tools/pcm.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/wave_header.h"

namespace tessaron {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Windowed-sinc low-pass for 22 050 Hz input: passes up to about 4.5 kHz and is well down
// by 5.5 kHz, the highest frequency 11 025 Hz can carry.
std::vector<double> LowPassTaps() {
  constexpr int kTaps = 63;
  constexpr double kCutoff = 4900.0 / 22050.0;  // cycles per input sample
  std::vector<double> taps(kTaps);
  const int middle = kTaps / 2;
  double sum = 0;
  for (int n = 0; n < kTaps; ++n) {
    double x = n - middle;
    // At x = 0 the tap takes the sinc's limit, 2 × cutoff. The Blackman factor tapers the 63 taps
    // to zero at both ends.
    double sinc = x == 0 ? 2 * kCutoff : std::sin(2 * kPi * kCutoff * x) / (kPi * x);
    double blackman = 0.42 - 0.5 * std::cos(2 * kPi * n / (kTaps - 1)) +
                      0.08 * std::cos(4 * kPi * n / (kTaps - 1));
    taps[n] = sinc * blackman;
    sum += taps[n];
  }
  // Because the taps sum to 1, a constant input keeps its level.
  for (double& t : taps) t /= sum;
  return taps;
}

}  // namespace

std::vector<int16_t> HalveRate(const std::vector<int16_t>& in) {
  static const std::vector<double> taps = LowPassTaps();
  const long middle = static_cast<long>(taps.size() / 2);
  const long size = static_cast<long>(in.size());
  std::vector<int16_t> out;
  out.reserve(in.size() / 2 + 1);
  // One output is made per even input position, so n inputs give (n + 1) / 2 outputs; 4410 give
  // 2205. Taps that fall outside the input are skipped, so the outputs near both ends lose some
  // level.
  for (long center = 0; center < size; center += 2) {
    double acc = 0;
    for (long j = 0; j < static_cast<long>(taps.size()); ++j) {
      long at = center + j - middle;
      if (at >= 0 && at < size) acc += taps[j] * in[at];
    }
    out.push_back(static_cast<int16_t>(std::clamp(std::lround(acc), -32768L, 32767L)));
  }
  return out;
}

SoundSpan FindSound(const std::vector<int16_t>& in, int threshold) {
  auto loud = [threshold](int16_t s) { return std::abs(static_cast<int>(s)) >= threshold; };
  auto first = std::find_if(in.begin(), in.end(), loud);
  if (first == in.end()) return {};
  auto last = std::find_if(in.rbegin(), in.rend(), loud);
  // rend() - last is the index of the last loud sample plus one. Loud samples at 30 and 60 give
  // {30, 61}.
  return {static_cast<size_t>(first - in.begin()), static_cast<size_t>(in.rend() - last)};
}

std::vector<int16_t> CutAround(const std::vector<int16_t>& in, SoundSpan span, size_t lead,
                               size_t tail) {
  // Lead and tail stop at the input's ends. Span {30, 61} with lead 10 and tail 5 keeps [20, 66),
  // which is 46 samples.
  size_t begin = span.begin > lead ? span.begin - lead : 0;
  size_t end = std::min(in.size(), span.end + tail);
  if (begin >= end) return {};
  return std::vector<int16_t>(in.begin() + static_cast<long>(begin),
                              in.begin() + static_cast<long>(end));
}

std::vector<uint8_t> ToUnsigned8(const std::vector<int16_t>& in, double gain, size_t fade_out) {
  std::vector<uint8_t> out(in.size());
  fade_out = std::min(fade_out, in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    double v = in[i] * gain / 256.0;
    size_t from_end = in.size() - i;
    // The last sample's factor is 0, so it ends at 128. With fade_out 2 and three samples of 1000
    // at gain 1, the values 3.9, 1.95 and 0 give 132, 130 and 128.
    if (from_end <= fade_out) v *= static_cast<double>(from_end - 1) / fade_out;
    out[i] = static_cast<uint8_t>(std::clamp(std::lround(v) + 128L, 0L, 255L));
  }
  return out;
}

std::string WaveFileBytes(const std::vector<uint8_t>& samples) {
  uint8_t header[kWaveHeaderSize];
  MakeWaveHeader(header, static_cast<uint32_t>(samples.size()), kSoundRate, 8, 1);
  std::string s(reinterpret_cast<const char*>(header), sizeof header);
  s.append(reinterpret_cast<const char*>(samples.data()), samples.size());
  return s;
}

std::vector<uint8_t> DtmfTone(char key, int ms) {
  static const char kKeys[] = "123456789*0#";
  // '\0' is ruled out first because strchr finds the string's terminator for it, giving index 12,
  // which is past the last row.
  const char* at = key != '\0' ? std::strchr(kKeys, key) : nullptr;
  if (at == nullptr) return {};
  static const double kRows[] = {697, 770, 852, 941};
  static const double kColumns[] = {1209, 1336, 1477};
  const int index = static_cast<int>(at - kKeys);
  // Keys sit three to a row. '0', at index 10, takes row 3 (941 Hz) and column 1 (1336 Hz).
  const double low = kRows[index / 3];
  const double high = kColumns[index % 3];
  const size_t count = size_t{kSoundRate} * ms / 1000;
  const size_t ramp = kSoundRate / 200;  // 5 ms
  std::vector<uint8_t> out(count);
  for (size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / kSoundRate;
    double v = 50 * std::sin(2 * kPi * low * t) + 50 * std::sin(2 * kPi * high * t);
    size_t edge = std::min(i, count - 1 - i);
    if (edge < ramp) v *= static_cast<double>(edge) / ramp;
    // Two sines of 50 keep v within ±100, so bytes stay within 28..228 without clipping. The edge
    // is 0 at both ends, so the first and last bytes are 128.
    out[i] = static_cast<uint8_t>(std::lround(v) + 128);
  }
  return out;
}

}  // namespace tessaron
