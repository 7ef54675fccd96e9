// The sound output the wave player drives: one PCM stream at a time, fed with blocks that
// the player owns. Backends: SDL audio (speech/sdl_audio.cpp) for the real program and the
// capture device (speech/capture_audio.h) for tests. The runtime hands the wave player its
// device (RuntimeParts::audio, speech/runtime.h); without one every open fails with
// kAudioNoDriver.
#ifndef TESSARON_SPEECH_AUDIO_DEVICE_H_
#define TESSARON_SPEECH_AUDIO_DEVICE_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/pcm_format.h"

namespace tessaron {

// Result codes, numbered as the waveform-audio results the player's callers were written
// against (PlayWaveFile hands them on).
inline constexpr int kAudioOk = 0;
inline constexpr int kAudioError = 1;      // unspecified failure
inline constexpr int kAudioBusy = 4;       // the device is in use; worth retrying
inline constexpr int kAudioBadHandle = 5;  // no device is open
inline constexpr int kAudioNoDriver = 6;   // no sound output on this system
inline constexpr int kAudioNoMemory = 7;
inline constexpr int kAudioBadFormat = 32;     // a format the device cannot play
inline constexpr int kAudioStillPlaying = 33;  // Release of a block the device still holds

class AudioDevice {
 public:
  AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  virtual ~AudioDevice() = default;

  // Opens the output for one format. kAudioOk, kAudioBusy (the caller waits and retries) or
  // another code. Never called while open.
  virtual int Open(const PcmFormat& format) = 0;

  // Queues `size` bytes after the blocks already queued. `data` is owned by the caller and
  // stays valid and unchanged until the block is finished. A block is finished when its
  // last byte has been handed to the sound output, or when Reset or Close drops it; the
  // device then calls PostWaveDone(tag, 0) (console/console.h), from any thread, exactly
  // once per block. Every queued block must finish within about its own playing time, so
  // nothing that waits for the blocks can wait forever. kAudioOk, or a code when the block
  // was not taken (then no event follows).
  virtual int Write(const uint8_t* data, size_t size, uintptr_t tag) = 0;

  // Called on the main thread for each finished block, when its event is served: kAudioOk,
  // or kAudioStillPlaying / kAudioBadHandle / ... when the device disagrees.
  virtual int Release(uintptr_t tag) = 0;

  // Drops every queued block at once; their events are posted before Reset returns.
  virtual void Reset() = 0;

  // Stops the output. Blocks still queued are dropped as by Reset.
  virtual void Close() = 0;
};

// Installs the device the current wave player uses (nullptr: none, every open fails).
// Closes the previous one and puts the player back in its start-up state (nothing queued, both
// speed options off). Call on the main thread while no sound is expected to finish.
void SetAudioDevice(std::unique_ptr<AudioDevice> device);

// The SDL audio backend (speech/sdl_audio.cpp). It opens the default output with the wave's
// own format and a short device buffer, so silence follows a stop within a few tens of ms.
// Close leaves that output open and paused for the next sound of the same format, as SDL
// takes tens of ms to close one; it is really closed after a quarter of a second of quiet,
// or when a sound of another format needs an output.
std::unique_ptr<AudioDevice> MakeSdlAudioDevice();

// The waveform-audio output of Windows (speech/waveout_audio.cpp, Windows builds only): the
// default device through the wave mapper, opened with the wave's own format.
std::unique_ptr<AudioDevice> MakeWaveOutAudioDevice();

// The sound output of the system the program runs on: SDL audio on Linux, waveOut on
// Windows (speech/system_audio_<platform>.cpp). For the tools that share one main() between
// the systems.
std::unique_ptr<AudioDevice> MakeSystemAudioDevice();

}  // namespace tessaron

#endif  // TESSARON_SPEECH_AUDIO_DEVICE_H_
