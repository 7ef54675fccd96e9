// The SDL key table, without a display.
#include "console/sdl_keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "console/backend.h"

namespace tessaron {
namespace {

TEST(SdlKeysTest, KeysBecomePcVirtualKeys) {
  const struct {
    SDL_Keycode keycode;
    SDL_Scancode scancode;
    uint16_t mods;
    int vk;
  } kCases[] = {
      {SDLK_LEFT, SDL_SCANCODE_LEFT, 0, kVkLeft},
      {SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_LSHIFT, kVkInsert},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL, kVkEnter},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, kVkEnter},
      {SDLK_a, SDL_SCANCODE_A, 0, 'A'},
      {SDLK_F1, SDL_SCANCODE_F1, 0, kVkF1},
      {SDLK_F12, SDL_SCANCODE_F12, KMOD_LALT, kVkF12},
      {SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_RCTRL, kVkBreak},  // Ctrl+Pause/Break
      {SDLK_PAUSE, SDL_SCANCODE_PAUSE, 0, kVkPause},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, kVkEscape},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, kVkBackspace},
      {SDLK_RALT, SDL_SCANCODE_RALT, KMOD_RALT, kVkAlt},
      // The layout names letters: the A key of a French keyboard is where US has Q.
      {SDLK_a, SDL_SCANCODE_Q, 0, 'A'},
      // Its digit row types symbols, but the keys are still the digits.
      {'&', SDL_SCANCODE_1, 0, '1'},
      {SDLK_0, SDL_SCANCODE_0, 0, '0'},
      // A Cyrillic layout: the key's place decides.
      {0x444, SDL_SCANCODE_A, 0, 'A'},
      // The keypad follows Num Lock.
      {SDLK_KP_4, SDL_SCANCODE_KP_4, 0, kVkLeft},
      {SDLK_KP_0, SDL_SCANCODE_KP_0, 0, kVkInsert},
      {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 0, kVkDelete},
      {SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NUM, 96 + 4},
      // The keys that make control characters with Ctrl follow the layout too: a Brazilian
      // keyboard has "\" left of Z and "]" where a US keyboard has "\".
      {'\\', SDL_SCANCODE_BACKSLASH, 0, kVkBackslash},
      {'\\', SDL_SCANCODE_NONUSBACKSLASH, 0, kVkBackslash},
      {']', SDL_SCANCODE_BACKSLASH, 0, kVkCloseBracket},
      {']', SDL_SCANCODE_RIGHTBRACKET, 0, kVkCloseBracket},
      {'-', SDL_SCANCODE_MINUS, KMOD_LSHIFT, kVkMinus},
      {'6', SDL_SCANCODE_6, KMOD_LCTRL, '6'},
      {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0, kVkNone},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(SdlKeyToVirtualKey(c.keycode, c.scancode, c.mods), c.vk)
        << "keycode " << c.keycode << " scancode " << c.scancode << " mods " << c.mods;
  }
}

// The Braille keyboard's keys go by place: the key a French layout calls A is still where a
// PC keyboard has Q, and a Cyrillic layout's keys keep their places.
TEST(SdlKeysTest, KeyPositionsFollowTheScancodeAlone) {
  const struct {
    SDL_Scancode scancode;
    int position;
  } kCases[] = {
      {SDL_SCANCODE_F, 'F'},     {SDL_SCANCODE_L, 'L'},          {SDL_SCANCODE_A, 'A'},
      {SDL_SCANCODE_Z, 'Z'},     {SDL_SCANCODE_SPACE, kVkSpace}, {SDL_SCANCODE_SEMICOLON, kVkNone},
      {SDL_SCANCODE_1, kVkNone}, {SDL_SCANCODE_F1, kVkNone},
  };
  for (const auto& c : kCases) EXPECT_EQ(SdlKeyPosition(c.scancode), c.position) << c.scancode;
  EXPECT_EQ(SdlKeyToVirtualKey(SDLK_a, SDL_SCANCODE_Q, 0), 'A');
  EXPECT_EQ(SdlKeyPosition(SDL_SCANCODE_Q), 'Q');
}

TEST(SdlKeysTest, ModifiersAndWhichTextIsTyped) {
  const struct {
    uint16_t sdl_mods;
    uint8_t mods;
    bool typed;
  } kCases[] = {
      {0, 0, true},
      {KMOD_LSHIFT, kModShift, true},
      {KMOD_RCTRL, kModCtrl, false},  // Ctrl+letter is a command
      {KMOD_LALT, kModAlt, false},    // so is the left Alt
      {KMOD_LALT | KMOD_LCTRL, kModAlt | kModCtrl, false},
      {KMOD_RALT, kModAltGr, true},  // AltGr types characters
      {KMOD_MODE, kModAltGr, true},
      {KMOD_RALT | KMOD_LSHIFT, kModAltGr | kModShift, true},
      {KMOD_RALT | KMOD_LCTRL, kModAltGr | kModCtrl, true},
      {KMOD_RALT | KMOD_LALT, kModAltGr | kModAlt, true},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(SdlModsToKeyMods(c.sdl_mods), c.mods) << c.sdl_mods;
    EXPECT_EQ(SdlTextIsTyped(c.sdl_mods), c.typed) << c.sdl_mods;
  }
}

}  // namespace
}  // namespace tessaron
