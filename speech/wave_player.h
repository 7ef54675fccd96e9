// Wave playback: every sound the program makes goes through here, as PCM blocks in a queue
// of at most four on the installed audio device (speech/audio_device.h). A pending key
// stops playback. Main thread only; the device's block-done events are served by the
// console's event pumps (PumpMessages, Delay, KeyPressed, WaitMessage).
//
// The player's state (queue, device, fast and compress options) has one owner, a WavePlayer;
// the free functions below act on the current one (base/current.h).
#ifndef TESSARON_SPEECH_WAVE_PLAYER_H_
#define TESSARON_SPEECH_WAVE_PLAYER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/current.h"
#include "base/pcm_output.h"
#include "speech/audio_device.h"
#include "speech/tone_channel.h"
#include "speech/wave_format.h"

namespace tessaron {

// The owner of wave playback: the device, the queue of at most four blocks (buffers made
// once and kept), the speed options, and a tone channel on a second device for sounds
// that loop under speech (speech/tone_channel.h). Current from creation to destruction;
// the runtime makes it after the console (speech/runtime.h). It registers its block-done
// handler with the console (WaveDoneHook) when it opens a device; destroying it stops all
// sound, closes the devices and takes the handler back. It is the engines' sound output
// (base/pcm_output.h), so it must outlive the engines it is handed to. Main thread only.
class WavePlayer final : public PcmOutput {
 public:
  // `device` nullptr: none, every open fails with kAudioNoDriver. `tone_device` nullptr: no
  // looped sounds.
  explicit WavePlayer(std::unique_ptr<AudioDevice> device = nullptr,
                      std::unique_ptr<AudioDevice> tone_device = nullptr);
  ~WavePlayer() override;
  WavePlayer(const WavePlayer&) = delete;
  WavePlayer& operator=(const WavePlayer&) = delete;

  // Closes the previous device and puts the player back in its start-up state.
  void Install(std::unique_ptr<AudioDevice> device);

  int PlaySamples(const uint8_t* data, size_t length, const PcmFormat& format);
  bool Busy() override;
  void Stop() override;

  // PcmOutput: an engine's samples, queued with both speed options off.
  bool PlayPcm(const uint8_t* data, size_t length, const PcmFormat& format) override;
  int QueuedBlocks() const override { return in_flight_; }
  size_t BlockBytes() const override { return kWaveBlockBytes; }
  // The samples of an in-memory image, repeating on the tone channel until StopLooped.
  // Neither Stop nor a pending key ends them.
  void PlayLooped(const uint8_t* image, size_t size);
  void StopLooped() { tone_.Stop(); }
  uint8_t* file_buffer() { return file_buffer_.get(); }

  bool fast() const { return fast_; }
  void set_fast(bool on) { fast_ = on; }
  bool compress() const { return compress_; }
  void set_compress(bool on) { compress_ = on; }

  // The last code a device gave when a finished block was released (kAudioOk when none);
  // its message has been written on the screen.
  int release_error() const { return release_error_; }

 private:
  static constexpr int kQueueLimit = 4;
  struct Slot {
    std::unique_ptr<uint8_t[]> data;
    bool queued = false;
  };

  void Hook();  // registers BlockDone with the console
  int Open(const PcmFormat& format);
  void Queue(const uint8_t* data, size_t length, int compress_bits, uint32_t rate);
  void BlockDone(uintptr_t tag);
  void ForgetBlocks();

  std::unique_ptr<AudioDevice> device_;
  bool open_ = false;
  bool hooked_ = false;  // the block-done handler is registered with the console
  PcmFormat format_;
  int in_flight_ = 0;
  int ring_ = 0;  // the slot used last, 1..4 (0 before the first block)
  uint32_t session_ = 0;
  std::array<Slot, kQueueLimit> slots_;
  std::unique_ptr<uint8_t[]> file_buffer_;
  bool fast_ = false;
  bool compress_ = false;
  int release_error_ = kAudioOk;
  ToneChannel tone_;
  Current<WavePlayer>::Scope current_;
};

// Plays the samples of an in-memory image (base/wave_reader.h) of `size` bytes. Returns as
// soon as the last block is queued; callers that must wait loop on IsSpeaking. An image
// that is not usable, and a device that cannot be opened, play nothing.
void PlayWaveBuffer(const uint8_t* image, size_t size);

// Plays a wave file and waits until it has played or a key stopped it. 0 when played, or
// when a key was already pending; -1 at once when the file cannot be opened; -1 after the
// sound already queued has played when it is not a usable wave file; or the device's error
// code when the device cannot be opened.
int PlayWaveFile(const std::string& path);

// Queues raw PCM: 0, or the device's error code. A key pending before a block is queued
// stops all sound (result 0). The caller's samples are never changed.
int PlaySamples(const uint8_t* data, size_t length, const PcmFormat& format);

// True while blocks are queued. Serves pending events first; stops and closes the device
// when a key is pending or the queue has run dry.
bool WaveBusy();

// Stops all sound at once and closes the device. A looped sound goes on.
void WaveStop();

// Plays the samples of an in-memory image repeating, on an output of their own, until
// StopWaveLooped; speech playing meanwhile goes on. An unusable image plays nothing, and a
// looped sound already playing stops first.
void PlayWaveLooped(const uint8_t* image, size_t size);
void StopWaveLooped();

// Speed options, both off at start. Fast plays everything at 1.5 times its rate; compress
// drops every other pitch period of mono sound (speech/compress.h).
void SetWaveFast(bool on);
bool WaveFast();
void SetWaveCompress(bool on);
bool WaveCompress();

}  // namespace tessaron

#endif  // TESSARON_SPEECH_WAVE_PLAYER_H_
