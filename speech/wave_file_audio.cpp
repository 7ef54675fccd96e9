/*
 * Records what the player writes into one 16-bit mono sound instead of playing it. WaveFileDevice
 * accepts any format on Open, hands each written block to the shared WaveFileRecording and posts
 * its done event at once, so nothing stays queued. Add converts 8- or 16-bit samples to 16-bit,
 * keeps the first channel of each frame, and resamples to the first rate it saw. WriteTo then
 * saves the collected samples as one wave file.
 */
#include "speech/wave_file_audio.h"

#include "base/files.h"
#include "base/wave_header.h"
#include "console/console.h"

namespace tessaron {
namespace {

class WaveFileDevice final : public AudioDevice {
 public:
  explicit WaveFileDevice(std::shared_ptr<WaveFileRecording> recording)
      : recording_(std::move(recording)) {}

  int Open(const PcmFormat& format) override {
    format_ = format;
    open_ = true;
    return kAudioOk;
  }

  int Write(const uint8_t* data, size_t size, uintptr_t tag) override {
    if (!open_) return kAudioBadHandle;
    recording_->Add(data, size, format_);
    // The block counts as finished as soon as it is copied, with no playing time passing.
    PostWaveDone(tag, 0);
    return kAudioOk;
  }

  int Release(uintptr_t) override { return kAudioOk; }
  void Reset() override {}  // nothing is ever left queued
  void Close() override { open_ = false; }

 private:
  std::shared_ptr<WaveFileRecording> recording_;
  PcmFormat format_;
  bool open_ = false;
};

}  // namespace

void WaveFileRecording::Add(const uint8_t* data, size_t size, const PcmFormat& format) {
  const size_t bytes_per_frame = size_t{format.bits} / 8 * format.channels;
  if ((format.bits != 8 && format.bits != 16) || bytes_per_frame == 0 || format.rate == 0) return;
  if (rate_ == 0) rate_ = format.rate;
  auto sample = [&](size_t frame) -> int16_t {
    const uint8_t* p = data + frame * bytes_per_frame;
    // 8-bit samples are unsigned around 128, so 200 becomes (200 - 128) * 256 = 18 432; 16-bit
    // samples are read little-endian.
    return format.bits == 8 ? static_cast<int16_t>((p[0] - 128) * 256)
                            : static_cast<int16_t>(p[0] | p[1] << 8);
  };
  const size_t frames = size / bytes_per_frame;
  // Nearest-sample rate change: enough for a file of speech.
  const size_t out = static_cast<size_t>(uint64_t{frames} * rate_ / format.rate);
  for (size_t i = 0; i < out; ++i) {
    samples_.push_back(sample(static_cast<size_t>(uint64_t{i} * format.rate / rate_)));
  }
}

bool WaveFileRecording::WriteTo(const std::string& path) const {
  if (samples_.empty()) return false;
  const auto size = static_cast<uint32_t>(samples_.size() * 2);
  std::string image(kWaveHeaderSize + size, '\0');
  MakeWaveHeader(reinterpret_cast<uint8_t*>(image.data()), size, rate_, 16, 1);
  for (size_t i = 0; i < samples_.size(); ++i) {
    const auto value = static_cast<uint16_t>(samples_[i]);
    image[kWaveHeaderSize + 2 * i] = static_cast<char>(value & 0xFF);
    image[kWaveHeaderSize + 2 * i + 1] = static_cast<char>(value >> 8);
  }
  return ReplaceFileAtomically(path, image);
}

std::unique_ptr<AudioDevice> MakeWaveFileAudioDevice(std::shared_ptr<WaveFileRecording> recording) {
  return std::make_unique<WaveFileDevice>(std::move(recording));
}

}  // namespace tessaron
