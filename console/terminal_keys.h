// Decodes what a terminal sends for keys (xterm-compatible terminals, rxvt and the Linux
// console) into the same key events a window gives. Pure: bytes in through Add, the time
// since the last byte in through Idle, events out through the sink, so every sequence and
// the Esc timeout are tested exactly.
//
// A bracketed paste (ESC [ 200 ~ ... ESC [ 201 ~, once the terminal is asked for it) is
// taken as typed text: its characters as characters, each line end (CR, LF or CR LF) as one
// Enter, a tab as Tab; other control bytes and escape sequences inside it are dropped, so a
// pasted text can never act as Esc or a function key.
#ifndef TESSARON_CONSOLE_TERMINAL_KEYS_H_
#define TESSARON_CONSOLE_TERMINAL_KEYS_H_

#include <cstdint>
#include <functional>
#include <string>

#include "console/backend.h"

namespace tessaron {

// An answer the terminal sent to a query, found among the keys.
struct TerminalReply {
  enum Kind : uint8_t {
    kKeyProtocolFlags,  // CSI ? flags u: the keyboard protocol's flags now in force
    kDeviceAttributes,  // CSI ? ... c: every terminal answers this one
  };
  Kind kind;
  int flags = 0;
};

class TerminalKeyDecoder {
 public:
  // Esc alone and Esc starting a sequence (or an Alt prefix) look the same; a sequence's
  // bytes arrive together, so an Esc followed by nothing for this long is the Esc key.
  static constexpr int64_t kEscTimeoutMs = 50;

  using Sink = std::function<void(const InputEvent&)>;
  using ReplySink = std::function<void(const TerminalReply&)>;

  // line_input: the bytes come from a pipe or a file, where LF ends a line (Enter) rather
  // than being Ctrl+J.
  explicit TerminalKeyDecoder(Sink sink, bool line_input = false)
      : sink_(std::move(sink)), line_input_(line_input) {}

  // Answers to queries go here (and are dropped without one). The sink may switch the key
  // protocol: the bytes after the answer are decoded under the new setting.
  void set_reply_sink(ReplySink sink) { reply_sink_ = std::move(sink); }

  // The keyboard protocol that reports releases (console/terminal_key_protocol.h) is in
  // force: each of its key events comes as it is (a key up when the key goes up). Off, its
  // sequences still type their keys, each press as a key down and up, and releases are
  // dropped, so keys sent just before the terminal stopped the protocol are not lost.
  void set_key_protocol(bool on) { key_protocol_ = on; }
  bool key_protocol() const { return key_protocol_; }

  void Add(unsigned char byte);
  // No byte has come for elapsed_ms: a held Esc becomes the Esc key, a cut sequence is
  // dropped, the bytes of a cut UTF-8 character are taken as cp1252.
  void Idle(int64_t elapsed_ms);
  // Bytes are held waiting for the rest of a sequence (the caller should call Idle later).
  bool Pending() const { return !held_.empty(); }
  // The input has ended: held bytes go as Idle gives them, and from a pipe a last line with
  // no line end still gets its Enter, so that line is not lost.
  void End();
  // Inside a bracketed paste (between its start and end sequences).
  bool InPaste() const { return paste_; }

 private:
  void Emit(InputType type, int vk, uint8_t mods, unsigned char ch = 0, int position = kVkNone);
  // A private-marker sequence (CSI ? ...): an answer to a query, or nothing.
  void Reply(std::string_view body, unsigned char final_byte);
  // A key of the keyboard protocol; false when the sequence is none.
  bool ProtocolKeySequence(std::string_view body, unsigned char final_byte);
  void Key(int vk, uint8_t mods);
  void Byte(unsigned char b, uint8_t mods);  // one plain byte (ASCII or a cp1252 character)
  void Utf8(unsigned char b);
  void HeldAsCp1252();
  void Csi(unsigned char final_byte);
  void Ss3(unsigned char final_byte);
  void PasteAdd(unsigned char b);
  // A line end: CR, LF, or the LF of a CR LF (which gives no second Enter).
  void LineEnd(unsigned char b, uint8_t mods);

  Sink sink_;
  ReplySink reply_sink_;
  bool line_input_;
  bool key_protocol_ = false;
  std::string held_;  // an unfinished escape sequence or UTF-8 character
  int utf8_need_ = 0;
  bool paste_ = false;
  bool paste_skip_ = false;  // in a paste, inside a sequence that is dropped
  bool after_cr_ = false;    // the last byte was a CR taken as Enter (pipe or paste)
  bool line_open_ = false;   // from a pipe: bytes came after the last line end
};

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_TERMINAL_KEYS_H_
