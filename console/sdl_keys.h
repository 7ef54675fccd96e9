// How the SDL window's keyboard events become the console's key events: SDL key codes to
// the PC virtual keys, SDL modifier state to KeyMod bits, and which text events are typed
// text rather than the echo of a command key. Pure functions of SDL's numbers, so the whole
// table is tested without a display; only console/sdl_keys.cpp includes SDL.
#ifndef TESSARON_CONSOLE_SDL_KEYS_H_
#define TESSARON_CONSOLE_SDL_KEYS_H_

#include <cstdint>

namespace tessaron {

// The virtual key (console/backend.h) of an SDL key: `keycode` is SDL_Keycode, `scancode`
// SDL_Scancode and `sdl_mods` SDL_Keymod. Letters and digits follow the layout's keycode,
// and the key's position when the layout puts no Latin letter or digit there (as the PC
// keyboard names them); so do the keys that type \ ] and -, which make control characters
// with Ctrl. Keypad keys follow Num Lock. 0 for a key the console has no name for.
int SdlKeyToVirtualKey(int32_t keycode, int scancode, uint16_t sdl_mods);

// The place of a key (InputEvent::position): 'A'..'Z' for the letter keys and kVkSpace for
// the space bar as a PC (US) keyboard has them, by `scancode` alone; kVkNone for the others.
int SdlKeyPosition(int scancode);

// KeyMod bits (console/backend.h) of an SDL modifier state. The right Alt is always AltGr,
// never a command modifier.
uint8_t SdlModsToKeyMods(uint16_t sdl_mods);

// Whether a text event that arrives with this modifier state is typed text. Text that comes
// while the left Alt (without AltGr) or Ctrl (without any Alt) is held belongs to a command
// key and must not type a character as well.
bool SdlTextIsTyped(uint16_t sdl_mods);

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_SDL_KEYS_H_
