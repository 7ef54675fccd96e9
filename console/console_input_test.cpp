// Keys through the console: the queue and its limits, ReadKey, line input, the caret and
// the ways a key ends the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "console/braille_hook.h"
#include "console/console.h"
#include "console/headless.h"
#include "console/key_queue.h"

namespace tessaron {
namespace {

// Every byte queued right now.
std::string DrainKeys() {
  std::string keys;
  while (KeyPressed()) keys += static_cast<char>(ReadKey());
  return keys;
}

std::string Padded(const std::string& s) { return s + std::string(kScreenColumns - s.size(), ' '); }

class ConsoleInputTest : public testing::Test {
 protected:
  HeadlessConsole console_;
};

TEST_F(ConsoleInputTest, KeysArriveAsPcCodes) {
  console_.PressKey(kVkLeft);
  console_.PressKey(kVkLeft, kModCtrl);
  console_.PressKey(kVkInsert, kModShift);
  console_.TypeText("a\r");
  console_.PressKey(kVkEnter, kModCtrl);
  console_.PressKey(kVkBackspace, kModCtrl);
  console_.PressKey('S', kModCtrl | kModAlt);
  std::string got;
  for (int i = 0; i < 12; ++i) got += static_cast<char>(ReadKey());
  EXPECT_EQ(got, std::string("\0K\0s\0\xFE"
                             "a\r\n\x7F\0\x1F",
                             12));
  EXPECT_EQ(console_.ScriptLeft(), 0u);
}

TEST_F(ConsoleInputTest, CtrlAltLetterIsFollowedByTheLayoutsCharacter) {
  console_.Script({InputType::kKeyDown, 'Q', kModAltGr});
  console_.Script({InputType::kCharacter, kVkNone, kModAltGr, '@'});
  std::string got;
  for (int i = 0; i < 3; ++i) got += static_cast<char>(ReadKey());
  EXPECT_EQ(got, std::string("\0\x10@", 3));
}

TEST_F(ConsoleInputTest, ModifiersOfTheLastKeyAreKnown) {
  static const struct {
    uint8_t mods;
    int code;  // Right with these modifiers
    bool shift, alt;
  } kCases[] = {
      {0, 77, false, false},
      {kModShift, 77, true, false},
      {kModAlt, 77, false, true},
      {kModAltGr, 116, false, true},  // AltGr counts as Ctrl+Alt
      {kModShift | kModCtrl | kModAlt, 116, true, true},
  };
  for (const auto& c : kCases) {
    console_.PressKey(kVkRight, c.mods);
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_EQ(ReadKey(), c.code);
    EXPECT_EQ(ShiftKeyHeld(), c.shift) << int(c.mods);
    EXPECT_EQ(AltKeyHeld(), c.alt) << int(c.mods);
  }
}

TEST_F(ConsoleInputTest, QueueAdmissionLimits) {
  console_.TypeTextNow(std::string(63, 'x'));
  console_.PressKeyNow(kVkLeft);  // a two-byte key needs room for both
  console_.TypeTextNow("y");      // a character still fits
  console_.TypeTextNow("z");      // the queue is full
  EXPECT_EQ(DrainKeys(), std::string(63, 'x') + "y");

  console_.TypeTextNow(std::string(62, 'x'));
  console_.PressKeyNow(kVkRight);
  console_.PressKeyNow(kVkRight);
  EXPECT_EQ(DrainKeys(), std::string(62, 'x') + std::string("\0M", 2));

  EXPECT_TRUE(QueueBrailleChar('b'));
  console_.TypeTextNow(std::string(70, 'x'));
  EXPECT_TRUE(KeyPressed());
  EXPECT_FALSE(QueueBrailleChar('c'));
  EXPECT_EQ(DrainKeys(), "b" + std::string(63, 'x'));
}

TEST_F(ConsoleInputTest, AFloodOfKeysIsDroppedNotBlocking) {
  for (int i = 0; i < 5000; ++i) console_.PressKeyNow(i % 2 ? kVkUp : kVkF5);
  std::string keys = DrainKeys();
  EXPECT_EQ(keys.size(), 64u);
  EXPECT_EQ(keys.substr(0, 4), std::string("\0?\0H", 4));
}

TEST_F(ConsoleInputTest, TakeEscapeKeyLeavesTheOtherKeysInTheirPlaces) {
  EXPECT_FALSE(TakeEscapeKey());
  console_.TypeTextNow("ab");
  console_.PressKeyNow(kVkEscape);
  console_.PressKeyNow(kVkLeft);
  console_.PressKeyNow(kVkEscape);
  console_.TypeTextNow("c");
  EXPECT_TRUE(TakeEscapeKey());                               // pending events are served first
  EXPECT_EQ(DrainKeys(), std::string("ab\0K\x1b", 5) + "c");  // only the first Esc went

  // The code byte of a two-byte key is not a key of its own, even when it is 27.
  KeyQueue queue;
  queue.PushExtended(27);
  queue.PushChar('x');
  EXPECT_FALSE(queue.Take(27));
  EXPECT_EQ(queue.size(), 3);
  queue.PushChar(27);
  EXPECT_TRUE(queue.Take(27));
  EXPECT_EQ(queue.size(), 3);
}

// In plain lines the keys before an Esc are answers to what comes first: only an Esc that is
// the next key is taken.
TEST_F(ConsoleInputTest, InPlainLinesOnlyTheNextKeyIsTakenAsEsc) {
  console_.ShowTextStream(true);
  console_.TypeTextNow("a");
  console_.PressKeyNow(kVkEscape);
  EXPECT_FALSE(TakeEscapeKey());
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_TRUE(TakeEscapeKey());
  EXPECT_FALSE(KeyPressed());
}

TEST_F(ConsoleInputTest, ReadBufEchoesAndKeepsRoomForTheLineEnd) {
  console_.TypeText(std::string(130, 'p') + "\r");
  char buffer[128];
  uint16_t n = ReadBuf(buffer, sizeof(buffer));
  ASSERT_EQ(n, 128);
  EXPECT_EQ(std::string(buffer, 126), std::string(126, 'p'));
  EXPECT_EQ(buffer[126], '\r');
  EXPECT_EQ(buffer[127], '\n');
  EXPECT_EQ(console_.ScreenRow(1), std::string(80, 'p'));
  EXPECT_EQ(console_.ScreenRow(2), Padded(std::string(46, 'p')));
  EXPECT_EQ(WhereY(), 3);
}

TEST_F(ConsoleInputTest, ReadBufLineEditing) {
  console_.TypeText("\bab\bc");
  console_.PressKey(kVkLeft);    // the 0 is dropped, the code 75 types "K"
  console_.PressKey(kVkEscape);  // below 32: dropped
  console_.TypeText("\r");
  char buffer[16];
  uint16_t n = ReadBuf(buffer, sizeof(buffer));
  EXPECT_EQ(std::string(buffer, n), "acK\r\n");
  EXPECT_EQ(console_.ScreenRow(1), Padded("acK"));
}

TEST_F(ConsoleInputTest, ReadBufWithATinyBufferNeverWritesPastIt) {
  console_.TypeText("abc\r");
  char buffer[2] = {'x', 'x'};
  EXPECT_EQ(ReadBuf(buffer, 1), 1);
  EXPECT_EQ(buffer[0], '\r');
  EXPECT_EQ(buffer[1], 'x');
}

TEST_F(ConsoleInputTest, StandardInputReadsALine) {
  console_.TypeText("bom dia\r");
  std::string line;
  ASSERT_TRUE(std::getline(std::cin, line));
  EXPECT_EQ(line, "bom dia");
  EXPECT_EQ(console_.ScreenRow(1), Padded("bom dia"));
}

// Output flushed once the console is gone (as the process ends, after a runtime made on the
// stack) goes where standard output went before the binding; nothing stops or is lost.
TEST(StandardStreamsTest, OutputAfterTheConsoleIsGoneGoesToTheStreamBoundBefore) {
  std::stringstream before;
  std::streambuf* const saved = std::cout.rdbuf(before.rdbuf());
  {
    HeadlessConsole headless(HeadlessConsole::Options{
        .settings = {}, .own_console = false, .real_time = false, .key_releases = true});
    {
      Console console(headless.Parts());
      std::cout << "tela";
      EXPECT_EQ(headless.ScreenRow(1), Padded("tela"));
    }
    std::cout << "fim";
  }
  std::cout.rdbuf(saved);
  EXPECT_EQ(before.str(), "fim");
}

TEST_F(ConsoleInputTest, CaretStandsAtTheCursorWhileAKeyIsAwaited) {
  GotoXY(10, 4);
  bool shown = false;
  int column = -1, row = -1;
  console_.clock().AddAlarm(5, [&] {
    shown = console_.CaretShown();
    column = console_.CaretColumn();
    row = console_.CaretRow();
  });
  console_.PressKeyAt(10, kVkDown);
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), 80);
  EXPECT_TRUE(shown);
  EXPECT_EQ(column, 9);
  EXPECT_EQ(row, 3);
  EXPECT_FALSE(console_.CaretShown());
}

