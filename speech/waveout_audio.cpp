// The sound output of a Windows build: the waveform-audio output device, whose result codes
// the AudioDevice codes already are. Each queued block gets a header of its own; the
// device's callback, on the device's thread, only marks the block done and posts its event
// to the console, as a waveOut callback may call no waveOut function.
// <windows.h> first: the other system headers use its types.
// clang-format off
#include <windows.h>
// clang-format on

#include <mmsystem.h>

#include <atomic>
#include <map>
#include <memory>

#include "console/console.h"
#include "speech/audio_device.h"

namespace tessaron {
namespace {

// How long Reset and Close wait for the device to give back the blocks it dropped. A device
// that never does is broken; the blocks' events are then posted here, so nothing that waits
// for them waits forever.
constexpr DWORD kGiveBackMs = 2000;

struct Block {
  WAVEHDR header{};
  uintptr_t tag = 0;
  std::atomic<bool> posted{false};
};

class WaveOutDevice final : public AudioDevice {
 public:
  ~WaveOutDevice() override { Close(); }

  int Open(const PcmFormat& format) override {
    WAVEFORMATEX wave{};
    wave.wFormatTag = WAVE_FORMAT_PCM;
    wave.nChannels = format.channels;
    wave.nSamplesPerSec = format.rate;
    wave.wBitsPerSample = format.bits;
    wave.nBlockAlign = static_cast<WORD>(format.channels * format.bits / 8);
    wave.nAvgBytesPerSec = format.rate * wave.nBlockAlign;
    const MMRESULT result =
        waveOutOpen(&device_, WAVE_MAPPER, &wave, reinterpret_cast<DWORD_PTR>(&DoneCallback),
                    reinterpret_cast<DWORD_PTR>(this), CALLBACK_FUNCTION);
    if (result != MMSYSERR_NOERROR) device_ = nullptr;
    return static_cast<int>(result);
  }

  int Write(const uint8_t* data, size_t size, uintptr_t tag) override {
    if (device_ == nullptr) return kAudioBadHandle;
    auto block = std::make_unique<Block>();
    block->tag = tag;
    block->header.lpData = reinterpret_cast<LPSTR>(const_cast<uint8_t*>(data));
    block->header.dwBufferLength = static_cast<DWORD>(size);
    block->header.dwUser = reinterpret_cast<DWORD_PTR>(block.get());
    MMRESULT result = waveOutPrepareHeader(device_, &block->header, sizeof(WAVEHDR));
    if (result != MMSYSERR_NOERROR) return static_cast<int>(result);
    Block* queued = block.get();
    blocks_[tag] = std::move(block);
    result = waveOutWrite(device_, &queued->header, sizeof(WAVEHDR));
    if (result != MMSYSERR_NOERROR) {
      waveOutUnprepareHeader(device_, &queued->header, sizeof(WAVEHDR));
      blocks_.erase(tag);
    }
    return static_cast<int>(result);
  }

  int Release(uintptr_t tag) override {
    auto it = blocks_.find(tag);
    if (it == blocks_.end() || device_ == nullptr) return kAudioBadHandle;
    const MMRESULT result = waveOutUnprepareHeader(device_, &it->second->header, sizeof(WAVEHDR));
    if (result == MMSYSERR_NOERROR) blocks_.erase(it);
    return static_cast<int>(result);
  }

  void Reset() override {
    if (device_ == nullptr) return;
    waveOutReset(device_);
    AwaitGivenBack();
  }

  void Close() override {
    if (device_ == nullptr) return;
    waveOutReset(device_);
    AwaitGivenBack();
    for (auto& [tag, block] : blocks_) {
      waveOutUnprepareHeader(device_, &block->header, sizeof(WAVEHDR));
    }
    blocks_.clear();
    waveOutClose(device_);
    device_ = nullptr;
  }

 private:
  static void CALLBACK DoneCallback(HWAVEOUT, UINT message, DWORD_PTR, DWORD_PTR param1,
                                    DWORD_PTR) {
    if (message != WOM_DONE) return;
    auto* block = reinterpret_cast<Block*>(reinterpret_cast<WAVEHDR*>(param1)->dwUser);
    PostDone(block);
  }

  static void PostDone(Block* block) {
    if (block->posted.exchange(true)) return;  // exactly once per block
    PostWaveDone(block->tag, 0);
  }

  // After waveOutReset every block is done, but the device's thread may still be on its way
  // to the callbacks: the events must all be posted before Reset returns.
  void AwaitGivenBack() {
    const DWORD start = GetTickCount();
    for (;;) {
      bool all = true;
      for (auto& [tag, block] : blocks_) all = all && block->posted.load();
      if (all) return;
      if (GetTickCount() - start > kGiveBackMs) break;
      Sleep(1);
    }
    for (auto& [tag, block] : blocks_) PostDone(block.get());
  }

  HWAVEOUT device_ = nullptr;
  std::map<uintptr_t, std::unique_ptr<Block>> blocks_;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeWaveOutAudioDevice() { return std::make_unique<WaveOutDevice>(); }

}  // namespace tessaron
