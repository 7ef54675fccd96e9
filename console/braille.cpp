#include "console/braille.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "console/backend.h"
#include "console/console.h"

namespace tessaron {
namespace {

constexpr uint16_t kToneMs = 200;
constexpr uint8_t kSpaceBit = 64;

// The cells in the order of their dot bits, 16 to a row.
constexpr unsigned char kCells[64] = {
    ' ',  'a',  ',',  'b',  '\'', 'k', ';', 'l',  '^',  'c',  'i',  'f',  0xED, 'm', 's',  'p',
    '~',  'e',  ':',  'h',  '*',  'o', '!', 'r',  0xAC, 'd',  'j',  'g',  0xE3, 'n', 't',  'q',
    0xFD, 0xE2, '?',  0xEA, '-',  'u', '"', 'v',  '{',  0xEE, 0xF5, 0xE0, 0xF3, 'x', 0xE8, 0xE7,
    '$',  0xFB, 0xFF, 0xFC, '}',  'z', '=', 0xE1, '_',  0xF4, 'w',  0xEF, '#',  'y', 0xFA, 0xE9,
};

constexpr unsigned char kNumberSign = '#';
constexpr unsigned char kCapitalSign = '{';

// The bit a key adds to a chord; 0 for a key that is no dot key.
uint8_t KeyBit(int vk) {
  switch (vk) {
    case 'F':
      return 1;
    case 'D':
      return 2;
    case 'S':
      return 4;
    case 'J':
      return 8;
    case 'K':
      return 16;
    case 'L':
      return 32;
    case kVkSpace:
      return kSpaceBit;
    default:
      return 0;
  }
}

bool IsLetterKey(int vk) { return vk >= 'A' && vk <= 'Z'; }

}  // namespace

unsigned char BrailleCellChar(int dots) { return kCells[dots & 63]; }

void BrailleChordKeyboard::Sound(uint16_t hz) {
  output_.PlayTone(hz);
  Delay(kToneMs);
  output_.StopTone();
}

void BrailleChordKeyboard::SetBrailleMode(int mode) { Switch(mode < 0 ? 0 : mode); }

void BrailleChordKeyboard::StepBrailleMode() { Switch(kStep); }

void BrailleChordKeyboard::Switch(int request) {
  if (pending_count_ < static_cast<int>(std::size(pending_))) pending_[pending_count_++] = request;
  if (switching_) return;  // the switch running takes it after its tones
  switching_ = true;
  while (pending_count_ > 0) {
    const int next = pending_[0];
    std::copy(pending_ + 1, pending_ + pending_count_, pending_);
    --pending_count_;
    Apply(next == kStep ? mode_ + 1 : next);
  }
  switching_ = false;
}

void BrailleChordKeyboard::Apply(int mode) {
  if (mode > 2) mode = 1;
  if (mode <= 0) {
    chord_ = held_ = 0;
    capital_ = caps_lock_ = number_ = false;
    if (mode_ != 0) {
      ReportKeyReleases(false);
      Sound(100);
    }
    mode_ = 0;
    return;
  }
  // Chords cannot be told apart without each key's release: rather no mode than one that
  // types a wrong character for every chord.
  if (mode_ == 0 && !ReportKeyReleases(true)) {
    WriteString(kBrailleWindowOnly);
    WriteString("\r\n");
    output_.Speak(kBrailleWindowOnly);
    return;
  }
  Sound(800);
  Sound(mode == 1 ? 1600 : 400);
  mode_ = mode;
}

bool BrailleChordKeyboard::BrailleKeyDown(int vk) {
  const uint8_t bit = KeyBit(vk);
  if (bit == 0) return false;
  chord_ |= bit;
  held_ |= bit;
  return true;
}

bool BrailleChordKeyboard::BrailleKeyUp(int vk, bool ctrl) {
  if (ctrl || (vk != kVkSpace && !IsLetterKey(vk))) {
    number_ = capital_ = caps_lock_ = false;
    return false;
  }
  held_ &= static_cast<uint8_t>(~KeyBit(vk));
  if (held_ != 0) return true;  // the chord goes on

  int ch;
  if (chord_ & kSpaceBit) {
    number_ = capital_ = caps_lock_ = false;
    // The space bar with dots gives the control character of the cell's letter (with
    // dot 1, 1: Ctrl+A). à has none: its 0 would be read as the start of a function key and
    // take the next key for its code, so the cell types its own character.
    const unsigned char cell = kCells[chord_ & 63];
    ch = chord_ == kSpaceBit ? ' ' : (cell & 0x1F) != 0 ? cell & 0x1F : cell;
  } else {
    ch = kCells[chord_];
    if (mode_ == 2) ch = ApplySigns(static_cast<unsigned char>(ch));
  }
  if (ch >= 0) QueueBrailleChar(static_cast<unsigned char>(ch));
  chord_ = 0;
  return true;
}

int BrailleChordKeyboard::ApplySigns(unsigned char c) {
  if (number_) {
    if (c == '\'') {
      c = '.';
    } else if (c >= 'a' && c <= 'i') {
      c = static_cast<unsigned char>('1' + (c - 'a'));
    } else if (c == 'j') {
      c = '0';
    } else if (c == '~') {
      number_ = false;  // dot 5 ends the number and is typed itself
    }
  }
  if ((capital_ || caps_lock_) && c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
  if (c == kNumberSign) {
    number_ = true;
    return -1;
  }
  if (c == kCapitalSign) {
    if (capital_) caps_lock_ = true;  // the capital sign twice: capitals until a reset
    capital_ = true;
    return -1;
  }
  capital_ = false;
  return c;
}

}  // namespace tessaron