TEST_F(ConsoleInputTest, NoCaretWithoutFocus) {
  console_.SendNow({InputType::kFocusLost});
  bool shown = true;
  console_.clock().AddAlarm(5, [&] { shown = console_.CaretShown(); });
  console_.clock().AddAlarm(20, [&] { console_.SendNow({InputType::kFocusGained}); });
  console_.PressKeyAt(30, kVkUp);
  bool shown_on_focus = false;
  console_.clock().AddAlarm(25, [&] { shown_on_focus = console_.CaretShown(); });
  ReadKey();
  EXPECT_FALSE(shown);
  EXPECT_TRUE(shown_on_focus) << "focus gained during the wait brings the caret";
}

class FakeBraille final : public BrailleKeyboard {
 public:
  int Mode() const override { return mode; }
  void SetBrailleMode(int m) override { modes.push_back(mode = m > 2 ? 1 : m); }
  void StepBrailleMode() override { SetBrailleMode(mode + 1); }
  bool BrailleKeyDown(int vk) override { return vk == 'F'; }
  bool BrailleKeyUp(int vk, bool) override {
    if (vk == 'F') QueueBrailleChar('a');
    return vk == 'F';
  }
  int mode = 0;
  std::vector<int> modes;
};

TEST(ConsoleBrailleTest, TheKeyboardGetsItsModeAndItsKeys) {
  DisplaySettings settings;
  settings.braille_mode = 3;
  HeadlessConsole console(settings);
  FakeBraille braille;
  InstallBrailleKeyboard(&braille);
  console.TypeTextNow("f5 ");  // the letter and the space are the Braille keyboard's
  EXPECT_EQ(DrainKeys(), "a5");
  console.PressKeyNow(kVkF11, kModCtrl | kModAlt);
  console.PressKeyNow(kVkF12, kModCtrl | kModAlt);
  console.TypeTextNow("f");
  EXPECT_EQ(DrainKeys(), "f");
  EXPECT_EQ(braille.modes, (std::vector<int>{1, 2, 0}));
  InstallBrailleKeyboard(nullptr);
}

