/*
 * Decodes the body of one keyboard-protocol CSI sequence into a ProtocolKey. DecodeProtocolKey
 * splits the body into numbers with SplitFields. It reads the modifiers and the event type from
 * the second field. It then picks the key by the final byte: 'u' codes go through FunctionalKey or
 * CharacterKey, '~' numbers through TildeKey, and letters through CsiLetterKey. Text comes from
 * the third field or, for a 'u' press without one, from the key's own code shifted as held;
 * releases carry none.
 */
#include "console/terminal_key_protocol.h"

#include <vector>

#include "base/cp1252.h"
#include "console/backend.h"

namespace tessaron {
namespace {

// Numbers above this are no key or character of any terminal.
constexpr uint32_t kMaxNumber = 0x10FFFF;
// The protocol's private-use codes for keys that type nothing.
constexpr uint32_t kFirstFunctionalCode = 57344;
constexpr uint32_t kLastFunctionalCode = 63743;

// One number of a field; absent when the field left it empty.
struct Number {
  bool present = false;
  uint32_t value = 0;
};

// "a:b:c;d:e;f" as fields of numbers. False on anything but digits, ';' and ':'.
bool SplitFields(std::string_view body, std::vector<std::vector<Number>>* fields) {
  // Starts with one field holding one absent number, so an empty body leaves every lookup absent
  // rather than failing.
  fields->assign(1, std::vector<Number>(1));
  for (char c : body) {
    if (c == ';') {
      // At most three fields of at most eight numbers each; anything longer rejects the whole body
      // instead of being cut.
      if (fields->size() >= 3) return false;
      fields->emplace_back(1);
    } else if (c == ':') {
      if (fields->back().size() >= 8) return false;
      fields->back().emplace_back();
    } else if (c >= '0' && c <= '9') {
      Number& n = fields->back().back();
      n.present = true;
      n.value = n.value * 10 + static_cast<uint32_t>(c - '0');
      // Checking after every digit keeps the value inside uint32_t: at most kMaxNumber * 10 + 9 is
      // ever computed.
      if (n.value > kMaxNumber) return false;
    } else {
      return false;
    }
  }
  return true;
}

Number At(const std::vector<std::vector<Number>>& fields, size_t field, size_t sub) {
  // Missing fields and empty subfields both come back absent with value 0, so callers test one
  // flag for either.
  if (field >= fields.size() || sub >= fields[field].size()) return {};
  return fields[field][sub];
}

// Keys sent as CSI number ~.
int TildeKey(uint32_t n) {
  static const struct {
    uint32_t n;
    int vk;
  } kKeys[] = {
      {2, kVkInsert}, {3, kVkDelete}, {5, kVkPageUp}, {6, kVkPageDown},      {7, kVkHome},
      {8, kVkEnd},    {11, kVkF1},    {12, kVkF2},    {13, kVkF3},           {14, kVkF4},
      {15, kVkF5},    {17, kVkF6},    {18, kVkF7},    {19, kVkF8},           {20, kVkF9},
      {21, kVkF10},   {23, kVkF11},   {24, kVkF12},   {29, kVkApplications},
  };
  for (const auto& k : kKeys) {
    if (k.n == n) return k.vk;
  }
  return kVkNone;
}

// The keys of the protocol's private-use codes.
int FunctionalKey(uint32_t code, bool ctrl) {
  // The two runs map by offset: 57378 gives kVkF13 + 2, and 57401 gives kVkNumpad0 + 2.
  if (code >= 57376 && code <= 57398) return kVkF13 + static_cast<int>(code - 57376);
  if (code >= 57399 && code <= 57408) return kVkNumpad0 + static_cast<int>(code - 57399);
  static const struct {
    uint32_t code;
    int vk;
  } kKeys[] = {
      {57358, kVkCapsLock},     {57359, kVkScrollLock},   {57360, kVkNumLock},
      {57361, kVkPrintScreen},  {57363, kVkApplications}, {57409, kVkDecimal},
      {57410, kVkDivide},       {57411, kVkMultiply},     {57412, kVkSubtract},
      {57413, kVkAdd},          {57414, kVkEnter},        {57416, kVkSeparator},
      {57417, kVkLeft},         {57418, kVkRight},        {57419, kVkUp},
      {57420, kVkDown},         {57421, kVkPageUp},       {57422, kVkPageDown},
      {57423, kVkHome},         {57424, kVkEnd},          {57425, kVkInsert},
      {57426, kVkDelete},       {57427, kVkClear},        {57441, kVkShift},
      {57442, kVkControl},      {57443, kVkAlt},          {57444, kVkLeftWindows},
      {57447, kVkShift},        {57448, kVkControl},      {57449, kVkAlt},
      {57450, kVkRightWindows}, {57453, kVkAlt},  // ISO level 3 shift: AltGr
  };
  // This is the only code whose key depends on a modifier: with Ctrl it is Break.
  if (code == 57362) return ctrl ? kVkBreak : kVkPause;
  for (const auto& k : kKeys) {
    if (k.code == code) return k.vk;
  }
  return kVkNone;
}

// The key of a code point a key is named by (its unshifted character).
int CharacterKey(uint32_t code) {
  switch (code) {
    case 27:
      return kVkEscape;
    case 13:
      return kVkEnter;
    case 9:
      return kVkTab;
    // Both BS and DEL name Backspace, whichever one the terminal uses for the key.
    case 8:
    case 127:
      return kVkBackspace;
    case 32:
      return kVkSpace;
    case '\\':
      return kVkBackslash;
    case ']':
      return kVkCloseBracket;
    case '-':
      return kVkMinus;
    default:
      break;
  }
  // Lower-case letters map by offset from kVkA; upper-case letters and digits return their ASCII
  // code as the key.
  if (code >= 'a' && code <= 'z') return kVkA + static_cast<int>(code - 'a');
  if (code >= 'A' && code <= 'Z') return static_cast<int>(code);
  if (code >= '0' && code <= '9') return static_cast<int>(code);
  return kVkNone;
}

// Only letters and space have a place; any other code gets position kVkNone, as in "49:33;2u".
int PositionOf(uint32_t code) {
  if (code >= 'a' && code <= 'z') return kVkA + static_cast<int>(code - 'a');
  if (code >= 'A' && code <= 'Z') return static_cast<int>(code);
  return code == ' ' ? kVkSpace : kVkNone;
}

bool Typeable(uint32_t code) {
  // Control bytes, DEL and the private-use range type nothing, so a code like 57441 (Shift) adds
  // no text.
  return code >= 32 && code != 127 && (code < kFirstFunctionalCode || code > kLastFunctionalCode);
}

void AppendCp1252(uint32_t code, std::string* text) {
  const int byte = CodePointToCp1252(static_cast<char32_t>(code));
  // Results below 32 or equal to 127 are dropped, so no control byte reaches the text.
  if (byte >= 32 && byte != 127) text->push_back(static_cast<char>(byte));
}

}  // namespace

int CsiLetterKey(unsigned char final_byte) {
  switch (final_byte) {
    case 'A':
      return kVkUp;
    case 'B':
      return kVkDown;
    case 'C':
      return kVkRight;
    case 'D':
      return kVkLeft;
    case 'E':
      return kVkClear;
    case 'F':
      return kVkEnd;
    case 'H':
      return kVkHome;
    case 'P':
      return kVkF1;
    case 'Q':
      return kVkF2;
    case 'R':
      return kVkF3;
    case 'S':
      return kVkF4;
    default:
      return kVkNone;
  }
}

bool DecodeProtocolKey(std::string_view body, unsigned char final_byte, ProtocolKey* key) {
  std::vector<std::vector<Number>> fields;
  if (!SplitFields(body, &fields)) return false;
  const Number code = At(fields, 0, 0);
  const Number shifted = At(fields, 0, 1);
  const Number base = At(fields, 0, 2);
  // An absent modifier number means 1 (none) and an absent event means 1 (press); "1;9:9u" fails
  // on event 9.
  const uint32_t mods_field = At(fields, 1, 0).present ? At(fields, 1, 0).value : 1;
  const uint32_t event = At(fields, 1, 1).present ? At(fields, 1, 1).value : 1;
  if (mods_field < 1 || event < 1 || event > 3) return false;

  ProtocolKey out;
  // Modifiers are sent plus one: a value of 6 gives m = 5, which is Shift and Ctrl.
  const uint32_t m = mods_field - 1;
  if (m & 1) out.mods |= kModShift;
  if (m & 2) out.mods |= kModAlt;
  if (m & 4) out.mods |= kModCtrl;
  out.event = event == 3   ? ProtocolKey::kRelease
              : event == 2 ? ProtocolKey::kRepeat
                           : ProtocolKey::kPress;

  if (final_byte == 'u') {
    if (!code.present) return false;
    out.vk = code.value >= kFirstFunctionalCode && code.value <= kLastFunctionalCode
                 ? FunctionalKey(code.value, (out.mods & kModCtrl) != 0)
                 : CharacterKey(code.value);
    // When a base layout key is sent, it decides the place: "1092::102u" is placed as 'f'.
    out.position = PositionOf(base.present ? base.value : code.value);
    // A letter of another alphabet is named by its place, as the window names it.
    if (out.vk == kVkNone) out.vk = out.position;
  } else if (final_byte == '~') {
    // The assignment stores the key before the test, so any number that is not in TildeKey's table
    // rejects the sequence.
    if (!code.present || (out.vk = TildeKey(code.value)) == kVkNone) return false;
  } else {
    // The protocol sends F3 as CSI 13 ~: CSI R is the cursor position report.
    const int vk = final_byte == 'R' ? kVkNone : CsiLetterKey(final_byte);
    // A letter sequence may carry only an absent or 1 first number, as in "1;5D".
    if (vk == kVkNone || (code.present && code.value != 1)) return false;
    out.vk = vk;
  }

  if (out.event != ProtocolKey::kRelease) {
    // A third field, even an empty one, counts as sent text; each present number in it is a code
    // point.
    if (fields.size() > 2) {
      for (const Number& n : fields[2]) {
        if (n.present) AppendCp1252(n.value, &out.text);
      }
    } else if (final_byte == 'u' && Typeable(code.value)) {
      // No text was sent with the key: the character it names, shifted as held.
      uint32_t c = code.value;
      // Bit 64 of m is Caps Lock; a modifier value of 129 gives m = 128, which is neither Shift
      // nor Caps Lock.
      const bool shift = (m & 1) != 0, caps_lock = (m & 64) != 0;
      if (shift && shifted.present) {
        c = shifted.value;
      } else if ((shift != caps_lock) && c >= 'a' && c <= 'z') {
        // Shift without Caps Lock, or Caps Lock without Shift, upper-cases an ASCII letter: 102
        // ('f') becomes 70 ('F').
        c -= 32;
      }
      AppendCp1252(c, &out.text);
    }
  }
  *key = out;
  return true;
}

}  // namespace tessaron
