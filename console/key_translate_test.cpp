#include "console/key_translate.h"

#include <gtest/gtest.h>

#include "console/backend.h"

namespace tessaron {
namespace {

constexpr uint8_t kShift = kModShift, kCtrl = kModCtrl, kAlt = kModAlt, kAltGr = kModAltGr;

KeyAction Ext(unsigned char code) { return {KeyAction::kExtended, code}; }
KeyAction Chr(unsigned char code) { return {KeyAction::kChar, code}; }
const KeyAction kNone{};

TEST(KeyTranslateTest, KeyDownTable) {
  static const struct {
    int vk;
    uint8_t mods;
    KeyAction want;
  } kCases[] = {
      {kVkLeft, 0, Ext(75)},
      {kVkLeft, kCtrl, Ext(115)},
      {kVkLeft, kAlt, Ext(75)},
      {kVkRight, kAlt, Ext(77)},
      {kVkInsert, 0, Ext(82)},
      {kVkInsert, kShift, Ext(254)},
      {kVkInsert, kCtrl, Ext(255)},
      {kVkInsert, kCtrl | kShift, Ext(255)},
      {kVkDelete, kCtrl, Ext(83)},
      {kVkF1, 0, Ext(59)},
      {kVkF1, kCtrl, Ext(94)},
      {kVkF10, 0, Ext(68)},
      {kVkF12, 0, Ext(70)},
      {kVkF12, kCtrl, Ext(105)},
      {kVkHome, kCtrl, Ext(119)},
      {kVkEnd, 0, Ext(79)},
      {kVkPageUp, kCtrl, Ext(132)},
      {kVkPageDown, kCtrl, Ext(118)},
      {kVkUp, kCtrl, Ext(113)},
      {kVkDown, 0, Ext(80)},
      // Ctrl+Alt with letters and digits: the Alt codes.
      {'S', kCtrl | kAlt, Ext(31)},
      {'Q', kCtrl | kAlt, Ext(16)},
      {'W', kAltGr, Ext(17)},
      {'E', kAltGr, Ext(18)},
      {'1', kCtrl | kAlt, Ext(120)},
      {'0', kCtrl | kAlt, Ext(129)},
      {'M', kCtrl | kAlt, Ext(50)},
      // Alt alone belongs to the window system.
      {'S', kAlt, kNone},
      {kVkF4, kAlt, kNone},
      {kVkUp, kAlt, kNone},
      // Keys that type no text but make a character.
      {kVkEnter, 0, Chr(13)},
      {kVkEnter, kCtrl, Chr(10)},
      {kVkBackspace, 0, Chr(8)},
      {kVkBackspace, kCtrl, Chr(127)},
      {kVkTab, 0, Chr(9)},
      {kVkTab, kShift, Chr(9)},
      {kVkEscape, 0, Chr(27)},
      {'A', kCtrl, Chr(1)},
      {'Z', kCtrl | kShift, Chr(26)},
      // Keys that bring their text as character events.
      {'A', 0, kNone},
      {'7', kShift, kNone},
      {kVkPause, 0, kNone},
      {kVkShift, kShift, kNone},
      {kVkBreak, kCtrl, {KeyAction::kBreak, 0}},
      {kVkF12, kCtrl | kAlt, {KeyAction::kBrailleOff, 0}},
      {kVkF11, kCtrl | kAlt, {KeyAction::kBrailleNext, 0}},
      // The desktop takes Ctrl+Alt+F1..F12: Ctrl+Shift and AltGr switch the Braille keyboard
      // too, while Ctrl alone keeps its codes.
      {kVkF12, kCtrl | kShift, {KeyAction::kBrailleOff, 0}},
      {kVkF11, kCtrl | kShift, {KeyAction::kBrailleNext, 0}},
      {kVkF11, kAltGr, {KeyAction::kBrailleNext, 0}},
      {kVkF11, kCtrl, Ext(104)},
      {kVkF11, kShift, Ext(69)},
      {kVkF9, kCtrl | kShift, Ext(102)},
      // Ctrl with \ ] 6 and - makes the control characters 28 to 31, with Shift or without;
      // with Alt or AltGr they are no control characters.
      {kVkBackslash, kCtrl, Chr(28)},
      {kVkCloseBracket, kCtrl, Chr(29)},
      {'6', kCtrl, Chr(30)},
      {'6', kCtrl | kShift, Chr(30)},
      {kVkMinus, kCtrl, Chr(31)},
      {kVkMinus, kCtrl | kShift, Chr(31)},
      {kVkBackslash, 0, kNone},
      {kVkBackslash, kAltGr, kNone},
      {'6', kCtrl | kAlt, Ext(125)},
      {'5', kCtrl, kNone},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(TranslateKeyDown(c.vk, c.mods, nullptr), c.want)
        << "vk " << c.vk << " mods " << int{c.mods};
  }
}

TEST(KeyTranslateTest, BrailleIsAskedOnlyWithoutCtrlAndAfterAltCombinations) {
  int asked = 0;
  auto takes_f = [&asked](int vk) {
    ++asked;
    return vk == 'F';
  };
  EXPECT_EQ(TranslateKeyDown('F', 0, takes_f).kind, KeyAction::kBrailleTook);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(TranslateKeyDown(kVkLeft, 0, takes_f), Ext(75));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(TranslateKeyDown('F', kCtrl, takes_f), Chr(6));
  EXPECT_EQ(TranslateKeyDown('F', kCtrl | kAlt, takes_f), Ext(33));
  EXPECT_EQ(asked, 2);
}

TEST(KeyTranslateTest, Characters) {
  EXPECT_EQ(TranslateCharacter('a', 0, false), Chr('a'));
  EXPECT_EQ(TranslateCharacter(0xE7, kShift, false), Chr(0xE7));  // ç
  EXPECT_EQ(TranslateCharacter(8, kCtrl, false), Chr(127));
  EXPECT_EQ(TranslateCharacter(13, kCtrl, false), Chr(10));
  EXPECT_EQ(TranslateCharacter('@', kAltGr, false), Chr('@'));
  // The Braille keyboard owns the space bar and the letters, not digits or punctuation.
  EXPECT_EQ(TranslateCharacter('a', 0, true), kNone);
  EXPECT_EQ(TranslateCharacter(' ', 0, true), kNone);
  EXPECT_EQ(TranslateCharacter('Z', kShift, true), kNone);
  EXPECT_EQ(TranslateCharacter('5', 0, true), Chr('5'));
  EXPECT_EQ(TranslateCharacter(0xE7, 0, true), Chr(0xE7));
}

TEST(KeyTranslateTest, AltCodesOfEveryLetter) {
  const unsigned char kScan[] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  for (int i = 0; i < 26; ++i) EXPECT_EQ(AltCode('A' + i), kScan[i]) << char('A' + i);
  EXPECT_EQ(AltCode(kVkF1), 0);
}

}  // namespace
}  // namespace tessaron
