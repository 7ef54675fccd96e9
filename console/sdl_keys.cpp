#include "console/sdl_keys.h"

#include <SDL.h>

#include "console/backend.h"

namespace tessaron {
namespace {

struct ScancodeKey {
  SDL_Scancode scancode;
  int vk;
};

// Keys named by their position: everything but letters, digits and the keypad.
constexpr ScancodeKey kPositionKeys[] = {
    {SDL_SCANCODE_RETURN, kVkEnter},
    {SDL_SCANCODE_RETURN2, kVkEnter},
    {SDL_SCANCODE_KP_ENTER, kVkEnter},
    {SDL_SCANCODE_BACKSPACE, kVkBackspace},
    {SDL_SCANCODE_TAB, kVkTab},
    {SDL_SCANCODE_ESCAPE, kVkEscape},
    {SDL_SCANCODE_SPACE, kVkSpace},
    {SDL_SCANCODE_INSERT, kVkInsert},
    {SDL_SCANCODE_DELETE, kVkDelete},
    {SDL_SCANCODE_HOME, kVkHome},
    {SDL_SCANCODE_END, kVkEnd},
    {SDL_SCANCODE_PAGEUP, kVkPageUp},
    {SDL_SCANCODE_PAGEDOWN, kVkPageDown},
    {SDL_SCANCODE_LEFT, kVkLeft},
    {SDL_SCANCODE_RIGHT, kVkRight},
    {SDL_SCANCODE_UP, kVkUp},
    {SDL_SCANCODE_DOWN, kVkDown},
    {SDL_SCANCODE_LSHIFT, kVkShift},
    {SDL_SCANCODE_RSHIFT, kVkShift},
    {SDL_SCANCODE_LCTRL, kVkControl},
    {SDL_SCANCODE_RCTRL, kVkControl},
    {SDL_SCANCODE_LALT, kVkAlt},
    {SDL_SCANCODE_RALT, kVkAlt},
    {SDL_SCANCODE_MODE, kVkAlt},
    {SDL_SCANCODE_CAPSLOCK, kVkCapsLock},
    {SDL_SCANCODE_NUMLOCKCLEAR, kVkNumLock},
    {SDL_SCANCODE_SCROLLLOCK, kVkScrollLock},
    {SDL_SCANCODE_PRINTSCREEN, kVkPrintScreen},
    {SDL_SCANCODE_LGUI, kVkLeftWindows},
    {SDL_SCANCODE_RGUI, kVkRightWindows},
    {SDL_SCANCODE_APPLICATION, kVkApplications},
    {SDL_SCANCODE_KP_MULTIPLY, kVkMultiply},
    {SDL_SCANCODE_KP_PLUS, kVkAdd},
    {SDL_SCANCODE_KP_MINUS, kVkSubtract},
    {SDL_SCANCODE_KP_DIVIDE, kVkDivide},
    // The punctuation keys (VK_OEM_*), by their place on the PC keyboard; 193 and 194 are
    // the two extra keys of the Brazilian ABNT2 keyboard.
    {SDL_SCANCODE_SEMICOLON, 186},
    {SDL_SCANCODE_EQUALS, 187},
    {SDL_SCANCODE_COMMA, 188},
    {SDL_SCANCODE_MINUS, kVkMinus},
    {SDL_SCANCODE_PERIOD, 190},
    {SDL_SCANCODE_SLASH, 191},
    {SDL_SCANCODE_GRAVE, 192},
    {SDL_SCANCODE_INTERNATIONAL1, 193},
    {SDL_SCANCODE_KP_COMMA, 194},
    {SDL_SCANCODE_LEFTBRACKET, 219},
    {SDL_SCANCODE_BACKSLASH, kVkBackslash},
    {SDL_SCANCODE_NONUSHASH, kVkBackslash},
    {SDL_SCANCODE_RIGHTBRACKET, kVkCloseBracket},
    {SDL_SCANCODE_APOSTROPHE, 222},
    {SDL_SCANCODE_NONUSBACKSLASH, 226},
};

// Keypad digits 0..9: the navigation key each one is without Num Lock.
constexpr int kKeypadNavigation[10] = {kVkInsert, kVkEnd,   kVkDown, kVkPageDown, kVkLeft,
                                       kVkClear,  kVkRight, kVkHome, kVkUp,       kVkPageUp};

int KeypadDigit(int scancode) {
  if (scancode == SDL_SCANCODE_KP_0) return 0;
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
    return scancode - SDL_SCANCODE_KP_1 + 1;
  }
  return -1;
}

}  // namespace

int SdlKeyToVirtualKey(int32_t keycode, int scancode, uint16_t sdl_mods) {
  if (scancode == SDL_SCANCODE_PAUSE || scancode == SDL_SCANCODE_CANCEL) {
    return (sdl_mods & KMOD_CTRL) != 0 || scancode == SDL_SCANCODE_CANCEL ? kVkBreak : kVkPause;
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    return kVkF1 + (scancode - SDL_SCANCODE_F1);
  }
  if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) {
    return kVkF13 + (scancode - SDL_SCANCODE_F13);
  }

  const bool num_lock = (sdl_mods & KMOD_NUM) != 0;
  if (int digit = KeypadDigit(scancode); digit >= 0) {
    return num_lock ? kVkNumpad0 + digit : kKeypadNavigation[digit];
  }
  if (scancode == SDL_SCANCODE_KP_PERIOD) return num_lock ? kVkDecimal : kVkDelete;

  // Letters and digits as the layout names them; the position decides only when the layout
  // puts something else there (the French digit row, a Cyrillic layout).
  if (keycode >= 'a' && keycode <= 'z') return kVkA + (keycode - 'a');
  if (keycode >= '0' && keycode <= '9') return kVk0 + (keycode - '0');
  // So do the keys that make control characters with Ctrl: Ctrl+\ is the key that types "\"
  // (on a Brazilian keyboard the one left of Z, where a US keyboard has none).
  if (keycode == '\\') return kVkBackslash;
  if (keycode == ']') return kVkCloseBracket;
  if (keycode == '-') return kVkMinus;

  for (const ScancodeKey& key : kPositionKeys) {
    if (key.scancode == scancode) return key.vk;
  }
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return kVkA + (scancode - SDL_SCANCODE_A);
  }
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return '1' + (scancode - SDL_SCANCODE_1);
  }
  if (scancode == SDL_SCANCODE_0) return kVk0;
  return kVkNone;
}

int SdlKeyPosition(int scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return kVkA + (scancode - SDL_SCANCODE_A);
  }
  return scancode == SDL_SCANCODE_SPACE ? kVkSpace : kVkNone;
}

uint8_t SdlModsToKeyMods(uint16_t sdl_mods) {
  uint8_t mods = 0;
  if (sdl_mods & KMOD_SHIFT) mods |= kModShift;
  if (sdl_mods & KMOD_CTRL) mods |= kModCtrl;
  if (sdl_mods & KMOD_LALT) mods |= kModAlt;
  if (sdl_mods & (KMOD_RALT | KMOD_MODE)) mods |= kModAltGr;
  return mods;
}

bool SdlTextIsTyped(uint16_t sdl_mods) {
  const bool alt_gr = (sdl_mods & (KMOD_RALT | KMOD_MODE)) != 0;
  const bool left_alt = (sdl_mods & KMOD_LALT) != 0;
  const bool ctrl = (sdl_mods & KMOD_CTRL) != 0;
  if (left_alt && !alt_gr) return false;
  if (ctrl && !left_alt && !alt_gr) return false;
  return true;
}

}  // namespace tessaron
