/*
 * Turns text or ready phoneme lines into sound for the MBROLA voice. Each line is written to the
 * library, and the samples it has ready are read after every line and stored low byte first in a
 * play buffer. That buffer goes to the sound output whenever the next read would take it to the
 * play threshold, and once more at the end.
 */
#include "frontend/mbrola_output.h"

#include <algorithm>
#include <cstring>

#include "base/text.h"
#include "frontend/letters.h"
#include "frontend/text_to_phoneme_lines.h"

namespace tessaron::frontend {
namespace {

// 32 000 bytes, so one full read of samples fits even when the buffer is empty.
constexpr size_t kBlockBytes = 2 * kMbrolaBlockSamples;

}  // namespace

MbrolaOutput::MbrolaOutput(FrontEnd* front_end, PcmOutput* output)
    : front_end_(front_end),
      output_(output),
      block_(std::make_unique<int16_t[]>(kMbrolaBlockSamples)),
      buffer_(std::make_unique<uint8_t[]>(kBlockBytes)) {}

bool MbrolaOutput::FrontEndSpeak(std::string_view text) {
  // Checked before the bound test, so blank text answers true even with no started front end.
  if (Trim(text).empty()) return true;
  if (!front_end_->bound()) return false;
  return SpeakPhonemeLines(
      TextToPhonemeLines(text, front_end_->tables(), duration_factor_, pitch_factor_));
}

bool MbrolaOutput::SpeakPhonemeLines(const std::vector<std::string>& lines) {
  if (!front_end_->bound()) return false;
  MbrolaLibrary& mbrola = *front_end_->library();
  bool result = true;
  mbrola.Reset();
  fill_ = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool last = i + 1 == lines.size();
    // An empty last line is still written, so the flush always follows a write.
    if (lines[i].empty() && !last) continue;
    mbrola.Write(lines[i] + "\r\n");
    // An error does not end the utterance: the library is reset and later lines are still written.
    if (mbrola.LastError() != 0) {
      mbrola.Reset();
      result = false;
    }
    if (last) mbrola.Flush();
    for (size_t n = ReadBlock(&result); n > 0; n = ReadBlock(&result)) {
      // With reads of 6 000 bytes the buffer holds 12 000. Then 12 000 + 6 000 reaches 16 000, so
      // the 12 000 play and the new read starts the buffer again.
      if (fill_ + n >= kMbrolaPlayThreshold && fill_ > 0) PlayBuffered();
      AppendBlock(n);
    }
  }
  if (fill_ > 0) {
    // A last piece of 200 bytes gets 56 zero bytes and plays as 256.
    if (fill_ < kMbrolaLeastPlayBytes) {
      std::memset(buffer_.get() + fill_, 0, kMbrolaLeastPlayBytes - fill_);
      fill_ = kMbrolaLeastPlayBytes;
    }
    PlayBuffered();
  }
  return result;
}

size_t MbrolaOutput::ReadBlock(bool* result) {
  MbrolaLibrary& mbrola = *front_end_->library();
  const int count = mbrola.Read(block_.get(), kMbrolaBlockSamples);
  if (count < 0) {
    if (mbrola.LastError() != 0) {
      mbrola.Reset();
      *result = false;
    }
    return 0;
  }
  // The block holds no more than was asked for, whatever the library answers.
  return 2 * static_cast<size_t>(std::min(count, kMbrolaBlockSamples));
}

void MbrolaOutput::AppendBlock(size_t bytes) {
  // After PlayBuffered the buffer is empty and a whole block fits; before it the threshold
  // keeps fill_ + bytes under the buffer's size.
  uint8_t* out = buffer_.get() + fill_;
  for (size_t i = 0; i < bytes / 2; ++i) {
    // Going through uint16_t lets the shift see the bits of negative samples, so the bytes come
    // out little-endian on any host.
    const auto sample = static_cast<uint16_t>(block_[i]);
    out[2 * i] = static_cast<uint8_t>(sample & 0xFF);
    out[2 * i + 1] = static_cast<uint8_t>(sample >> 8);
  }
  fill_ += bytes;
}

void MbrolaOutput::PlayBuffered() {
  output_->PlayPcm(buffer_.get(), fill_, PcmFormat{kMbrolaRate, 16, 1});
  fill_ = 0;
}

bool MbrolaOutput::FrontEndBusy() { return output_->Busy(); }

void MbrolaOutput::FrontEndStop() { output_->Stop(); }

void MbrolaOutput::FrontEndSetProsody(double duration_factor, double pitch_factor) {
  duration_factor_ = duration_factor;
  pitch_factor_ = pitch_factor;
}

}  // namespace tessaron::frontend
