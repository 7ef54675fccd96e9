/*
 * Turns a recording into one mel-cepstrum per frame. Each Hamming-windowed frame is zero-padded to
 * a power of two and transformed by Fft. Its power is then summed through the triangular filters
 * of MelFilters into band energies. All frames are analysed before any coefficient is made,
 * because the floor under the energies depends on the loudest band of the whole recording. The
 * floored log magnitudes then go through a cosine transform.
 */
#include "tools/mel_cepstrum.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace tessaron {
namespace {

constexpr double kMelPi = 3.14159265358979323846;

double HzToMel(double hz) { return 2595.0 * std::log10(1.0 + hz / 700.0); }
double MelToHz(double mel) { return 700.0 * (std::pow(10.0, mel / 2595.0) - 1.0); }

// In-place radix-2 FFT; data.size() must be a power of two.
void Fft(std::vector<std::complex<double>>& data) {
  const size_t n = data.size();
  // Bit-reversal reordering: j follows the reversed index of i, and each pair is swapped once
  // (only when i < j), so the butterflies below can work in place.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(data[i], data[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    // w is the len-th root of unity. Each pass merges pairs of half-length transforms, with wk
    // stepping through the powers of w.
    const std::complex<double> w = std::polar(1.0, -2 * kMelPi / double(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> wk = 1.0;
      for (size_t k = 0; k < len / 2; ++k) {
        const std::complex<double> a = data[i + k];
        const std::complex<double> b = data[i + k + len / 2] * wk;
        data[i + k] = a + b;
        data[i + k + len / 2] = a - b;
        wk *= w;
      }
    }
  }
}

// Triangular filters evenly spaced on the mel scale: weights[m][bin].
std::vector<std::vector<double>> MelFilters(const MelSettings& s, size_t fft_size) {
  const double lo = HzToMel(s.low_hz), hi = HzToMel(s.high_hz);
  // The bands + 2 edges are evenly spaced in mel from low_hz to high_hz; 24 bands give 26 edges.
  // Filter m rises from edges[m] to 1 at edges[m+1] and falls back to 0 at edges[m+2], so
  // neighbouring filters overlap by half.
  std::vector<double> edges(static_cast<size_t>(s.bands) + 2);
  for (size_t i = 0; i < edges.size(); ++i) {
    edges[i] = MelToHz(lo + (hi - lo) * double(i) / double(edges.size() - 1));
  }
  const size_t bins = fft_size / 2 + 1;
  std::vector<std::vector<double>> filters(static_cast<size_t>(s.bands),
                                           std::vector<double>(bins, 0.0));
  for (size_t m = 0; m < filters.size(); ++m) {
    for (size_t k = 0; k < bins; ++k) {
      // The frequency of bin k. At the defaults a 400-sample frame pads to 512, so the 257 bins
      // are 31.25 Hz apart.
      const double hz = double(k) * s.rate / double(fft_size);
      if (hz > edges[m] && hz < edges[m + 2]) {
        filters[m][k] = hz <= edges[m + 1] ? (hz - edges[m]) / (edges[m + 1] - edges[m])
                                           : (edges[m + 2] - hz) / (edges[m + 2] - edges[m + 1]);
      }
    }
  }
  return filters;
}

}  // namespace

std::vector<Cepstrum> MelCepstra(const std::vector<float>& samples, const MelSettings& s) {
  const size_t frame = static_cast<size_t>(std::lround(s.frame_ms * s.rate / 1000.0));
  // The step is at least one sample, so a step_ms that rounds to 0 cannot stall the frame loop.
  const size_t step = std::max<size_t>(1, std::lround(s.step_ms * s.rate / 1000.0));
  if (frame == 0 || samples.size() < frame) return {};
  size_t fft_size = 1;
  while (fft_size < frame) fft_size <<= 1;
  const auto filters = MelFilters(s, fft_size);
  std::vector<double> window(frame);
  for (size_t i = 0; i < frame; ++i) {
    window[i] = 0.54 - 0.46 * std::cos(2 * kMelPi * double(i) / double(frame - 1));
  }

  // Band energies of every frame first, so the floor can follow the loudest band.
  std::vector<std::vector<double>> energies;
  double loudest = 0;
  std::vector<std::complex<double>> spectrum(fft_size);
  // Only whole frames are analysed. With the defaults, 1000 samples give starts 0, 160, 320 and
  // 480, which is four frames, and the last 120 samples are dropped.
  for (size_t start = 0; start + frame <= samples.size(); start += step) {
    std::fill(spectrum.begin(), spectrum.end(), 0.0);
    for (size_t i = 0; i < frame; ++i) spectrum[i] = samples[start + i] * window[i];
    Fft(spectrum);
    std::vector<double> e(filters.size(), 0.0);
    for (size_t m = 0; m < filters.size(); ++m) {
      for (size_t k = 0; k < filters[m].size(); ++k) {
        if (filters[m][k] > 0) e[m] += filters[m][k] * std::norm(spectrum[k]);
      }
      loudest = std::max(loudest, e[m]);
    }
    energies.push_back(std::move(e));
  }
  // The 1e-30 bound keeps the logarithm finite when the input is all zero and loudest stays 0.
  const double floor = std::max(loudest * 1e-8, 1e-30);
  const double bands = double(filters.size());
  std::vector<Cepstrum> out;
  out.reserve(energies.size());
  for (const auto& e : energies) {
    Cepstrum c(static_cast<size_t>(s.order) + 1, 0.0);
    for (size_t n = 0; n < c.size(); ++n) {
      double sum = 0;
      for (size_t m = 0; m < e.size(); ++m) {
        // ln|X| is half the logarithm of the energy.
        sum += 0.5 * std::log(std::max(e[m], floor)) *
               std::cos(kMelPi * double(n) * (double(m) + 0.5) / bands);
      }
      c[n] = sum / bands;
    }
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace tessaron
