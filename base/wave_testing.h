// Wave files and images made to order for tests: written byte by byte here, apart from
// the program's own header writer, so that each can check the other.
#ifndef TESSARON_BASE_WAVE_TESTING_H_
#define TESSARON_BASE_WAVE_TESTING_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/pcm_format.h"

namespace tessaron {

inline void PutLe(std::string* out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>(v >> (8 * i)));
}

// A RIFF/WAVE file: header, "fmt " chunk of 16 bytes, the extra chunks, then "data".
inline std::string WaveBytes(const PcmFormat& f, const std::vector<uint8_t>& samples,
                             const std::string& extra_chunks = "") {
  std::string body = "WAVEfmt ";
  PutLe(&body, 16, 4);
  PutLe(&body, 1, 2);
  PutLe(&body, f.channels, 2);
  PutLe(&body, f.rate, 4);
  PutLe(&body, f.rate * f.channels * (f.bits / 8), 4);
  PutLe(&body, f.channels * (f.bits / 8), 2);
  PutLe(&body, f.bits, 2);
  body += extra_chunks;
  body += "data";
  PutLe(&body, static_cast<uint32_t>(samples.size()), 4);
  body.append(samples.begin(), samples.end());
  std::string file = "RIFF";
  PutLe(&file, static_cast<uint32_t>(body.size()), 4);
  return file + body;
}

inline std::string Chunk(const std::string& id, const std::string& body) {
  std::string out = id;
  PutLe(&out, static_cast<uint32_t>(body.size()), 4);
  return out + body;
}

// n samples counting up from `first` (wrapping), never 128 at the end unless it falls so.
inline std::vector<uint8_t> Ramp(size_t n, uint8_t first = 0) {
  std::vector<uint8_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(first + i);
  return out;
}

}  // namespace tessaron

#endif  // TESSARON_BASE_WAVE_TESTING_H_
