// Wave files and images from outside: the header walk of files and of in-memory images, the
// data pieces, and compression of what they hold must stay inside their buffers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/wave_reader.h"
#include "speech/compress.h"
#include "speech/wave_block.h"
#include "speech/wave_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tessaron;
  static std::vector<uint8_t> buffer(kWaveBlockBytes);

  // As PlayWaveFile reads a file.
  MemoryByteReader in(data, size);
  WaveHead head;
  if (ReadWaveHead(in, &head)) {
    const PcmFormat& format = head.format;
    for (int64_t remaining = static_cast<int32_t>(head.data_size); remaining > 0;) {
      const size_t got = in.Read(buffer.data(), WavePieceSize(remaining));
      if (got == 0) break;
      size_t n = got;
      if (format.channels == 1)
        n = CompressPitchPeriods(buffer.data(), n, format.bits, format.rate);
      FinishBlock(buffer.data(), n, PcmFormat{format.rate, 8, 1});
      remaining -= static_cast<int64_t>(got);
    }
  }

  // As PlayWaveBuffer reads an image, copied so reads past the end are caught.
  std::vector<uint8_t> image(data, data + size);
  WaveSamples samples;
  if (FindWaveSamples(image.data(), image.size(), &samples) && samples.size > 0) {
    const uint8_t* end = image.data() + image.size();
    if (samples.data < image.data() || samples.data + samples.size > end) __builtin_trap();
    std::vector<uint8_t> block(samples.data,
                               samples.data + std::min(samples.size, kWaveBlockBytes));
    block.resize(std::max(block.size(), kLeastBlockBytes));
    CompressPitchPeriods(block.data(), std::min(samples.size, kWaveBlockBytes), samples.format.bits,
                         samples.format.rate);
  }
  return 0;
}
