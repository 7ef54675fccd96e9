#include "speech/wave_player.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/wave_reader.h"
#include "console/console.h"
#include "speech/compress.h"
#include "speech/wave_block.h"

namespace tessaron {
namespace {

constexpr int kOpenAttempts = 100;
constexpr uint16_t kOpenRetryMs = 100;
constexpr int kSlotWaitRounds = 40;
constexpr uint16_t kSlotWaitMs = 50;
constexpr uint16_t kQueueFullPollMs = 10;

// A block's tag names its slot and the device session it was queued in, so an event that
// arrives after the device was closed cannot release a slot of a later session.
constexpr uintptr_t kSlotBits = 3;
uintptr_t MakeTag(int slot, uint32_t session) {
  return static_cast<uintptr_t>(session) << kSlotBits | static_cast<uintptr_t>(slot);
}

class NoAudioDevice final : public AudioDevice {
 public:
  int Open(const PcmFormat&) override { return kAudioNoDriver; }
  int Write(const uint8_t*, size_t, uintptr_t) override { return kAudioBadHandle; }
  int Release(uintptr_t) override { return kAudioBadHandle; }
  void Reset() override {}
  void Close() override {}
};

WavePlayer& Player() { return Current<WavePlayer>::Required("wave player"); }

bool Playable(const PcmFormat& f) {
  return f.rate >= 1000 && f.rate <= 384000 && (f.bits == 8 || f.bits == 16) && f.channels >= 1 &&
         f.channels <= 8;
}

const char* CompletionMessage(int code) {
  switch (code) {
    case kAudioBadHandle:
      return "Specified device handle is invalid.";
    case kAudioNoDriver:
      return "No device driver is present.";
    case kAudioNoMemory:
      return "Unable to allocate or lock memory.";
    case kAudioStillPlaying:
      return "The data block pointed to by the pwh parameter is still in queue";
    default:
      return nullptr;
  }
}

}  // namespace

WavePlayer::WavePlayer(std::unique_ptr<AudioDevice> device,
                       std::unique_ptr<AudioDevice> tone_device)
    : device_(device ? std::move(device) : std::make_unique<NoAudioDevice>()),
      tone_(std::move(tone_device)),
      current_(this) {
  static_assert(kQueueLimit < static_cast<int>(ToneChannel::kTagMark),
                "a slot number never looks like the mark of a tone's tag");
  for (auto& slot : slots_) slot.data = std::make_unique<uint8_t[]>(kWaveBlockBytes);
  file_buffer_ = std::make_unique<uint8_t[]>(kWaveBlockBytes);
}

WavePlayer::~WavePlayer() {
  tone_.Stop();
  Stop();
  if (hooked_) WaveDoneHook(nullptr);
}

void WavePlayer::Install(std::unique_ptr<AudioDevice> device) {
  if (open_) device_->Close();
  device_ = device ? std::move(device) : std::make_unique<NoAudioDevice>();
  open_ = false;
  ForgetBlocks();
  format_ = PcmFormat{};
  ring_ = 0;
  fast_ = compress_ = false;
  release_error_ = kAudioOk;
}

void WavePlayer::ForgetBlocks() {
  for (auto& slot : slots_) slot.queued = false;
  in_flight_ = 0;
  ++session_;
}

int WavePlayer::Open(const PcmFormat& format) {
  if (!Playable(format)) return kAudioBadFormat;
  // Blocks of another format cannot share the device: let them play out first.
  if (format != format_) {
    while (Busy()) WaitMessage();
  }
  format_ = format;
  if (open_) return kAudioOk;
  Hook();
  int result = device_->Open(format);
  for (int attempt = 1; result == kAudioBusy && attempt < kOpenAttempts; ++attempt) {
    Delay(kOpenRetryMs);
    result = device_->Open(format);
  }
  if (result == kAudioOk) {
    open_ = true;
    ++session_;
  }
  return result;
}

int WavePlayer::PlaySamples(const uint8_t* data, size_t length, const PcmFormat& format) {
  PcmFormat play = format;
  if (fast_) play.rate = static_cast<uint32_t>(uint64_t{format.rate} * 3 / 2);
  const bool compress = compress_ && format.channels == 1;
  PcmFormat device_format = play;
  if (compress && format.bits == 16) device_format.bits = 8;
  if (int result = Open(device_format); result != kAudioOk) return result;

  while (length > 0) {
    while (in_flight_ >= kQueueLimit) {
      if (KeyPressed()) {
        Stop();
        return kAudioOk;
      }
      Delay(kQueueFullPollMs);
    }
    if (KeyPressed()) {
      Stop();
      return kAudioOk;
    }
    const size_t n = std::min(length, kWaveBlockBytes);
    Queue(data, n, compress ? format.bits : 0, play.rate);
    data += n;
    length -= n;
  }
  return kAudioOk;
}

// compress_bits: 0 to queue the samples as they are, else the bits of mono sound to
// compress. The slot gets a copy, so compression never touches the caller's samples.
void WavePlayer::Queue(const uint8_t* data, size_t length, int compress_bits, uint32_t rate) {
  for (int round = 0; in_flight_ >= kQueueLimit && round < kSlotWaitRounds; ++round) {
    PumpMessages();
    if (in_flight_ >= kQueueLimit) Delay(kSlotWaitMs);
  }
  if (in_flight_ >= kQueueLimit || !open_) return;  // dropped, as the queue never freed up
  ++in_flight_;
  ring_ = ring_ % kQueueLimit + 1;
  Slot& slot = slots_[ring_ - 1];
  std::memcpy(slot.data.get(), data, length);
  if (compress_bits != 0) {
    length = CompressPitchPeriods(slot.data.get(), length, compress_bits, rate);
  }
  const size_t device_length = FinishBlock(slot.data.get(), length, format_);
  slot.queued = true;
  if (device_->Write(slot.data.get(), device_length, MakeTag(ring_, session_)) != kAudioOk) {
    slot.queued = false;
    --in_flight_;
  }
}

bool WavePlayer::PlayPcm(const uint8_t* data, size_t length, const PcmFormat& format) {
  // The speed options are for the program's own voice and recordings: they would cut an
  // engine's 16-bit samples to 8 bits and drop every other pitch period.
  const bool fast = fast_;
  const bool compress = compress_;
  fast_ = false;
  compress_ = false;
  const int result = PlaySamples(data, length, format);
  fast_ = fast;
  compress_ = compress;
  return result == kAudioOk;
}

void WavePlayer::Hook() {
  WaveDoneHook([this](uintptr_t tag, uintptr_t) { BlockDone(tag); });
  hooked_ = true;
}

void WavePlayer::PlayLooped(const uint8_t* image, size_t size) {
  WaveSamples samples;
  if (!FindWaveSamples(image, size, &samples) || !Playable(samples.format)) {
    tone_.Stop();
    return;
  }
  Hook();
  tone_.Play(samples.data, samples.size, samples.format);
}

void WavePlayer::BlockDone(uintptr_t tag) {
  if (tag == 0) return;
  if (ToneChannel::IsToneTag(tag)) return tone_.BlockDone(tag);
  const int index = static_cast<int>(tag & ((uintptr_t{1} << kSlotBits) - 1));
  if ((tag >> kSlotBits) != (session_ & (UINTPTR_MAX >> kSlotBits)) || index < 1 ||
      index > kQueueLimit || !slots_[index - 1].queued) {
    return;  // a block of a closed session, or one already given back
  }
  // The handler runs inside an event pump: it reports and goes on, and never waits for
  // keys (that would pump events again from inside the pump).
  if (int code = device_->Release(tag); code != kAudioOk) {
    release_error_ = code;
    if (const char* message = CompletionMessage(code)) {
      WriteBuf(message, static_cast<uint16_t>(std::strlen(message)));
      WriteBuf("\r\n", 2);
    }
  }
  slots_[index - 1].queued = false;
  if (in_flight_ > 0) --in_flight_;
}

bool WavePlayer::Busy() {
  PumpMessages();
  if (KeyPressed() || in_flight_ == 0) Stop();
  return in_flight_ > 0;
}

void WavePlayer::Stop() {
  if (!open_) return;
  if (in_flight_ > 0) device_->Reset();
  PumpMessages();
  device_->Close();
  open_ = false;
  // Once closed nothing can be playing, whatever events the device failed to send.
  ForgetBlocks();
  PumpMessages();
}

void SetAudioDevice(std::unique_ptr<AudioDevice> device) { Player().Install(std::move(device)); }

void PlayWaveBuffer(const uint8_t* image, size_t size) {
  WaveSamples samples;
  if (!FindWaveSamples(image, size, &samples)) return;
  Player().PlaySamples(samples.data, samples.size, samples.format);
}

int PlayWaveFile(const std::string& path) {
  if (KeyPressed()) return 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return -1;
  WavePlayer& player = Player();
  uint8_t* buffer = player.file_buffer();
  FileByteReader in(file);
  WaveHead head;
  int result = -1;
  if (ReadWaveHead(in, &head)) {
    result = 0;
    // The size is read as a signed 32-bit number: a size of 2 GiB or more plays nothing.
    int64_t remaining = static_cast<int32_t>(head.data_size);
    while (remaining > 0) {
      const size_t got = in.Read(buffer, WavePieceSize(remaining));
      if (got == 0) {
        result = -1;
        break;
      }
      result = player.PlaySamples(buffer, got, head.format);
      if (result != kAudioOk || KeyPressed()) break;
      remaining -= static_cast<int64_t>(got);
    }
  }
  std::fclose(file);
  while (player.Busy()) WaitMessage();
  return result;
}

int PlaySamples(const uint8_t* data, size_t length, const PcmFormat& format) {
  return Player().PlaySamples(data, length, format);
}

bool WaveBusy() { return Player().Busy(); }
void WaveStop() { Player().Stop(); }
void PlayWaveLooped(const uint8_t* image, size_t size) { Player().PlayLooped(image, size); }
void StopWaveLooped() { Player().StopLooped(); }
void SetWaveFast(bool on) { Player().set_fast(on); }
bool WaveFast() { return Player().fast(); }
void SetWaveCompress(bool on) { Player().set_compress(on); }
bool WaveCompress() { return Player().compress(); }

}  // namespace tessaron
