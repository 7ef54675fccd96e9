#include "console/key_translate.h"

#include "console/backend.h"

namespace tessaron {
namespace {

struct ExtendedKey {
  int vk;
  unsigned char normal;
  unsigned char with_ctrl;
};

constexpr ExtendedKey kExtendedKeys[] = {
    {kVkF1, 59, 94},      {kVkF2, 60, 95},        {kVkF3, 61, 96},    {kVkF4, 62, 97},
    {kVkF5, 63, 98},      {kVkF6, 64, 99},        {kVkF7, 65, 100},   {kVkF8, 66, 101},
    {kVkF9, 67, 102},     {kVkF10, 68, 103},      {kVkF11, 69, 104},  {kVkF12, 70, 105},
    {kVkInsert, 82, 255}, {kVkDelete, 83, 83},    {kVkHome, 71, 119}, {kVkEnd, 79, 117},
    {kVkPageUp, 73, 132}, {kVkPageDown, 81, 118}, {kVkUp, 72, 113},   {kVkDown, 80, 114},
    {kVkLeft, 75, 115},   {kVkRight, 77, 116},
};

// PC scan codes of the letter keys A..Z.
constexpr unsigned char kLetterAltCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                               49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

bool IsLetterKey(int vk) { return vk >= kVkA && vk <= 'Z'; }

}  // namespace

bool ExtendedKeyCodes(int vk, unsigned char* normal, unsigned char* with_ctrl) {
  for (const ExtendedKey& k : kExtendedKeys) {
    if (k.vk == vk) {
      *normal = k.normal;
      *with_ctrl = k.with_ctrl;
      return true;
    }
  }
  return false;
}

unsigned char AltCode(int vk) {
  if (IsLetterKey(vk)) return kLetterAltCodes[vk - kVkA];
  if (vk == kVk0) return 129;
  if (vk >= '1' && vk <= '9') return static_cast<unsigned char>(120 + (vk - '1'));
  return 0;
}

KeyAction TranslateKeyDown(int vk, uint8_t mods, const std::function<bool(int)>& braille_takes) {
  // AltGr is Ctrl and Alt held together, as the key tables were written for.
  const bool ctrl = (mods & (kModCtrl | kModAltGr)) != 0;
  const bool alt = (mods & (kModAlt | kModAltGr)) != 0;
  const bool shift = (mods & kModShift) != 0;

  if (vk == kVkBreak) return {KeyAction::kBreak, 0};
  // A desktop takes Ctrl+Alt+F1..F12 to switch virtual terminals, so those of the Braille
  // keyboard never arrive there; Ctrl+Shift with the same keys switches it as well.
  if (ctrl && shift && !alt) {
    if (vk == kVkF12) return {KeyAction::kBrailleOff, 0};
    if (vk == kVkF11) return {KeyAction::kBrailleNext, 0};
  }
  if (alt) {
    // Alt without Ctrl belongs to the window system, except Left and Right.
    if (!ctrl && vk != kVkLeft && vk != kVkRight) return {};
    if (ctrl && vk == kVkF12) return {KeyAction::kBrailleOff, 0};
    if (ctrl && vk == kVkF11) return {KeyAction::kBrailleNext, 0};
    if (unsigned char code = AltCode(vk)) return {KeyAction::kExtended, code};
  }
  if (!ctrl && braille_takes && braille_takes(vk)) return {KeyAction::kBrailleTook, 0};

  unsigned char normal, with_ctrl;
  if (ExtendedKeyCodes(vk, &normal, &with_ctrl)) {
    if (ctrl) return {KeyAction::kExtended, with_ctrl};
    if (vk == kVkInsert && shift) return {KeyAction::kExtended, 254};
    return {KeyAction::kExtended, normal};
  }

  // The characters the window system makes of keys that type no text.
  switch (vk) {
    case kVkEnter:
      return {KeyAction::kChar, static_cast<unsigned char>(ctrl ? 10 : 13)};
    case kVkBackspace:
      return {KeyAction::kChar, static_cast<unsigned char>(ctrl ? 127 : 8)};
    case kVkTab:
      return ctrl ? KeyAction{} : KeyAction{KeyAction::kChar, 9};
    case kVkEscape:
      return {KeyAction::kChar, 27};
    default:
      break;
  }
  if (ctrl && !alt && IsLetterKey(vk)) {
    return {KeyAction::kChar, static_cast<unsigned char>(vk - kVkA + 1)};
  }
  // The other control characters, from the keys that make them on a PC keyboard (Shift or
  // not, as terminals do): Ctrl+\ 28, Ctrl+] 29, Ctrl+6 (^) 30, Ctrl+- (_) 31.
  if (ctrl && !alt) {
    switch (vk) {
      case kVkBackslash:
        return {KeyAction::kChar, 28};
      case kVkCloseBracket:
        return {KeyAction::kChar, 29};
      case '6':
        return {KeyAction::kChar, 30};
      case kVkMinus:
        return {KeyAction::kChar, 31};
      default:
        break;
    }
  }
  return {};
}

KeyAction TranslateCharacter(unsigned char ch, uint8_t mods, bool braille_on) {
  const bool ctrl = (mods & (kModCtrl | kModAltGr)) != 0;
  if (braille_on && (ch == ' ' || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))) {
    return {};
  }
  if (ch == 8) return {KeyAction::kChar, static_cast<unsigned char>(ctrl ? 127 : 8)};
  if (ch == 13) return {KeyAction::kChar, static_cast<unsigned char>(ctrl ? 10 : 13)};
  return {KeyAction::kChar, ch};
}

}  // namespace tessaron
