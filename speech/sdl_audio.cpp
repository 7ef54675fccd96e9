// Sound output through SDL audio. SDL pulls samples from our own list of blocks in its
// callback; that is the only place that knows when a block's last sample has been handed
// over, so the block-done event is posted from there (SDL's queueing API cannot tell where
// one block ends). The device buffer is short so that a reset is heard within a few tens of
// milliseconds.
//
// Closing an SDL output waits for its thread and then for two more device buffers to
// drain: 46 to 70 ms at 11 025 Hz, which a key that silences speech would spend before the
// program could answer it. So Close only drops the blocks and pauses the output (SDL plays
// silence from its next buffer on), and the next Open of the same format resumes it. The
// output is really closed when another format is opened, when the device goes, and by a
// thread of its own once it has been quiet for kKeepOpen, so that an idle program does not
// keep a stream of silence running on the sound server and the next sound, whatever its
// format, seldom waits for a close.
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "console/clock.h"
#include "console/console.h"
#include "speech/audio_device.h"

namespace tessaron {
namespace {

// 256 samples: about 23 ms at 11 025 Hz, the rate of the program's own sounds.
constexpr Uint16 kDeviceSamples = 256;
constexpr int64_t kRetryAfterFailureMs = 30000;
// How long a paused output stays open for the next sound: long enough for the sounds that
// follow one another at once (a key silences one sound and its answer starts the next; a
// message is spoken in pieces). A resumed output plays from its next buffer, up to one
// buffer later than a fresh one would start, and an output kept for one voice's format
// makes a sound in the other's wait for its close; so after a quarter of a second, when the
// next sound is no longer imminent, the output goes.
constexpr std::chrono::milliseconds kKeepOpen{250};

// Every call into SDL's audio functions from the main thread or a closing thread is made
// holding this lock, for every device: SDL does not promise that opening one output while
// closing another on a second thread is safe.
std::mutex& SdlAudioLock() {
  // Never destroyed: a closing thread may still wait on it while the process exits.
  static auto* lock = new std::mutex;
  return *lock;
}

class SdlAudioDevice final : public AudioDevice {
 public:
  ~SdlAudioDevice() override {
    if (closer_.joinable()) {
      {
        std::lock_guard<std::mutex> lock(SdlAudioLock());
        ending_ = true;
      }
      wake_closer_.notify_one();
      closer_.join();
    }
    std::lock_guard<std::mutex> lock(SdlAudioLock());
    CloseOutput();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  int Open(const PcmFormat& format) override {
    // Every attempt on a machine without an output costs time and makes the sound library
    // print its complaints over the screen, so after a failure the next try waits a while.
    if (GetClock().NowMs() < retry_after_ms_) return kAudioNoDriver;
    std::lock_guard<std::mutex> lock(SdlAudioLock());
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
    if (device_ != 0) {
      if (format == format_) {
        paused_ = false;
        SDL_PauseAudioDevice(device_, 0);
        return kAudioOk;
      }
      CloseOutput();  // the callback works in one format, the one the output was opened for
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
    format_ = format;
    silence_ = have.silence;
    paused_ = false;
    SDL_PauseAudioDevice(device_, 0);
    if (!closer_.joinable()) closer_ = std::thread([this] { CloseWhenIdle(); });
    return kAudioOk;
  }

  int Write(const uint8_t* data, size_t size, uintptr_t tag) override {
    std::lock_guard<std::mutex> lock(SdlAudioLock());
    if (device_ == 0 || paused_) return kAudioBadHandle;
    SDL_LockAudioDevice(device_);
    blocks_.push_back(Block{data, size, 0, tag});
    SDL_UnlockAudioDevice(device_);
    return kAudioOk;
  }

  int Release(uintptr_t tag) override {
    std::lock_guard<std::mutex> lock(SdlAudioLock());
    if (device_ == 0 || paused_) return kAudioBadHandle;
    SDL_LockAudioDevice(device_);
    const bool queued =
        std::any_of(blocks_.begin(), blocks_.end(), [tag](const Block& b) { return b.tag == tag; });
    SDL_UnlockAudioDevice(device_);
    return queued ? kAudioStillPlaying : kAudioOk;
  }

  void Reset() override {
    std::lock_guard<std::mutex> lock(SdlAudioLock());
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    DropBlocks();
    SDL_UnlockAudioDevice(device_);
  }

  // Silence from the output's next buffer on, without waiting for SDL to close it.
  void Close() override {
    {
      std::lock_guard<std::mutex> lock(SdlAudioLock());
      if (device_ == 0 || paused_) return;
      SDL_LockAudioDevice(device_);
      DropBlocks();
      SDL_UnlockAudioDevice(device_);
      SDL_PauseAudioDevice(device_, 1);
      paused_ = true;
      paused_at_ = std::chrono::steady_clock::now();
    }
    wake_closer_.notify_one();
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

  // The closing thread: closes the output once it has been paused for kKeepOpen.
  void CloseWhenIdle() {
    std::unique_lock<std::mutex> lock(SdlAudioLock());
    while (!ending_) {
      if (device_ == 0 || !paused_) {
        wake_closer_.wait(lock);
      } else if (std::chrono::steady_clock::now() >= paused_at_ + kKeepOpen) {
        CloseOutput();
      } else {
        wake_closer_.wait_until(lock, paused_at_ + kKeepOpen);
      }
    }
  }

  // With SdlAudioLock held.
  void CloseOutput() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // the callback has stopped when this returns
    device_ = 0;
    paused_ = false;
    DropBlocks();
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

  // The output and its state: written with SdlAudioLock held (the closing thread writes
  // them too), except retry_after_ms_ and reported_, which only the main thread uses.
  SDL_AudioDeviceID device_ = 0;
  PcmFormat format_;
  bool paused_ = false;  // open, but closed as far as the player knows
  std::chrono::steady_clock::time_point paused_at_;
  bool subsystem_ = false;
  bool reported_ = false;
  int64_t retry_after_ms_ = 0;
  Uint8 silence_ = 128;
  std::deque<Block> blocks_;  // guarded by the device lock while the device is open
  bool ending_ = false;
  std::condition_variable wake_closer_;
  std::thread closer_;  // started with the first output
};

}  // namespace

std::unique_ptr<AudioDevice> MakeSdlAudioDevice() { return std::make_unique<SdlAudioDevice>(); }

}  // namespace tessaron
