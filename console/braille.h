// The Braille chord keyboard: F D S J K L are dots 1 to 6 and the space bar is the space
// key of a six-key Braille writer. The dots pressed together make one cell, typed as one
// cp1252 character into the console's key queue once every key of the chord is up. Mode 2
// adds the number sign and the capital sign (with caps-lock); the space bar with dots gives
// control characters. Switching is confirmed by tones.
//
// Chords need every key's release as it happens; where the surface cannot report releases
// (a terminal without the keyboard protocol for it) the mode is refused with a message and
// stays off. Main thread only.
#ifndef TESSARON_CONSOLE_BRAILLE_H_
#define TESSARON_CONSOLE_BRAILLE_H_

#include <cstdint>
#include <string_view>

#include "console/braille_hook.h"

namespace tessaron {

// What the keyboard needs from the layers above the console: the tones and a voice.
class BrailleOutput {
 public:
  virtual ~BrailleOutput() = default;
  // Starts a square-wave tone of `hz` that repeats until StopTone; a tone already sounding
  // stops first.
  virtual void PlayTone(uint16_t hz) = 0;
  virtual void StopTone() = 0;
  // Speaks a message the keyboard has also written on the screen.
  virtual void Speak(std::string_view cp1252) = 0;
};

// The refusal where the surface cannot report key releases (written and spoken).
inline constexpr std::string_view kBrailleWindowOnly = "Teclado braille s\xF3 na janela";

// The character of a cell, dots as bits (dot 1 = bit 0 ... dot 6 = bit 5); cells 0..63.
unsigned char BrailleCellChar(int dots);

class BrailleChordKeyboard final : public BrailleKeyboard {
 public:
  // `output` must outlive the keyboard.
  explicit BrailleChordKeyboard(BrailleOutput& output) : output_(output) {}
  BrailleChordKeyboard(const BrailleChordKeyboard&) = delete;
  BrailleChordKeyboard& operator=(const BrailleChordKeyboard&) = delete;

  int Mode() const override { return mode_; }
  // Above 2 means 1. Off clears the chord state and, if the mode was on, sounds 100 Hz; on
  // sounds 800 Hz and then 1600 Hz (mode 1) or 400 Hz (mode 2), 200 ms each. The tones let
  // keys in: a switch asked for while they sound is made after them, from the mode they
  // confirmed.
  void SetBrailleMode(int mode) override;
  // Off, 1, 2, 1, 2 ...
  void StepBrailleMode() override;
  bool BrailleKeyDown(int vk) override;
  bool BrailleKeyUp(int vk, bool ctrl) override;

 private:
  static constexpr int kStep = -1;  // a switch to the mode after the current one
  // Makes the switch (a mode or kStep) now, or after the one running.
  void Switch(int request);
  void Apply(int mode);
  void Sound(uint16_t hz);
  // The mode-2 signs applied to a cell's character; -1 when the cell types nothing.
  int ApplySigns(unsigned char c);

  BrailleOutput& output_;
  int mode_ = 0;
  // Chord state: every field is a few bits, so no input can make it grow.
  uint8_t chord_ = 0;  // dots (and the space bar, 64) pressed since the last character
  uint8_t held_ = 0;   // those keys still down
  bool capital_ = false;
  bool caps_lock_ = false;
  bool number_ = false;
  // Switches asked for while one is running, oldest first; beyond four they are dropped.
  int pending_[4] = {};
  int pending_count_ = 0;
  bool switching_ = false;
};

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_BRAILLE_H_
