// Wave playback: every sound the program makes goes through here, as PCM blocks in a queue
// of at most four on the installed audio device (speech/audio_device.h). A pending key
// stops playback. Main thread only; the device's block-done events are served by the
// console's event pumps (PumpMessages, Delay, KeyPressed, WaitMessage).
#ifndef TESSARON_SPEECH_WAVE_PLAYER_H_
#define TESSARON_SPEECH_WAVE_PLAYER_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "speech/audio_device.h"
#include "speech/wave_format.h"

namespace tessaron {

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

// Stops all sound at once and closes the device.
void WaveStop();

// Speed options, both off at start. Fast plays everything at 1.5 times its rate; compress
// drops every other pitch period of mono sound (speech/compress.h).
void SetWaveFast(bool on);
bool WaveFast();
void SetWaveCompress(bool on);
bool WaveCompress();

}  // namespace tessaron

#endif  // TESSARON_SPEECH_WAVE_PLAYER_H_
