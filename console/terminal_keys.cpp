#include "console/terminal_keys.h"

#include <vector>

#include "base/cp1252.h"
#include "console/terminal_key_protocol.h"

namespace tessaron {
namespace {

// Longer "sequences" are noise and are dropped; a key of the keyboard protocol with its
// shifted and base keys, modifiers and text fits easily.
constexpr size_t kMaxSequence = 64;
constexpr unsigned char kEsc = 0x1B;

// The modifier parameter of xterm sequences: 1 + (Shift 1 | Alt 2 | Ctrl 4 | Meta 8).
uint8_t XtermMods(int param) {
  if (param < 2) return 0;
  int m = param - 1;
  uint8_t mods = 0;
  if (m & 1) mods |= kModShift;
  if (m & (2 | 8)) mods |= kModAlt;
  if (m & 4) mods |= kModCtrl;
  return mods;
}

// ESC [ n ~ (xterm, rxvt, the Linux console). Shift+F3..F10 of the Linux console come as
// the codes of F13..F20.
void TildeKey(int n, int* vk, uint8_t* mods) {
  static const struct {
    int n, vk;
    uint8_t mods;
  } kKeys[] = {
      {1, kVkHome, 0},         {2, kVkInsert, 0},      {3, kVkDelete, 0},
      {4, kVkEnd, 0},          {5, kVkPageUp, 0},      {6, kVkPageDown, 0},
      {7, kVkHome, 0},         {8, kVkEnd, 0},         {11, kVkF1, 0},
      {12, kVkF2, 0},          {13, kVkF3, 0},         {14, kVkF4, 0},
      {15, kVkF5, 0},          {17, kVkF6, 0},         {18, kVkF7, 0},
      {19, kVkF8, 0},          {20, kVkF9, 0},         {21, kVkF10, 0},
      {23, kVkF11, 0},         {24, kVkF12, 0},        {25, kVkF3, kModShift},
      {26, kVkF4, kModShift},  {28, kVkF5, kModShift}, {29, kVkF6, kModShift},
      {31, kVkF7, kModShift},  {32, kVkF8, kModShift}, {33, kVkF9, kModShift},
      {34, kVkF10, kModShift},
  };
  for (const auto& k : kKeys) {
    if (k.n == n) {
      *vk = k.vk;
      *mods |= k.mods;
      return;
    }
  }
  *vk = kVkNone;
}

std::vector<int> Params(std::string_view text) {
  std::vector<int> params(1, 0);
  for (char c : text) {
    if (c == ';') {
      if (params.size() >= 8) break;
      params.push_back(0);
    } else if (c >= '0' && c <= '9') {
      if (params.back() < 100000) params.back() = params.back() * 10 + (c - '0');
    }
  }
  return params;
}

}  // namespace

void TerminalKeyDecoder::Emit(InputType type, int vk, uint8_t mods, unsigned char ch,
                              int position) {
  InputEvent e;
  e.type = type;
  e.vk = vk;
  e.mods = mods;
  e.ch = ch;
  e.position = position;
  sink_(e);
}

void TerminalKeyDecoder::Reply(std::string_view body, unsigned char final_byte) {
  if (!reply_sink_ || body.empty() || body[0] != '?') return;
  if (final_byte == 'c') return reply_sink_({TerminalReply::kDeviceAttributes, 0});
  if (final_byte != 'u') return;
  int flags = 0;
  for (char c : body.substr(1)) {
    if (c < '0' || c > '9' || flags > 100000) return;
    flags = flags * 10 + (c - '0');
  }
  reply_sink_({TerminalReply::kKeyProtocolFlags, flags});
}

bool TerminalKeyDecoder::ProtocolKeySequence(std::string_view body, unsigned char final_byte) {
  ProtocolKey key;
  if (!DecodeProtocolKey(body, final_byte, &key)) return false;
  const bool ctrl = (key.mods & kModCtrl) != 0, alt = (key.mods & kModAlt) != 0;
  // A key without a name is only its text, as in Byte.
  const bool named = key.vk != kVkNone;
  if (key.event == ProtocolKey::kRelease) {
    if (key_protocol_ && named) Emit(InputType::kKeyUp, key.vk, key.mods, 0, key.position);
    return true;
  }
  if (named) Emit(InputType::kKeyDown, key.vk, key.mods, 0, key.position);
  // Text that comes with Ctrl or the left Alt alone belongs to a command key.
  if (ctrl == alt) {
    for (char c : key.text) {
      Emit(InputType::kCharacter, kVkNone, key.mods & kModShift, static_cast<unsigned char>(c));
    }
  }
  if (named && !key_protocol_) Emit(InputType::kKeyUp, key.vk, key.mods, 0, key.position);
  return true;
}

void TerminalKeyDecoder::Key(int vk, uint8_t mods) {
  if (vk == kVkNone) return;
  Emit(InputType::kKeyDown, vk, mods);
  Emit(InputType::kKeyUp, vk, mods);
}

void TerminalKeyDecoder::Byte(unsigned char b, uint8_t mods) {
  switch (b) {
    case '\r':
      after_cr_ = true;
      return Key(kVkEnter, mods);
    case '\n':
      return line_input_ ? Key(kVkEnter, mods) : Key('J', mods | kModCtrl);
    case '\t':
      return Key(kVkTab, mods);
    case 0x7F:
      return Key(kVkBackspace, mods);
    case 0x08:
      return Key(kVkBackspace, mods | kModCtrl);  // xterm's Ctrl+Backspace
    case kEsc:
      return Key(kVkEscape, mods);
    case 0x00:
      return Key(kVkSpace, mods | kModCtrl);
    default:
      break;
  }
  if (b < 0x20) {
    // 28..31: Ctrl with the keys of a PC keyboard that make them.
    static constexpr int kControlKeys[4] = {kVkBackslash, kVkCloseBracket, '6', kVkMinus};
    if (b <= 26) Key(kVkA + b - 1, mods | kModCtrl);
    if (b >= 28) Key(kControlKeys[b - 28], mods | kModCtrl);
    return;
  }
  int vk = kVkNone;
  uint8_t key_mods = mods;
  if (b >= 'a' && b <= 'z') vk = kVkA + (b - 'a');
  if (b >= 'A' && b <= 'Z') {
    vk = b;
    key_mods |= kModShift;
  }
  if ((b >= '0' && b <= '9') || b == ' ') vk = b;
  if (mods & kModAlt) {
    // Alt+key types no text; only the key itself counts.
    Key(vk, key_mods);
    return;
  }
  if (vk != kVkNone) Emit(InputType::kKeyDown, vk, key_mods);
  Emit(InputType::kCharacter, kVkNone, key_mods & kModShift, b);
  if (vk != kVkNone) Emit(InputType::kKeyUp, vk, key_mods);
}

void TerminalKeyDecoder::Utf8(unsigned char b) {
  held_ += static_cast<char>(b);
  if (static_cast<int>(held_.size()) < utf8_need_) return;
  std::string cp = Utf8ToCp1252(held_);
  held_.clear();
  utf8_need_ = 0;
  for (char c : cp) Byte(static_cast<unsigned char>(c), 0);
}

void TerminalKeyDecoder::Csi(unsigned char final_byte) {
  // held_ is ESC [ followed by the parameter bytes.
  std::string_view body = std::string_view(held_).substr(2);
  held_.clear();
  if (body == "[") {  // Linux console F1..F5: ESC [ [ A..E
    if (final_byte >= 'A' && final_byte <= 'E') Key(kVkF1 + (final_byte - 'A'), 0);
    return;
  }
  if (!body.empty() && body[0] == '?') return Reply(body, final_byte);
  if (!body.empty() && (body[0] < '0' || body[0] > ';')) return;  // private sequences
  std::vector<int> p = Params(body);
  if (final_byte == '~' && p[0] == 200) {  // a bracketed paste begins
    paste_ = true;
    return;
  }
  // The keyboard protocol's own keys, its event types, and while it is in force every key.
  const bool protocol_final = final_byte == 'u' || final_byte == '~' ||
                              (final_byte >= 'A' && final_byte <= 'H') || final_byte == 'P' ||
                              final_byte == 'Q' || final_byte == 'S';
  if (protocol_final &&
      (final_byte == 'u' || key_protocol_ || body.find(':') != std::string_view::npos)) {
    ProtocolKeySequence(body, final_byte);
    return;
  }
  uint8_t mods = p.size() > 1 ? XtermMods(p[1]) : 0;
  switch (final_byte) {
    case '~':
    case '^':    // rxvt: Ctrl
    case '$':    // rxvt: Shift
    case '@': {  // rxvt: Ctrl+Shift
      int vk;
      if (final_byte == '^' || final_byte == '@') mods |= kModCtrl;
      if (final_byte == '$' || final_byte == '@') mods |= kModShift;
      TildeKey(p[0], &vk, &mods);
      return Key(vk, mods);
    }
    case 'Z':
      return Key(kVkTab, kModShift);
    case 'I':
      if (body.empty()) Emit(InputType::kFocusGained, kVkNone, 0);
      return;
    case 'O':
      if (body.empty()) Emit(InputType::kFocusLost, kVkNone, 0);
      return;
    case 'a':
    case 'b':
    case 'c':
    case 'd':  // rxvt: Shift+arrow
      return Key(CsiLetterKey(static_cast<unsigned char>(final_byte - 'a' + 'A')), kModShift);
    default:
      return Key(CsiLetterKey(final_byte), mods);
  }
}

void TerminalKeyDecoder::Ss3(unsigned char final_byte) {
  std::string_view body = std::string_view(held_).substr(2);
  held_.clear();
  if (body.find('?') != std::string_view::npos) return;
  uint8_t mods = body.empty() ? 0 : XtermMods(Params(body)[0]);
  if (final_byte == 'M') return Key(kVkEnter, mods);  // keypad Enter
  if (final_byte >= 'a' && final_byte <= 'd') {       // rxvt: Ctrl+arrow
    return Key(CsiLetterKey(static_cast<unsigned char>(final_byte - 'a' + 'A')), kModCtrl);
  }
  Key(CsiLetterKey(final_byte), mods);
}

// Bytes that began a UTF-8 character but did not go on as one: a terminal sending Latin-1
// or cp1252, so each byte is its own character.
void TerminalKeyDecoder::HeldAsCp1252() {
  std::string held;
  held.swap(held_);
  utf8_need_ = 0;
  for (char c : held) Byte(static_cast<unsigned char>(c), 0);
}

// Inside a bracketed paste only its end sequence counts as one; see the header.
void TerminalKeyDecoder::PasteAdd(unsigned char b) {
  static constexpr std::string_view kPasteEnd = "\x1b[201~";
  if (paste_skip_) {  // a sequence that is no key here, up to its final byte
    if (b >= 0x20 && b <= 0x3F) return;
    paste_skip_ = false;
    if (b >= 0x40 && b <= 0x7E) return;
  } else if (!held_.empty() && utf8_need_ == 0) {  // an escape sequence
    held_ += static_cast<char>(b);
    if (held_ == kPasteEnd) {
      held_.clear();
      paste_ = false;
      return;
    }
    if (kPasteEnd.starts_with(held_)) return;
    const size_t length = held_.size();
    held_.clear();
    if (b < 0x20 && b != kEsc) {
      // A control byte cuts the sequence short; the byte counts.
    } else {
      paste_skip_ = length == 2 ? (b == '[' || b == 'O') : (b >= 0x20 && b <= 0x3F);
      if (b == kEsc) held_ += static_cast<char>(b);
      return;
    }
  }
  if (utf8_need_ > 0) {
    if (b >= 0x80 && b <= 0xBF) return Utf8(b);
    HeldAsCp1252();
  }
  switch (b) {
    case kEsc:
      held_ += static_cast<char>(b);
      return;
    case '\r':
    case '\n':
      after_cr_ = b == '\r';
      return Key(kVkEnter, 0);
    case '\t':
      return Key(kVkTab, 0);
    default:
      break;
  }
  if (b < 0x20 || b == 0x7F) return;
  if (b >= 0xC2 && b <= 0xF4) {
    utf8_need_ = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    held_ += static_cast<char>(b);
    return;
  }
  Byte(b, 0);
}

void TerminalKeyDecoder::Add(unsigned char b) {
  const bool after_cr = after_cr_;
  after_cr_ = false;
  // From a pipe or in a paste, CR LF is one line end: its LF gives no second Enter.
  if (b == '\n' && after_cr && held_.empty() && (line_input_ || paste_)) return;
  if (line_input_) line_open_ = b != '\r' && b != '\n';
  if (paste_) return PasteAdd(b);
  if (held_.empty()) {
    if (b == kEsc) {
      held_ += static_cast<char>(b);
    } else if (b >= 0xC2 && b <= 0xF4) {
      utf8_need_ = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
      held_ += static_cast<char>(b);
    } else if (b >= 0x80) {
      Byte(b, 0);  // not UTF-8: taken as a cp1252 byte (a Latin-1 terminal)
    } else {
      Byte(b, 0);
    }
    return;
  }
  if (utf8_need_ > 0) {
    if (b >= 0x80 && b <= 0xBF) return Utf8(b);
    HeldAsCp1252();
    return Add(b);
  }
  // An escape sequence.
  if (held_.size() == 1) {
    if (b == '[' || b == 'O') {
      held_ += static_cast<char>(b);
      return;
    }
    held_.clear();
    if (b == kEsc) {  // Esc pressed twice, or Alt+Esc: the first one is a key
      Key(kVkEscape, 0);
      held_ += static_cast<char>(b);
      return;
    }
    if (b >= 0x80) {  // Alt with a non-ASCII key: the key alone
      return Add(b);
    }
    return Byte(b, kModAlt);
  }
  const bool csi = held_[1] == '[';
  if (csi && held_.size() == 2 && b == '[') {  // Linux console function keys
    held_ += static_cast<char>(b);
    return;
  }
  if (held_.size() == 3 && held_[2] == '[' && csi) return Csi(b);
  if (csi && b == '$' && held_.find('?') == std::string::npos) return Csi(b);  // rxvt Shift
  if (b >= 0x20 && b <= 0x3F) {  // parameter and intermediate bytes
    // Noise this long is swallowed up to its final byte; the marker makes it undecodable.
    if (held_.size() >= kMaxSequence) {
      held_.resize(2);
      held_ += '?';
    }
    held_ += static_cast<char>(b);
    return;
  }
  if (b >= 0x40 && b <= 0x7E) return csi ? Csi(b) : Ss3(b);
  // A control byte cuts the sequence short: the sequence is dropped, the byte counts.
  held_.clear();
  Add(b);
}

void TerminalKeyDecoder::Idle(int64_t elapsed_ms) {
  if (held_.empty() || elapsed_ms < kEscTimeoutMs) return;
  if (paste_ && utf8_need_ == 0) {  // a cut sequence inside a paste is no key
    held_.clear();
    return;
  }
  std::string held;
  held.swap(held_);
  if (utf8_need_ > 0) {
    held_.swap(held);
    return HeldAsCp1252();
  }
  if (held.size() == 1) return Key(kVkEscape, 0);
  if (held.size() == 2) return Byte(static_cast<unsigned char>(held[1]), kModAlt);  // Alt+[ / Alt+O
}

void TerminalKeyDecoder::End() {
  Idle(kEscTimeoutMs);
  paste_ = false;
  paste_skip_ = false;
  if (line_input_ && line_open_) {
    line_open_ = false;
    Key(kVkEnter, 0);
  }
}

}  // namespace tessaron
