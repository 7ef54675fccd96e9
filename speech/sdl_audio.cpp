// Sound output through SDL audio. SDL pulls samples from our own list of blocks in its
// callback; that is the only place that knows when a block's last sample has been handed
// over, so the block-done event is posted from there (SDL's queueing API cannot tell where
// one block ends). The device buffer is short so that a reset is heard within a few tens of
// milliseconds.
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "console/clock.h"
#include "console/console.h"
#include "speech/audio_device.h"

namespace tessaron {
namespace {

// 256 samples: about 23 ms at 11 025 Hz, the rate of the program's own sounds.
constexpr Uint16 kDeviceSamples = 256;
constexpr int64_t kRetryAfterFailureMs = 30000;

class SdlAudioDevice final : public AudioDevice {
 public:
  ~SdlAudioDevice() override {
    Close();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  int Open(const PcmFormat& format) override {
    // Every attempt on a machine without an output costs time and makes the sound library
    // print its complaints over the screen, so after a failure the next try waits a while.
    if (GetClock().NowMs() < retry_after_ms_) return kAudioNoDriver;
    if (!subsystem_) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        retry_after_ms_ = GetClock().NowMs() + kRetryAfterFailureMs;
        return Failed(kAudioNoDriver);
      }
      subsystem_ = true;
    }
    if (format.bits != 8 && format.bits != 16) return kAudioBadFormat;
    if (format.channels != 1 && format.channels != 2 && format.channels != 4 &&
        format.channels != 6 && format.channels != 8) {
      return kAudioBadFormat;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = static_cast<int>(format.rate);
    want.format = format.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = kDeviceSamples;
    want.callback = &SdlAudioDevice::Feed;
    want.userdata = this;
    SDL_AudioSpec have;
    // No allowed changes: SDL converts from the wave's own format to whatever the output
    // needs, so the callback always works in the wave's format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    // SDL does not try the other outputs by itself when the default one fails.
    for (int i = 0, n = SDL_GetNumAudioDevices(0); device_ == 0 && i < n; ++i) {
      if (const char* name = SDL_GetAudioDeviceName(i, 0)) {
        device_ = SDL_OpenAudioDevice(name, 0, &want, &have, 0);
      }
    }
    if (device_ == 0) {
      const std::string error = SDL_GetError();
      std::string lower = error;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (lower.find("busy") != std::string::npos) return kAudioBusy;
      retry_after_ms_ = GetClock().NowMs() + kRetryAfterFailureMs;
      return Failed(kAudioNoDriver);
    }
    silence_ = have.silence;
    SDL_PauseAudioDevice(device_, 0);
    return kAudioOk;
  }

  int Write(const uint8_t* data, size_t size, uintptr_t tag) override {
    if (device_ == 0) return kAudioBadHandle;
    SDL_LockAudioDevice(device_);
    blocks_.push_back(Block{data, size, 0, tag});
    SDL_UnlockAudioDevice(device_);
    return kAudioOk;
  }

  int Release(uintptr_t tag) override {
    if (device_ == 0) return kAudioBadHandle;
    SDL_LockAudioDevice(device_);
    const bool queued =
        std::any_of(blocks_.begin(), blocks_.end(), [tag](const Block& b) { return b.tag == tag; });
    SDL_UnlockAudioDevice(device_);
    return queued ? kAudioStillPlaying : kAudioOk;
  }

  void Reset() override {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    DropBlocks();
    SDL_UnlockAudioDevice(device_);
  }

  void Close() override {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // the callback has stopped when this returns
    device_ = 0;
    DropBlocks();
  }

 private:
  struct Block {
    const uint8_t* data;
    size_t size;
    size_t done;  // bytes handed to SDL
    uintptr_t tag;
  };

  // SDL's audio thread, with the device locked.
  static void SDLCALL Feed(void* user, Uint8* stream, int length) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    size_t out = 0;
    const size_t want = static_cast<size_t>(length);
    while (out < want && !self->blocks_.empty()) {
      Block& block = self->blocks_.front();
      const size_t n = std::min(want - out, block.size - block.done);
      std::memcpy(stream + out, block.data + block.done, n);
      out += n;
      block.done += n;
      if (block.done == block.size) {
        PostWaveDone(block.tag, 0);
        self->blocks_.pop_front();
      }
    }
    std::memset(stream + out, self->silence_, want - out);
  }

  void DropBlocks() {
    for (const Block& block : blocks_) PostWaveDone(block.tag, 0);
    blocks_.clear();
  }

  // The program goes on without sound; the reason is told once.
  int Failed(int code) {
    if (!reported_) {
      std::fprintf(stderr, "tessaron: no sound output: %s\n", SDL_GetError());
      reported_ = true;
    }
    return code;
  }

  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  bool reported_ = false;
  int64_t retry_after_ms_ = 0;
  Uint8 silence_ = 128;
  std::deque<Block> blocks_;  // guarded by the device lock while the device is open
};

}  // namespace

std::unique_ptr<AudioDevice> MakeSdlAudioDevice() { return std::make_unique<SdlAudioDevice>(); }

}  // namespace tessaron
