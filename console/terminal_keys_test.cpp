#include "console/terminal_keys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "console/key_translate.h"
#include "console/x_server_testing.h"

namespace tessaron {
namespace {

// Events in a compact text form: "D<vk>/<mods>" key down, "C<byte>/<mods>" character,
// "F+" / "F-" focus. Key ups are left out; each key down brings one.
std::string Describe(const std::vector<InputEvent>& events) {
  std::string out;
  for (const InputEvent& e : events) {
    switch (e.type) {
      case InputType::kKeyDown:
        out += "D" + std::to_string(e.vk) + "/" + std::to_string(e.mods) + " ";
        break;
      case InputType::kCharacter:
        out += "C" + std::to_string(e.ch) + "/" + std::to_string(e.mods) + " ";
        break;
      case InputType::kFocusGained:
        out += "F+ ";
        break;
      case InputType::kFocusLost:
        out += "F- ";
        break;
      default:
        break;
    }
  }
  if (!out.empty()) out.pop_back();
  return out;
}

std::string Decode(const std::string& bytes, bool line_input = false) {
  std::vector<InputEvent> events;
  TerminalKeyDecoder decoder([&](const InputEvent& e) { events.push_back(e); }, line_input);
  for (char c : bytes) decoder.Add(static_cast<unsigned char>(c));
  decoder.Idle(TerminalKeyDecoder::kEscTimeoutMs);
  return Describe(events);
}

std::string Key(int vk, int mods = 0) {
  return "D" + std::to_string(vk) + "/" + std::to_string(mods);
}

// As Decode, but the input then ends (End) instead of only pausing.
std::string DecodeToEnd(const std::string& bytes, bool line_input) {
  std::vector<InputEvent> events;
  TerminalKeyDecoder decoder([&](const InputEvent& e) { events.push_back(e); }, line_input);
  for (char c : bytes) decoder.Add(static_cast<unsigned char>(c));
  decoder.End();
  return Describe(events);
}

std::string Pasted(const std::string& text) { return "\x1b[200~" + text + "\x1b[201~"; }

TEST(TerminalKeysTest, Sequences) {
  static const struct {
    const char* bytes;
    std::string want;
  } kCases[] = {
      // xterm
      {"\x1b[A", Key(kVkUp)},
      {"\x1b[B", Key(kVkDown)},
      {"\x1b[C", Key(kVkRight)},
      {"\x1b[D", Key(kVkLeft)},
      {"\x1bOA", Key(kVkUp)},
      {"\x1b[1;5D", Key(kVkLeft, kModCtrl)},
      {"\x1b[1;3C", Key(kVkRight, kModAlt)},
      {"\x1b[1;2A", Key(kVkUp, kModShift)},
      {"\x1b[H", Key(kVkHome)},
      {"\x1b[F", Key(kVkEnd)},
      {"\x1bOH", Key(kVkHome)},
      // The keypad's middle key without Num Lock (xterm's Begin), as the window names it.
      {"\x1b[E", Key(kVkClear)},
      {"\x1bOE", Key(kVkClear)},
      {"\x1b[1;5E", Key(kVkClear, kModCtrl)},
      {"\x1b[1;5H", Key(kVkHome, kModCtrl)},
      {"\x1b[2~", Key(kVkInsert)},
      {"\x1b[2;2~", Key(kVkInsert, kModShift)},
      {"\x1b[2;5~", Key(kVkInsert, kModCtrl)},
      {"\x1b[3~", Key(kVkDelete)},
      {"\x1b[5~", Key(kVkPageUp)},
      {"\x1b[6;5~", Key(kVkPageDown, kModCtrl)},
      {"\x1bOP", Key(kVkF1)},
      {"\x1bOS", Key(kVkF4)},
      {"\x1b[1;5P", Key(kVkF1, kModCtrl)},
      {"\x1b[1;2R", Key(kVkF3, kModShift)},
      {"\x1bO5Q", Key(kVkF2, kModCtrl)},
      {"\x1b[15~", Key(kVkF5)},
      {"\x1b[17~", Key(kVkF6)},
      {"\x1b[21~", Key(kVkF10)},
      {"\x1b[23~", Key(kVkF11)},
      {"\x1b[24;5~", Key(kVkF12, kModCtrl)},
      {"\x1b[24;7~", Key(kVkF12, kModCtrl | kModAlt)},
      {"\x1b[Z", Key(kVkTab, kModShift)},
      {"\x1bOM", Key(kVkEnter)},
      // the Linux console and rxvt
      {"\x1b[[A", Key(kVkF1)},
      {"\x1b[[E", Key(kVkF5)},
      {"\x1b[1~", Key(kVkHome)},
      {"\x1b[4~", Key(kVkEnd)},
      {"\x1b[11~", Key(kVkF1)},
      {"\x1b[25~", Key(kVkF3, kModShift)},
      {"\x1b[7~", Key(kVkHome)},
      {"\x1b[8^", Key(kVkEnd, kModCtrl)},
      {"\x1b[2$", Key(kVkInsert, kModShift)},
      {"\x1bOd", Key(kVkLeft, kModCtrl)},
      {"\x1b[c", Key(kVkRight, kModShift)},
      // focus reports
      {"\x1b[I", "F+"},
      {"\x1b[O", "F-"},
      // sequences nobody asked for are swallowed whole
      {"\x1b[?1;2c", ""},
      {"\x1b[99~", ""},
      {"\x1b[<0;1;1M", ""},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(Decode(c.bytes), c.want) << testing::PrintToString(c.bytes);
}

TEST(TerminalKeysTest, PlainBytes) {
  static const struct {
    std::string bytes;
    std::string want;
  } kCases[] = {
      {"a", Key('A') + " C97/0"},
      {"A", Key('A', kModShift) + " C65/1"},
      {"5", Key('5') + " C53/0"},
      {" ", Key(' ') + " C32/0"},
      {"!", "C33/0"},
      {"\r", Key(kVkEnter)},
      {"\n", Key('J', kModCtrl)},
      {"\t", Key(kVkTab)},
      {"\x7f", Key(kVkBackspace)},
      {"\x08", Key(kVkBackspace, kModCtrl)},
      {"\x01", Key('A', kModCtrl)},
      {"\x1a", Key('Z', kModCtrl)},
      {std::string(1, '\0'), Key(' ', kModCtrl)},
      // 28..31 as the keys of a PC keyboard that make them with Ctrl: \ ] 6 -
      {"\x1c", Key(kVkBackslash, kModCtrl)},
      {"\x1d", Key(kVkCloseBracket, kModCtrl)},
      {"\x1e", Key('6', kModCtrl)},
      {"\x1f", Key(kVkMinus, kModCtrl)},
      {"\x1b\x1c", Key(kVkBackslash, kModCtrl | kModAlt)},
      // UTF-8 into cp1252; what has no cp1252 form becomes "?"
      {"\xc3\xa7", "C231/0"},
      {"\xe2\x82\xac", "C128/0"},
      {"\xe2\x98\x83", "C63/0"},
      {"\xc3(", "C195/0 C40/0"},
      // a byte that cannot be UTF-8 is taken as cp1252 (a Latin-1 terminal)
      {"\xe9", "C233/0"},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(Decode(c.bytes), c.want) << testing::PrintToString(c.bytes);
  EXPECT_EQ(Decode("\n", true), Key(kVkEnter));
}

TEST(TerminalKeysTest, EscAloneAltPrefixAndTheTimeout) {
  std::vector<InputEvent> events;
  TerminalKeyDecoder decoder([&](const InputEvent& e) { events.push_back(e); });
  decoder.Add(0x1b);
  decoder.Idle(TerminalKeyDecoder::kEscTimeoutMs - 1);
  EXPECT_TRUE(decoder.Pending());
  EXPECT_EQ(Describe(events), "");
  decoder.Idle(TerminalKeyDecoder::kEscTimeoutMs);
  EXPECT_FALSE(decoder.Pending());
  EXPECT_EQ(Describe(events), Key(kVkEscape));

  EXPECT_EQ(Decode("\x1bx"), Key('X', kModAlt));  // Alt types no text
  EXPECT_EQ(Decode("\x1b\x13"), Key('S', kModCtrl | kModAlt));
  EXPECT_EQ(Decode("\x1b\x1b[A"), Key(kVkEscape) + " " + Key(kVkUp));
  EXPECT_EQ(Decode("\x1b["), "");     // Alt+[ types nothing
  EXPECT_EQ(Decode("\x1b[1;5"), "");  // cut short: dropped
  EXPECT_EQ(Decode("\x1b[1\rx"), Key(kVkEnter) + " " + Key('X') + " C120/0");
  EXPECT_EQ(Decode("\xc3"), "C195/0");
  EXPECT_EQ(Decode("\x1b[" + std::string(100, '1') + "~a"), Key('A') + " C97/0");
}

TEST(TerminalKeysTest, KeysTypedTogetherAllArrive) {
  EXPECT_EQ(Decode("\x1b[Da\x1bOP\r"),
            Key(kVkLeft) + " " + Key('A') + " C97/0 " + Key(kVkF1) + " " + Key(kVkEnter));
}

TEST(TerminalKeysTest, APasteIsTypedText) {
  const std::string a = Key('A') + " C97/0";
  const std::string b = Key('B') + " C98/0";
  const std::string enter = Key(kVkEnter);
  static const struct {
    std::string bytes;
    std::string want;
  } kCases[] = {
      {Pasted("ab"), a + " " + b},
      // every line end is one Enter, CR LF included
      {Pasted("a\r\nb\na\rb"),
       a + " " + enter + " " + b + " " + enter + " " + a + " " + enter + " " + b},
      {Pasted("\r\n\r\n"), enter + " " + enter},
      {Pasted("\t"), Key(kVkTab)},
      // no key but text: sequences, Esc and other control bytes are dropped
      {Pasted("\x1b[A\x1bOPa\x1b\x03\x7f\x01\x08"), a},
      {Pasted("\xc3\xa7\xe9"), "C231/0 C233/0"},
      // after the paste, keys are keys again
      {Pasted("a") + "\x1b[A\r\n", a + " " + Key(kVkUp) + " " + enter + " " + Key('J', kModCtrl)},
      // an end that never comes: the rest is still text
      {"\x1b[200~a\x1b[A" + std::string("b"), a + " " + b},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(Decode(c.bytes), c.want) << testing::PrintToString(c.bytes);

  std::vector<InputEvent> events;
  TerminalKeyDecoder decoder([&](const InputEvent& e) { events.push_back(e); });
  for (char c : Pasted(std::string(300, 'x'))) decoder.Add(static_cast<unsigned char>(c));
  EXPECT_FALSE(decoder.InPaste());
  EXPECT_FALSE(decoder.Pending());
  size_t characters = 0;
  for (const InputEvent& e : events) characters += e.type == InputType::kCharacter && e.ch == 'x';
  EXPECT_EQ(characters, 300u);

  // A cut sequence inside a paste times out as nothing, and the paste goes on.
  events.clear();
  for (char c : std::string("\x1b[200~\x1b[20")) decoder.Add(static_cast<unsigned char>(c));
  decoder.Idle(TerminalKeyDecoder::kEscTimeoutMs);
  EXPECT_TRUE(decoder.InPaste());
  decoder.Add('\x1b');
  decoder.Idle(TerminalKeyDecoder::kEscTimeoutMs);
  EXPECT_EQ(Describe(events), "");
}

TEST(TerminalKeysTest, LinesFromAPipe) {
  const std::string enter = Key(kVkEnter);
  const std::string a = Key('A') + " C97/0";
  static const struct {
    std::string bytes;
    bool line_input;
    std::string want;
  } kCases[] = {
      {"a\r\na\n", true, a + " " + enter + " " + a + " " + enter},
      {"\r\r\n\n", true, enter + " " + enter + " " + enter},
      // the last line's end is given when the input ends without one
      {"a", true, a + " " + enter},
      {"a\n", true, a + " " + enter},
      {"", true, ""},
      // a terminal's end brings no Enter
      {"a", false, a},
      {"\r\n", false, enter + " " + Key('J', kModCtrl)},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(DecodeToEnd(c.bytes, c.line_input), c.want)
        << testing::PrintToString(c.bytes) << " line input " << c.line_input;
  }
}

// What the console makes of the keys a terminal's bytes bring: each key down's action, with
// the modifiers it was pressed with ("E102/6" extended code 102 with Ctrl+Shift, "C28/2" the
// character 28 with Ctrl, "next" and "off" the Braille keyboard's switches).
std::string Commands(const std::string& bytes) {
  std::string out;
  TerminalKeyDecoder decoder([&out](const InputEvent& e) {
    if (e.type != InputType::kKeyDown) return;
    const KeyAction a = TranslateKeyDown(e.vk, e.mods, nullptr);
    const std::string mods = "/" + std::to_string(e.mods);
    switch (a.kind) {
      case KeyAction::kExtended:
        out += "E" + std::to_string(a.code) + mods + " ";
        break;
      case KeyAction::kChar:
        out += "C" + std::to_string(a.code) + mods + " ";
        break;
      case KeyAction::kBrailleNext:
        out += "next ";
        break;
      case KeyAction::kBrailleOff:
        out += "off ";
        break;
      default:
        out += "? ";
        break;
    }
  });
  for (char c : bytes) decoder.Add(static_cast<unsigned char>(c));
  decoder.Idle(TerminalKeyDecoder::kEscTimeoutMs);
  if (!out.empty()) out.pop_back();
  return out;
}

// Ctrl+Shift+F9, F11 and F12 and Ctrl+\ ] ^ _ as xterm, the VTE terminals (GNOME Terminal and
// others), Konsole and tmux send them.
const std::string kStandInKeys = "\x1b[20;6~\x1b[23;6~\x1b[24;6~\x1c\x1d\x1e\x1f";
const std::string kStandInCommands = "E102/3 next off C28/2 C29/2 C30/2 C31/2";

// The desktop takes Ctrl+Alt+F1..F12 to switch virtual terminals; the keys that stand in for
// those of screen review and of the Braille keyboard, and the control characters 28 to 31,
// reach the console as their commands. Ctrl+Alt keeps its meaning where it arrives.
TEST(TerminalKeysTest, KeysTheDesktopLeavesBecomeTheirCommands) {
  EXPECT_EQ(Commands(kStandInKeys), kStandInCommands);
  EXPECT_EQ(Commands("\x1b[20;7~\x1b[23;7~\x1b[24;7~"), "E102/6 next off");
  EXPECT_EQ(Commands("\x1b[20;5~\x1b[23;5~\x1b[24;2~"), "E102/2 E104/2 E70/1");
}

// tmux for real: the keys sent to a pane arrive in it as the sequences above.
TEST(TerminalKeysTest, TmuxBringsTheKeysTheDesktopLeaves) {
  if (FindProgram("tmux").empty()) GTEST_FAIL() << "tmux is not installed (scripts/packages.txt)";
  namespace fs = std::filesystem;
  const std::string pid = std::to_string(getpid());
  const fs::path dir = fs::path(testing::TempDir()) / ("tmux_keys_" + pid);
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string ready = (dir / "ready").string(), got = (dir / "keys").string();
  // The server goes away with the test, however it ends.
  struct TmuxServer {
    std::string socket;
    ~TmuxServer() { RunProgram({"tmux", "-L", socket, "kill-server"}); }
  } server{"tessaron-keys-" + pid};
  const std::string& socket = server.socket;
  // The pane reads raw bytes (Ctrl+\ would otherwise stop it) and keeps them in a file.
  ASSERT_EQ(RunProgram({"tmux", "-L", socket, "-f", "/dev/null", "new-session", "-d", "-x", "80",
                        "-y", "25", "stty raw -echo && : >" + ready + " && exec cat >" + got}),
            0);
  auto wait_for = [](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  };
  wait_for([&] { return fs::exists(ready); });
  EXPECT_EQ(RunProgram({"tmux", "-L", socket, "send-keys", "C-S-F9", "C-S-F11", "C-S-F12", "C-\\",
                        "C-]", "C-^", "C-_"}),
            0);
  wait_for([&] { return fs::exists(got) && fs::file_size(got) >= kStandInKeys.size(); });
  std::ifstream in(got, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, kStandInKeys);
  EXPECT_EQ(Commands(bytes), kStandInCommands);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tessaron