using ConsoleEndDeathTest = ConsoleInputTest;

TEST_F(ConsoleEndDeathTest, CtrlBreakEndsWithExitCode255) {
  EXPECT_EXIT(
      {
        console_.PressKey(kVkBreak, kModCtrl);
        ReadKey();
        std::exit(0);
      },
      testing::ExitedWithCode(255), "");
}

HeadlessConsole* closing_console = nullptr;

// The close box and Alt+F4 end the program as DoneConsole does: the keys typed before are
// read away, the surface is closed, exit handlers run and the exit code is 0.
TEST_F(ConsoleEndDeathTest, ClosingTheWindowEndsNormallyThroughDoneConsole) {
  closing_console = &console_;
  EXPECT_EXIT(
      {
        std::atexit([] {
          std::fprintf(stderr, "exit handler: open=%d\n", closing_console->IsOpen() ? 1 : 0);
        });
        console_.TypeTextNow("ab");
        console_.SendNow({InputType::kCloseRequest});
        console_.SendNow({InputType::kCloseRequest});  // a second click changes nothing
        ReadKey();
        std::exit(3);
      },
      testing::ExitedWithCode(0), "exit handler: open=0");
  EXPECT_EXIT(
      {
        console_.Close();  // scripted: arrives while a key is awaited
        ReadKey();
        std::exit(3);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(ConsoleEndDeathTest, LosingTheSurfaceEndsWithExitCode255) {
  EXPECT_EXIT(
      {
        console_.Quit();
        WaitMessage();
        KeyPressed();
        std::exit(0);
      },
      testing::ExitedWithCode(255), "");
}

TEST_F(ConsoleEndDeathTest, TheEndOfInputEndsTheProgramOnceItsKeysAreRead) {
  EXPECT_EXIT(
      {
        console_.TypeTextNow("ab");
        console_.SendNow({InputType::kInputEnded});
        console_.TypeText("never");  // the surface said nothing more comes
        if (ReadKey() != 'a' || ReadKey() != 'b') std::exit(1);
        std::fputs("both keys read\n", stderr);
        ReadKey();
        std::exit(3);
      },
      testing::ExitedWithCode(0), "both keys read");
}

// A program that failed and waits only so that its message is read ends with the failure's
// code when no key can come, or when the window is closed.
TEST_F(ConsoleEndDeathTest, TheClosingExitCodeIsTheProgramsChoice) {
  EXPECT_EXIT(
      {
        SetClosingExitCode(2);
        console_.SendNow({InputType::kInputEnded});
        ReadKey();
        std::exit(0);
      },
      testing::ExitedWithCode(2), "");
  EXPECT_EXIT(
      {
        SetClosingExitCode(1);
        console_.Close();
        ReadKey();
        std::exit(0);
      },
      testing::ExitedWithCode(1), "");
}

TEST_F(ConsoleEndDeathTest, WaitingWithNothingLeftToHappenEndsWithExitCode255) {
  EXPECT_EXIT(
      {
        ReadKey();
        std::exit(0);
      },
      testing::ExitedWithCode(255), "empty script");
}

TEST_F(ConsoleEndDeathTest, DoneConsoleDrainsKeysAndEndsNormally) {
  EXPECT_EXIT(
      {
        console_.TypeTextNow("abc");
        DoneConsole();
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tessaron
