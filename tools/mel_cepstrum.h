// Mel-cepstra of a recording: the short-time spectral envelope that the mel-cepstral
// distortion compares between two voices saying the same sentence.
#ifndef TESSARON_TOOLS_MEL_CEPSTRUM_H_
#define TESSARON_TOOLS_MEL_CEPSTRUM_H_

#include <vector>

namespace tessaron {

// How the frames are cut and which band they cover. The band's upper edge must lie below
// half the rate; a voice recorded at 11 025 Hz carries nothing above 5.5 kHz, so comparing it
// with a wider voice needs a band both have.
struct MelSettings {
  int rate = 16000;         // Hz of the samples given
  double frame_ms = 25.0;   // Hamming window length
  double step_ms = 10.0;    // hop between frames
  double low_hz = 60.0;     // lower edge of the lowest mel band
  double high_hz = 5500.0;  // upper edge of the highest mel band
  int bands = 24;           // triangular mel filters
  int order = 12;           // highest coefficient kept (c0 .. c_order)
};

// One frame's coefficients c0 .. c_order. They are the cosine series of the natural
// logarithm of the band magnitudes, ln|X(m)| = c0 + 2 Σ c_n cos(πn(m + ½)/M), so a
// difference of coefficients is in the units the distortion's 10/ln10 · √2 factor expects.
using Cepstrum = std::vector<double>;

// The cepstra of every whole frame of `samples` (any scale; c0 carries the level, the
// others do not depend on it). Band energies are floored 80 dB below the loudest band of
// the recording, so silence gives a flat, finite envelope instead of -∞.
std::vector<Cepstrum> MelCepstra(const std::vector<float>& samples, const MelSettings& settings);

}  // namespace tessaron

#endif  // TESSARON_TOOLS_MEL_CEPSTRUM_H_
