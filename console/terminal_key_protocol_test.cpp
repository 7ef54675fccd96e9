// The keyboard protocol that reports releases, as the terminal decoder reads it: key downs
// and key ups apart while it is in force, plain typing when it is not, and the answers to
// the queries that find out whether a terminal has it.
#include "console/terminal_key_protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/terminal_keys.h"

namespace tessaron {
namespace {

// "D70@70/0" key down of vk 70 at place 70 with mods 0, "U..." key up, "C102/0" character.
std::string Describe(const InputEvent& e) {
  const std::string key =
      std::to_string(e.vk) + "@" + std::to_string(e.position) + "/" + std::to_string(e.mods);
  switch (e.type) {
    case InputType::kKeyDown:
      return "D" + key;
    case InputType::kKeyUp:
      return "U" + key;
    case InputType::kCharacter:
      return "C" + std::to_string(e.ch) + "/" + std::to_string(e.mods);
    default:
      return "?";
  }
}

struct Decoded {
  std::string events;
  std::vector<TerminalReply> replies;
};

Decoded Decode(const std::string& bytes, bool protocol) {
  Decoded out;
  TerminalKeyDecoder decoder([&](const InputEvent& e) {
    if (!out.events.empty()) out.events += " ";
    out.events += Describe(e);
  });
  decoder.set_key_protocol(protocol);
  decoder.set_reply_sink([&](const TerminalReply& r) { out.replies.push_back(r); });
  for (char c : bytes) decoder.Add(static_cast<unsigned char>(c));
  decoder.Idle(TerminalKeyDecoder::kEscTimeoutMs);
  return out;
}

TEST(TerminalKeyProtocolTest, KeysWhileTheProtocolIsInForce) {
  const struct {
    const char* what;
    std::string bytes;
    std::string events;
  } kCases[] = {
      {"f pressed and released", "\x1b[102u\x1b[102;1:3u", "D70@70/0 C102/0 U70@70/0"},
      {"a repeat is one more key down", "\x1b[102;1:2u", "D70@70/0 C102/0"},
      {"the place comes from the base layout key (Cyrillic ef on F)", "\x1b[1092::102u",
       "D70@70/0"},
      {"a French A where the PC keyboard has Q", "\x1b[97::113;;97u", "D65@81/0 C97/0"},
      {"Shift with its shifted key and text", "\x1b[97:65;2;65u", "D65@65/1 C65/1"},
      {"the shifted key without the text field", "\x1b[49:33;2u", "D49@0/1 C33/1"},
      {"a key with no name types only its text", "\x1b[231;;231u\x1b[231;1:3u", "C231/0"},
      {"the space bar", "\x1b[32u\x1b[32;1:3u", "D32@32/0 C32/0 U32@32/0"},
      {"Ctrl+F types no text", "\x1b[102;5u", "D70@70/2"},
      {"Enter, Esc, Tab and Backspace", "\x1b[13u\x1b[27u\x1b[9u\x1b[127u",
       "D13@0/0 D27@0/0 D9@0/0 D8@0/0"},
      {"Shift alone, down and up", "\x1b[57441;2u\x1b[57441;1:3u", "D16@0/1 U16@0/0"},
      {"Ctrl+Left: a press without an event type", "\x1b[1;5D\x1b[1;5:3D", "D37@0/2 U37@0/2"},
      {"Ctrl+Alt+F11 and its release", "\x1b[23;7~\x1b[23;7:3~", "D122@0/6 U122@0/6"},
      {"Ctrl+Shift+F11", "\x1b[23;6~", "D122@0/3"},
      {"Ctrl+\\ Ctrl+] Ctrl+_: the keys that make 28, 29 and 31",
       "\x1b[92;5u\x1b[93;5u\x1b[45:95;6u", "D220@0/2 D221@0/2 D189@0/3"},
      {"F1 and F3 in the protocol's forms", "\x1b[P\x1b[13~", "D112@0/0 D114@0/0"},
      {"keypad 5 with Num Lock", "\x1b[57404;129;53u", "D101@0/0 C53/0"},
      {"nonsense is dropped", "\x1b[1;9:9u\x1b[99999999u\x1b[1<2u\x1b[5;1:3G", ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Decode(c.bytes, true).events, c.events) << c.what;
  }
}

TEST(TerminalKeyProtocolTest, OutsideTheProtocolItsKeysAreTypedAndReleasesDropped) {
  EXPECT_EQ(Decode("\x1b[102u\x1b[102;1:3u", false).events, "D70@70/0 C102/0 U70@70/0");
  EXPECT_EQ(Decode("\x1b[44u", false).events, "C44/0");  // a key with no name: its text
  EXPECT_EQ(Decode("\x1b[1;5:3D", false).events, "");
  // The usual sequences keep their meaning: each key down comes with its key up.
  EXPECT_EQ(Decode("\x1b[1;5D", false).events, "D37@0/2 U37@0/2");
}

TEST(TerminalKeyProtocolTest, AnswersToQueriesAreNoKeys) {
  Decoded d = Decode("\x1b[?31ux\x1b[?62;22c\x1b[?0u", false);
  EXPECT_EQ(d.events, "D88@0/0 C120/0 U88@0/0");
  ASSERT_EQ(d.replies.size(), 3u);
  EXPECT_EQ(d.replies[0].kind, TerminalReply::kKeyProtocolFlags);
  EXPECT_EQ(d.replies[0].flags, 31);
  EXPECT_EQ(d.replies[1].kind, TerminalReply::kDeviceAttributes);
  EXPECT_EQ(d.replies[2].flags, 0);
}

// The terminal switches at the answer to the push: what follows it is decoded as the
// protocol's, what came before it as ordinary keys.
TEST(TerminalKeyProtocolTest, TheProtocolStartsRightAfterTheAnswer) {
  std::string events;
  TerminalKeyDecoder decoder([&](const InputEvent& e) { events += Describe(e) + " "; });
  decoder.set_reply_sink([&](const TerminalReply& r) {
    if (r.kind == TerminalReply::kKeyProtocolFlags) decoder.set_key_protocol(r.flags != 0);
  });
  for (char c : std::string("\x1b[1;5D\x1b[?31u\x1b[1;5D")) {
    decoder.Add(static_cast<unsigned char>(c));
  }
  EXPECT_EQ(events, "D37@0/2 U37@0/2 D37@0/2 ");
}

}  // namespace
}  // namespace tessaron
