// The back end of the OndinaTTS voice: drives one utterance through the front end's passes
// and the MBROLA library, and hands the library's 16 kHz 16-bit mono samples to the sound
// output (base/pcm_output.h, the wave player in the program) in blocks, so speech starts
// while later words are still being made. It also answers the engine's busy and stop queries and
// keeps the two voice factors the prosody pass applies.
//
// Main thread only. The sample block and the play buffer are made once and reused.
#ifndef TESSARON_FRONTEND_MBROLA_OUTPUT_H_
#define TESSARON_FRONTEND_MBROLA_OUTPUT_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/pcm_output.h"
#include "frontend/front_end.h"

namespace tessaron::frontend {

// Samples one read of the library may deliver.
inline constexpr int kMbrolaBlockSamples = 16000;
// Bytes of samples after which the play buffer goes to the sound output.
inline constexpr size_t kMbrolaPlayThreshold = 16000;
// The least number of sample bytes an utterance's last piece is played with; zeros pad it.
inline constexpr size_t kMbrolaLeastPlayBytes = 256;
inline constexpr uint32_t kMbrolaRate = 16000;

class MbrolaOutput {
 public:
  // `front_end` and `output` must outlive this object; speaking needs the front end started.
  MbrolaOutput(FrontEnd* front_end, PcmOutput* output);
  MbrolaOutput(const MbrolaOutput&) = delete;
  MbrolaOutput& operator=(const MbrolaOutput&) = delete;

  // Makes the whole text (cp1252) into sound and queues it on the sound output; returns once
  // everything is queued, not when it has been heard. True when the library reported no
  // error. A text of only spaces and control characters makes no call and answers true; a
  // front end that is not started answers false.
  bool FrontEndSpeak(std::string_view text);
  // The same from phoneme lines already made (without their CR LF): each goes to the
  // library in order, an empty one only when it is the last.
  bool SpeakPhonemeLines(const std::vector<std::string>& lines);

  // Whether the sound output still has sound queued (a pending key stops it).
  bool FrontEndBusy();
  // Stops the sound output at once.
  void FrontEndStop();
  // Both factors start at 1.0.
  void FrontEndSetProsody(double duration_factor, double pitch_factor);
  double duration_factor() const { return duration_factor_; }
  double pitch_factor() const { return pitch_factor_; }

 private:
  // Reads the next samples into the block; the byte count, 0 when none are ready or the
  // read failed (then a reported error resets the library and clears *result).
  size_t ReadBlock(bool* result);
  void AppendBlock(size_t bytes);
  // Plays the buffered samples and empties the buffer.
  void PlayBuffered();

  FrontEnd* front_end_;
  PcmOutput* output_;
  double duration_factor_ = 1.0;
  double pitch_factor_ = 1.0;
  std::unique_ptr<int16_t[]> block_;   // kMbrolaBlockSamples
  std::unique_ptr<uint8_t[]> buffer_;  // 2 * kMbrolaBlockSamples bytes
  size_t fill_ = 0;                    // sample bytes in buffer_
};

}  // namespace tessaron::frontend

#endif  // TESSARON_FRONTEND_MBROLA_OUTPUT_H_
