// The 8-bit sample formats readtype_MBR can answer in, from signed 16-bit samples.
#ifndef TESSARON_MBROLA_SAMPLE_FORMATS_H_
#define TESSARON_MBROLA_SAMPLE_FORMATS_H_

#include <cstdint>

namespace tessaron::mbrola {

uint8_t ToLinear8(int16_t s);  // unsigned, silence 128
uint8_t ToMuLaw(int16_t s);    // G.711 mu-law
uint8_t ToALaw(int16_t s);     // G.711 A-law

}  // namespace tessaron::mbrola

#endif  // TESSARON_MBROLA_SAMPLE_FORMATS_H_
