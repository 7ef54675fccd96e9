// The 44-byte RIFF/WAVE header in front of PCM samples: the layout of in-memory wave images
// and of the recordings the build generates. Shared by the wave player, speech control, the
// synthesizer and the data generator, which sit in different layers.
#ifndef TESSARON_BASE_WAVE_HEADER_H_
#define TESSARON_BASE_WAVE_HEADER_H_

#include <cstddef>
#include <cstdint>

namespace tessaron {

inline constexpr size_t kWaveHeaderSize = 44;

// Writes the header for `data_size` bytes of samples that follow at image[44...]: a "fmt "
// chunk of 16 bytes (PCM) and the "data" chunk head. Block align is channels × bytes per
// sample and the byte rate is rate × block align, as players of 16-bit or stereo data need.
void MakeWaveHeader(uint8_t* image, uint32_t data_size, uint32_t rate, uint16_t bits,
                    uint16_t channels);

}  // namespace tessaron

#endif  // TESSARON_BASE_WAVE_HEADER_H_
