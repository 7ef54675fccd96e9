// Turns the surface's key events into the PC keyboard's byte codes: one byte for a
// character, 0 and a code byte for a function or navigation key. Pure: no queue, no
// surface, so the whole table is tested directly.
#ifndef TESSARON_CONSOLE_KEY_TRANSLATE_H_
#define TESSARON_CONSOLE_KEY_TRANSLATE_H_

#include <cstdint>
#include <functional>

namespace tessaron {

struct KeyAction {
  enum Kind : uint8_t {
    kNothing,
    kChar,         // queue `code` as one byte
    kExtended,     // queue 0 and `code`
    kBreak,        // Ctrl+Break: the program ends with exit code 255
    kBrailleOff,   // Ctrl+Alt+F12 or Ctrl+Shift+F12
    kBrailleNext,  // Ctrl+Alt+F11 or Ctrl+Shift+F11
    kBrailleTook,  // the Braille keyboard took the key
  };
  Kind kind = kNothing;
  unsigned char code = 0;
  bool operator==(const KeyAction&) const = default;
};

// The normal and Ctrl codes of a key in the extended-key table; false when vk is not there.
bool ExtendedKeyCodes(int vk, unsigned char* normal, unsigned char* with_ctrl);

// The Alt code of a letter or digit key (the PC scan code of a letter, 120..129 for the
// digits 1..9 and 0); 0 for any other key.
unsigned char AltCode(int vk);

// A key-down event. `braille_takes` (may be empty) is asked about keys without Ctrl once
// the Alt combinations are ruled out; it answers whether the Braille keyboard took the key.
KeyAction TranslateKeyDown(int vk, uint8_t mods, const std::function<bool(int)>& braille_takes);

// A character event (cp1252 byte). While the Braille keyboard is on, typed spaces and ASCII
// letters are its keys and give nothing here.
KeyAction TranslateCharacter(unsigned char ch, uint8_t mods, bool braille_on);

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_KEY_TRANSLATE_H_
