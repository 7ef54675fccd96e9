// The keys of the progressive keyboard protocol that terminals such as kitty, foot, WezTerm
// and Ghostty offer: once asked, they send every key as CSI key[:shifted[:base]] ;
// mods[:event] ; text u (or the CSI forms of the function and arrow keys with an event
// type), press, repeat and release apart. Pure: one sequence's body in, one key out.
#ifndef TESSARON_CONSOLE_TERMINAL_KEY_PROTOCOL_H_
#define TESSARON_CONSOLE_TERMINAL_KEY_PROTOCOL_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/text.h"

namespace tessaron {

// What the console asks for: disambiguated keys (1), event types (2), the base layout key
// (4), every key as a sequence (8) and the typed text with it (16).
inline constexpr int kRequestedKeyProtocolFlags = 1 | 2 | 4 | 8 | 16;
// The flags without which chords cannot be read: releases, also of the text keys.
inline constexpr int kKeyProtocolReleaseFlags = 2 | 8;

struct ProtocolKey {
  enum Event : uint8_t { kPress, kRepeat, kRelease };
  int vk = 0;        // virtual key (console/backend.h); 0 for keys the console has no name for
  int position = 0;  // InputEvent::position, from the key's place on the PC keyboard
  uint8_t mods = 0;  // KeyMod bits
  Event event = kPress;
  std::string text;  // cp1252 text the key typed (what has no cp1252 form is left out)
};

// The key that a CSI or SS3 sequence ending in a letter names, in the protocol and in the
// older xterm forms alike: A B C D the arrows, E the keypad's middle key (Clear), F End,
// H Home, P Q R S F1 to F4; kVkNone (0) for any other byte.
int CsiLetterKey(unsigned char final_byte);

// Decodes the body between "ESC [" and `final_byte` ('u', '~' or one of A B C D E F H P Q S).
// False when it is not a key of the protocol (then nothing is stored).
bool DecodeProtocolKey(std::string_view body, unsigned char final_byte, ProtocolKey* key);

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_TERMINAL_KEY_PROTOCOL_H_
