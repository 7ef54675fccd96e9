#include "speech/tone_channel.h"

namespace tessaron {

ToneChannel::ToneChannel(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {}

ToneChannel::~ToneChannel() { Stop(); }

// session, block number, mark: a tag names its Play and its block.
uintptr_t ToneChannel::Tag(int block) const {
  return ((static_cast<uintptr_t>(session_) * kBlocks + static_cast<uintptr_t>(block))
          << kTagMarkBits) |
         kTagMark;
}

bool ToneChannel::Play(const uint8_t* samples, size_t size, const PcmFormat& format) {
  Stop();
  if (device_ == nullptr || size == 0 || device_->Open(format) != kAudioOk) return false;
  open_ = true;
  ++session_;
  samples_.assign(samples, samples + size);
  for (int block = 0; block < kBlocks; ++block) {
    device_->Write(samples_.data(), samples_.size(), Tag(block));
  }
  return true;
}

void ToneChannel::Stop() {
  if (!open_) return;
  open_ = false;
  // The device drops its blocks before these return, so the samples are free afterwards;
  // the events it posts for them belong to a session that is over and are ignored.
  device_->Reset();
  device_->Close();
  ++session_;
  samples_.clear();
}

void ToneChannel::BlockDone(uintptr_t tag) {
  static_assert(kBlocks == 2, "a tag of this session is Tag(0) or Tag(1)");
  if (!open_ || (tag != Tag(0) && tag != Tag(1))) return;
  device_->Release(tag);
  device_->Write(samples_.data(), samples_.size(), tag);
}

}  // namespace tessaron
