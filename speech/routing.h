// How the program says anything, and the small recorded sounds every part uses.
//
// SpeakText hands the text whole to the external engine when one is open; otherwise it cuts
// the text into pieces (speech/text_pieces.h): runs of letters to the native synthesizer,
// numbers to the recorded number words, punctuation to its recording and a pause. Every
// sound here waits until it has been heard, and a key pressed meanwhile silences it.
//
// Recordings are wave files found by name (speech/recording_names.h): names that begin with
// "_" in the letters directory, other names (message keys) in the sound directory given to
// InitSpeech.
#ifndef TESSARON_SPEECH_ROUTING_H_
#define TESSARON_SPEECH_ROUTING_H_

#include <string>
#include <string_view>

namespace tessaron {

// Speaks the text; returns when it has been spoken (native voice) or handed over (external
// engine), or when a key interrupted it. The key stays queued for the caller.
void SpeakText(std::string_view text);
// Speaks the text with the program's own voice even while an external engine is open: what
// that engine could not say is not lost.
void SpeakNatively(std::string_view text);

// Writes the text on the console (without / with a line end) and speaks it.
void WriteSpoken(std::string_view text);
void WriteLnSpoken(std::string_view text);

// Plays the recording of one character ("_" + its decimal code) and waits for it.
void SpeakLetter(unsigned char c);
// SpeakLetter for each character in turn; stops before the next one when a key is pending.
void SpellText(std::string_view text);

// Plays a named recording and waits for it; a missing file plays nothing.
void PlaySoundFile(std::string_view name);
// Whether PlaySoundFile(name) would find its file.
bool RecordingExists(std::string_view name);

// Speaks the punctuation mark that starts the text and pauses after it as the current speed
// says (a full stop or a comma only when a blank follows).
void SpeakPunctuation(std::string_view text);
// A pause of `ms` milliseconds in steps of 50 that a pending key cuts short.
void SpeechPause(int ms);

// Reads a key, stops all speech and speaks the key.
unsigned char ReadKeyEcho();
// Reads a key as the console delivers it: *extended is the second byte after a 0 (blank
// otherwise). F8 speaks the time and reads again; printable keys are spoken and written.
void ReadKeySpoken(unsigned char* key, unsigned char* extended);

// Telephone tones for 0-9, "*" and "#"; "," waits a second; other characters are ignored.
void DialTones(std::string_view digits);

// Opens a web address, an executable file or a document with the program configured for it
// (speech/open_word.h), started without a shell. False, after an error tone, when nothing
// could be started.
bool OpenWord(std::string_view target);

// Upper case for a-z and for the bytes 224-255 (each lowered by 32).
std::string UpperText(std::string_view text);

}  // namespace tessaron

#endif  // TESSARON_SPEECH_ROUTING_H_
