// An audio device that plays into a WAV file: every block it is given is kept as 16-bit
// mono at the rate of the first block, and finished at once, so speech runs as fast as the
// voice makes it and no sound card is needed. tessaron-say uses it for "-w FILE":
//
//   auto recording = std::make_shared<WaveFileRecording>();
//   Runtime runtime(RuntimeParts{.audio = MakeWaveFileAudioDevice(recording)});
//   SpeakText(text); WaitWhileSpeaking();
//   recording->WriteTo(path);
#ifndef TESSARON_SPEECH_WAVE_FILE_AUDIO_H_
#define TESSARON_SPEECH_WAVE_FILE_AUDIO_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "speech/audio_device.h"

namespace tessaron {

// What the device has played, shared by the device and the code that writes the file.
class WaveFileRecording {
 public:
  // Adds one block of `format` (8- or 16-bit, any channel count; the first channel is
  // kept), changing its rate to the recording's by taking the nearest sample. The first
  // block with a usable format sets the recording's rate.
  void Add(const uint8_t* data, size_t size, const PcmFormat& format);

  bool empty() const { return samples_.empty(); }
  uint32_t rate() const { return rate_; }
  const std::vector<int16_t>& samples() const { return samples_; }

  // The whole recording as one RIFF/WAVE file (16-bit mono), written atomically. False when
  // nothing was played or the file cannot be written.
  bool WriteTo(const std::string& path) const;

 private:
  uint32_t rate_ = 0;
  std::vector<int16_t> samples_;
};

// A device that adds every block to `recording` and finishes it at once (its block-done
// event is posted before Write returns), as the AudioDevice contract allows.
std::unique_ptr<AudioDevice> MakeWaveFileAudioDevice(std::shared_ptr<WaveFileRecording> recording);

}  // namespace tessaron

#endif  // TESSARON_SPEECH_WAVE_FILE_AUDIO_H_
