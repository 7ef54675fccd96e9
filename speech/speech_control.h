// Speech as a whole: start-up with a speed and a sound directory, the choice between the
// native synthesizer and an external engine, whether anything is still sounding, stopping
// everything, shut-down, and the two small sounds every widget uses. The rule throughout:
// a pending key silences the program. Main thread only.
#ifndef TESSARON_SPEECH_SPEECH_CONTROL_H_
#define TESSARON_SPEECH_SPEECH_CONTROL_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace tessaron {

// Starts speech. speed 1..5; 0 or less reads TRADUTOR/VELOCIDADE; any speed outside 1..5
// becomes 3. Opens the native synthesizer's data (always required) and, when TRADUTOR/SAPI
// says so, the external engine of section SERVFALA. When the synthesizer's data cannot be
// opened, the two-line error is written, a line is awaited and the program ends (code 1).
void InitSpeech(int speed, const std::string& sound_directory);

// Waits for sound to end, stops, closes the external engine and the synthesizer data.
void EndSpeech();

// False at once when a key is pending, after stopping all sound; the key stays queued.
// Otherwise whether wave sound (or the open engine) is still busy.
bool IsSpeaking();

// Waits in WaitMessage while IsSpeaking: until all sound has ended or a key stopped it.
void WaitWhileSpeaking();

// Drops all wave sound, sets the abort flag, stops the engine, and posts kSpeechWakeUp so
// that loops sleeping in WaitMessage look again.
void StopSpeech();

// Switches to the voice configured for a language while running. voice 0 reads
// SERVFALA/VOZ.
void SelectEngine(int native_speed, bool use_engine, int engine_type, int voice, int engine_speed,
                  int engine_pitch);

// Reads the numbered SINTETIZADOR keys of one speed and hands them to their users (database
// name and timing to the synthesizer, fast and compress to wave playback, pauses here).
void LoadSpeedSettings(int speed);

// Waits until text handed to the external engine has been spoken (once per hand-over).
void WaitPendingSpeech();

// Plays an in-memory wave image and waits until it is silent or a key stopped it.
void PlayWaveAndWait(const uint8_t* image, size_t size);

// A short click (a successful move); keys typed before it stay queued.
void PlayClick();
// The error tone (a limit or an invalid key); keys typed before it are thrown away.
void PlayBuzz();

}  // namespace tessaron

#endif  // TESSARON_SPEECH_SPEECH_CONTROL_H_
