// The line editor as the user hears and sees it.
#include "console_ui/line_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "braille_display/braille_mirror.h"
#include "braille_display/fake_display.h"
#include "console/console.h"
#include "console/terminal_keys.h"
#include "console_ui/edit_field.h"
#include "console_ui/widget_testing.h"
#include "speech/launcher.h"
#include "speech/recording_launcher.h"
#include "synth/synthesizer.h"

namespace tessaron {
namespace {

class LineEditorTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    SetTypedEcho(true);
  }
  void TearDown() override { SetTypedEcho(true); }

  struct Result {
    std::string text;
    int key;
    Names heard;
  };
  // Edits `text` at (column, row) with the keys; what came back and what was heard.
  Result Edit(const std::string& text, const Keys& keys, int max_length = 255, int column = 1,
              int row = 5) {
    Send(keys);
    Forget();
    std::string edited = text;
    const int k = ReadLineSpoken(&edited, column, row, max_length);
    EXPECT_EQ(WhereX(), column);
    EXPECT_EQ(WhereY(), row);
    return Result{edited, k, Heard()};
  }
};

TEST_F(LineEditorTest, KeysAndWhatIsHeard) {
  const Keys kShiftRight3 = {Key(kVkRight, kModShift), Key(kVkRight, kModShift),
                             Key(kVkRight, kModShift)};
  static const struct {
    const char* name;
    const char* text;
    int max;
    Keys keys;
    const char* edited;
    Names heard;
  } kCases[] = {
      // Typing at once replaces a proposed text; moving first keeps it.
      {"first key replaces", "abc", 255, {Text("x\r")}, "x", {"click", "click", L('x')}},
      {"end keeps", "abc", 255, {Key(kVkEnd), Text("x\r")}, "abcx", {L('x')}},
      {"empty field no clicks", "", 255, {Text("ab\r")}, "ab", Letters("ab")},
      {"control byte first",
       "abc",
       255,
       {Key('B', kModCtrl), Text("x\r")},
       "xabc",
       {"click", "click", L('x')}},
      {"Ctrl+_ is a control byte too",
       "abc",
       255,
       {Key(kVkMinus, kModCtrl | kModShift), Text("x\r")},
       "xabc",
       {"click", "click", L('x')}},
      // A full field drops its last character; at L + 1 typing buzzes.
      {"full field",
       "abcde",
       5,
       {Key(kVkRight), Text("x"), Key(kVkEnd), Text("y\r")},
       "axbcd",
       {L('a'), L('x'), "buzz"}},
      // Echo off: typed characters are silent, passed-over and deleted ones are not.
      {"echo off",
       "",
       255,
       {Key(kVkF4), Text("ab"), Key(kVkLeft), Text("\b"), Key(kVkF4), Text("c\r")},
       "cb",
       {"_FALDLG", L('b'), "_DEL", L('a'), "_FALACI", L('c')}},
      {"left and right at the limits",
       "ab",
       2,
       {Key(kVkLeft), Key(kVkEnd), Key(kVkRight), Text("\r")},
       "ab",
       {"buzz", "buzz"}},
      {"alt right says the letter's sound",
       "ab",
       255,
       {Key(kVkRight, kModAlt), Text("\r")},
       "ab",
       {"_FON97"}},
      {"backspace and delete",
       "abc",
       255,
       {Text("\b"), Key(kVkDelete), Key(kVkEnd), Text("\b\r")},
       "b",
       {"buzz", "_DEL", L('a'), "_DEL", L('c')}},
      {"word moves",
       "abc def",
       255,
       {Key(kVkRight, kModCtrl), Key(kVkRight, kModCtrl), Key('K', kModCtrl),
        Key(kVkLeft, kModCtrl), Key(kVkLeft, kModCtrl), Key(kVkLeft, kModCtrl), Key('K', kModCtrl),
        Text("\r")},
       "abc def",
       {"click", "buzz", "say 8", "click", "click", "buzz", "say 1"}},
      {"digits and signs are words of their own",
       "12ab (x",
       255,
       {Key(kVkRight, kModCtrl), Key('K', kModCtrl), Key(kVkEnd), Key(kVkLeft, kModCtrl),
        Key('K', kModCtrl), Text("\r")},
       "12ab (x",
       {"click", "say 3", "click", "say 7"}},
      {"ctrl backspace deletes the word",
       "abc def",
       255,
       {Key(kVkEnd), Key(kVkBackspace, kModCtrl), Text("\r")},
       "abc",
       {"click", "buzz", "click", "_DEL", L('d'), L('e'), L('f')}},
      // F1 reads token by token: a word, a number, a word without vowels spelled, the end.
      {"repeated F1",
       "abc 123 brr",
       255,
       {Key(kVkF1), Key(kVkF1), Key(kVkF1), Key(kVkF1), Text("\r")},
       "abc 123 brr",
       {"say abc", "say 123", L('b'), L('r'), L('r'), "buzz"}},
      {"F1 on a sign and a negative number",
       "? -12",
       255,
       {Key(kVkF1), Key(kVkF1), Text("\r")},
       "? -12",
       {L('?'), "say -12"}},
      {"ctrl F1 and ctrl K",
       "abc def",
       255,
       {Key(kVkF1, kModCtrl), Key(kVkRight), Key('K', kModCtrl), Text("\r")},
       "abc def",
       {"say abc def", L('a'), "say 2"}},
      {"ctrl D, S, Y",
       "abcdef",
       255,
       {Key(kVkRight), Key(kVkRight), Key(kVkRight), Key('D', kModCtrl), Key(kVkLeft),
        Key('S', kModCtrl), Text("\r")},
       "c",
       {L('a'), L('b'), L('c'), "_APFCPO", L('c'), "_APICPO"}},
      {"ctrl Y blanks", "abc", 255, {Key('Y', kModCtrl), Text("\r")}, "", {"_CPOAPA"}},
      {"ctrl U restores",
       "abc",
       255,
       {Key(kVkEnd), Text("de\b\b\b"), Key('U', kModCtrl), Key('K', kModCtrl), Text("\r")},
       "abc",
       {L('d'), L('e'), "_DEL", L('e'), "_DEL", L('d'), "_DEL", L('c'), "buzz", "buzz", "buzz",
        "say 1"}},
      {"shift selection then delete",
       "abcdef",
       255,
       {Key(kVkRight), kShiftRight3[0], kShiftRight3[1], kShiftRight3[2], Key(kVkDelete, kModShift),
        Text("\r")},
       "aef",
       {L('a'), L('b'), L('c'), L('d'), "_DEL", L('b'), L('c'), L('d')}},
      {"ignored keys",
       "ab",
       255,
       {Key('1', kModCtrl | kModAlt), Text("\xDF"), Key(kVkEnd), Text("\r")},
       "ab",
       {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Result r = Edit(c.text, c.keys, c.max);
    EXPECT_EQ(r.text, c.edited);
    EXPECT_EQ(r.key, 13);
    EXPECT_EQ(r.heard, c.heard);
  }
  EXPECT_TRUE(TypedEcho());
}

TEST_F(LineEditorTest, KeysThatEndTheEditingAreReturned) {
  static const struct {
    K key;
    int code;
  } kCases[] = {
      {Key(kVkEnter), 13},
      {Key(kVkEnter, kModCtrl), 10},
      {Key(kVkEscape), 27},
      {Key(kVkTab), 9},
      {Key(kVkUp), 72},
      {Key(kVkDown), 80},
      {Key(kVkPageUp), 73},
      {Key(kVkF2), 60},
      {Key(kVkInsert), 82},
      {Key(kVkF9, kModCtrl), 102},
      {Key(kVkUp, kModShift), 72},
      {Key('A', kModCtrl | kModAlt), 30},
  };
  for (const auto& c : kCases) {
    Result r = Edit("abc", {Key(kVkEnd), Text("d"), c.key});
    EXPECT_EQ(r.key, c.code);
    EXPECT_EQ(r.text, "abcd");
    EXPECT_EQ(r.heard, Names({L('d')}));
  }
}

TEST_F(LineEditorTest, TelephoneTonesAndSpeed) {
  for (const char* tone : {"dtmf_1", "dtmf_2"}) {
    Record(tone);
    std::filesystem::copy_file(sounds_ + tone + ".wav", letters_ + tone + ".wav");
  }
  // Ctrl+\ (the key down a window or a terminal brings) dials the field; Enter comes long
  // after, as the dialling waits between tones.
  console_.PressKeyNow(kVkBackslash, kModCtrl);
  console_.PressKeyAt(Now() + 3'600'000, kVkEnter);
  Result r = Edit("1 2", {});
  EXPECT_EQ(r.heard, Names({"dtmf_1", "dtmf_2"}));

  // Ctrl+F4 and a digit: speech starts again at that speed.
  const size_t calls = engine_->calls.size();
  r = Edit("", {Key(kVkF4, kModCtrl), Text("5\r")});
  EXPECT_EQ(r.heard, Names({"_VELOC", L('5')}));
  // The engine was closed and opened again.
  std::string after;
  for (size_t i = calls; i < engine_->calls.size(); ++i)
    after += engine_->calls[i].substr(0, 5) + ";";
  EXPECT_NE(after.find("close;open "), std::string::npos) << after;
}

// A speed whose voice data is missing: the voice that worked goes on, and says why.
TEST_F(LineEditorTest, ASpeedWithoutItsVoiceDataKeepsTheWorkingVoice) {
  config_.Rewrite("[TRADUTOR]\r\nDIRLETRAS=" + letters_ + "\r\nDIRDIFONES=" + root_ +
                  "/difones\r\nSAPI=Sim\r\n[SINTETIZADOR]\r\nDIFONES3=VOZ\r\n"
                  "[SERVFALA]\r\nTIPOSAPI=5\r\n");
  const Result r = Edit("", {Key(kVkF4, kModCtrl), Text("4"), Text("a\r")});
  EXPECT_EQ(r.text, "a");
  EXPECT_EQ(r.heard,
            Names({"_VELOC", L('4'),
                   "say Velocidade 4 indispon\xEDvel: falta o banco de dados de voz.", L('a')}));
  EXPECT_TRUE(Synthesizer().is_open()) << "the native voice still has its data";
}

TEST_F(LineEditorTest, EchoStaysOffFromOneEditingToTheNext) {
  Edit("", {Key(kVkF4), Text("\r")});
  EXPECT_FALSE(TypedEcho());
  EXPECT_EQ(Edit("", {Text("ab\r")}).heard, Names{});
  EXPECT_EQ(Edit("", {Key(kVkF4), Text("a\r")}).heard, Names({"_FALACI", L('a')}));
}

TEST_F(LineEditorTest, SelectionCopyAndPaste) {
  const Keys select_2_to_4 = {Key(kVkRight), Key(kVkRight, kModShift), Key(kVkRight, kModShift),
                              Key(kVkRight, kModShift)};
  // Shift+Right three times from position 2: positions 2-4; Ctrl+C copies them without a
  // line end, as does Ctrl+Insert.
  Keys keys = select_2_to_4;
  keys.push_back(Key('C', kModCtrl));
  keys.push_back(Text("\r"));
  EXPECT_EQ(Edit("abcdef", keys).text, "abcdef");
  EXPECT_EQ(console_.Clipboard(), "bcd");
  keys = select_2_to_4;
  keys.push_back(Key(kVkLeft, kModShift));
  keys.push_back(Key(kVkInsert, kModCtrl));
  keys.push_back(Text("\r"));
  Edit("abcdef", keys);
  EXPECT_EQ(console_.Clipboard(), "bc");
  // Nothing selected: the whole text and CR LF; a plain move drops the selection.
  keys = select_2_to_4;
  keys.push_back(Key(kVkRight));
  keys.push_back(Key('C', kModCtrl));
  keys.push_back(Text("\r"));
  Edit("abcdef  ", keys);
  EXPECT_EQ(console_.Clipboard(), "abcdef\r\n");

  // Paste over a selection: the pasted text replaces it and becomes the selection.
  console_.SetClipboard("XY Z");
  keys = select_2_to_4;
  keys.push_back(Key('V', kModCtrl));
  keys.push_back(Key('C', kModCtrl));
  keys.push_back(Text("\r"));
  EXPECT_EQ(Edit("abcdef", keys).text, "aXY Zef");
  EXPECT_EQ(console_.Clipboard(), "XY Z");

  // Only the first line is pasted; as the first key it replaces the text with two clicks.
  console_.SetClipboard("one\r\ntwo");
  Result r = Edit("abc", {Key('V', kModCtrl), Text("\r")});
  EXPECT_EQ(r.text, "one");
  EXPECT_EQ(r.heard, Names({"click", "click"}));
  console_.SetClipboard("b\nzzz");
  EXPECT_EQ(Edit("ac", {Key(kVkRight), Key(kVkInsert, kModShift), Text("\r")}).text, "abc");
  console_.SetClipboardAvailable(false);
  EXPECT_EQ(Edit("ac", {Key(kVkRight), Key('V', kModCtrl), Text("\r")}).text, "ac");
}

TEST_F(LineEditorTest, BadClipboardsPasteOnlyWhatFits) {
  console_.SetClipboard(std::string(3'000'000, 'x'));
  EXPECT_EQ(Edit("", {Key('V', kModCtrl), Text("\r")}, 10).text, std::string(10, 'x'));
  // The rest of the field is cut to its length too.
  console_.SetClipboard("123456");
  EXPECT_EQ(Edit("abcd", {Key(kVkRight), Key('V', kModCtrl), Text("\r")}, 8).text, "a123456b");
  // Binary bytes are kept in the text but never written to the screen as controls.
  console_.SetClipboard(
      std::string("\x01\x07"
                  "ab\x08\x1b\x0c"
                  "c\rno"));
  EXPECT_EQ(Edit("", {Key('V', kModCtrl), Key(kVkF2)}, 20, 3, 7).text, std::string("\x01\x07"
                                                                                   "ab\x08\x1b\x0c"
                                                                                   "c",
                                                                                   8));
  EXPECT_EQ(console_.ScreenRow(7).substr(0, 12), "  ??ab???c  ");
  EXPECT_EQ(console_.ScreenRow(8), std::string(80, ' '));
}

TEST_F(LineEditorTest, PlacesOutsideTheScreenAndEmptyFields) {
  WriteAt(1, 1, "primeira");
  WriteAt(1, 24, "penultima");
  static const struct {
    int column, row, max;
    int shown_row;
    const char* edited;
  } kCases[] = {
      // At the last columns the view is empty but the field still takes the typing.
      {-5, 30, 255, 25, "abc"}, {100, 0, 255, 1, "abc"}, {79, 12, 255, 12, "abc"},
      {1, 12, 0, 12, ""},       {1, 12, 2, 12, "ab"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.column << "," << c.row << " " << c.max);
    const ScreenShot before = Shoot();
    std::string text;
    Send({Text("abc\r")});
    ReadLineSpoken(&text, c.column, c.row, c.max);
    EXPECT_EQ(text, c.edited);
    const ScreenShot after = Shoot();
    for (int row = 1; row <= 25; ++row) {
      if (row != c.shown_row) {
        EXPECT_EQ(after.Row(row), before.Row(row)) << row;
      }
    }
  }
}

TEST_F(LineEditorTest, TheViewScrollsAndTheSelectionIsShownOnGrey) {
  // A field at column 70 shows 9 characters; after twelve typed, the last nine and the
  // cursor after them.
  ScreenShot shot;
  ShootWhenWaiting(&shot);
  console_.TypeTextNow("abcdefghijkl");
  Press(kVkEnter);
  Forget();
  std::string text;
  EXPECT_EQ(ReadLineSpoken(&text, 70, 5, 255), 13);
  EXPECT_EQ(text, "abcdefghijkl");
  EXPECT_EQ(shot.Row(5).substr(69), "defghijkl  ");
  // At the end the start of the field is shown again.
  EXPECT_EQ(console_.ScreenRow(5).substr(69), "abcdefghi  ");

  // Selected characters stand on background colour 8.
  // Keys at moments of their own, so that each comes with its own modifiers.
  console_.PressKeyAt(Now() + 1000, kVkRight);
  console_.PressKeyAt(Now() + 2000, kVkRight, kModShift);
  console_.PressKeyAt(Now() + 3000, kVkRight, kModShift);
  console_.clock().AddAlarm(Now() + 4000, [&shot] { shot = Shoot(); });
  Press(kVkEscape);
  text = "abcd";
  EXPECT_EQ(ReadLineSpoken(&text, 1, 6, 255), 27);
  EXPECT_EQ(shot.Row(6).substr(0, 4), "abcd");
  EXPECT_EQ(shot.Attr(1, 6) & 0xF0, 0x00);
  EXPECT_EQ(shot.Attr(2, 6) & 0xF0, 0x80);
  EXPECT_EQ(shot.Attr(3, 6) & 0xF0, 0x80);
  EXPECT_EQ(shot.Attr(4, 6) & 0xF0, 0x00);
  EXPECT_EQ(ReadScreenAttr(2, 6) & 0xF0, 0x00);
}

// A proposed text with its own colours keeps them while it is unchanged, while editing and
// after it; a change shows the field plainly.
TEST_F(LineEditorTest, ProposedColoursShowUntilTheTextChanges) {
  const std::string kColours("\0\x0e\x0e\0", 4);
  TextColor(7);
  ScreenShot shot;
  ShootWhenWaiting(&shot);
  Press(kVkEnter);
  std::string text = "abcd";
  EXPECT_EQ(ReadLineSpoken(&text, 1, 5, 255, kColours), 13);
  EXPECT_EQ(text, "abcd");
  for (const ScreenShot& s : {shot, Shoot()}) {
    EXPECT_EQ(s.Row(5).substr(0, 5), "abcd ");
    EXPECT_EQ(s.Attr(1, 5), 0x07);
    EXPECT_EQ(s.Attr(2, 5), 0x0e);
    EXPECT_EQ(s.Attr(3, 5), 0x0e);
    EXPECT_EQ(s.Attr(4, 5), 0x07);
  }
  EXPECT_EQ(GetTextAttr(), 0x07);

  // Deleting the first character changes the text: no colour is left.
  Send({Key(kVkDelete), Key(kVkEnter)});
  text = "abcd";
  EXPECT_EQ(ReadLineSpoken(&text, 1, 6, 255, kColours), 13);
  EXPECT_EQ(text, "bcd");
  for (int column = 1; column <= 4; ++column) EXPECT_EQ(ReadScreenAttr(column, 6), 0x07);
}

TEST_F(LineEditorTest, ReadTypedLine) {
  GotoXY(3, 5);
  Type("abc");
  Press(kVkEscape);
  std::string text = "old";
  ReadTypedLine(&text);
  EXPECT_EQ(text, "");
  EXPECT_EQ(console_.ScreenRow(5), std::string(80, ' '));
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 6);

  Type("frase\r");
  ReadTypedLine(&text);
  EXPECT_EQ(text, "frase");
  EXPECT_EQ(console_.ScreenRow(6).substr(0, 6), "frase ");
  EXPECT_EQ(WhereY(), 7);
}

// On a text stream (a pipe) the reader gets the text proposed and the text left, each once
// and without the field's blanks; keys typed ahead of a buzz stay for what follows them.
TEST_F(LineEditorTest, InPlainLinesTheTextIsWrittenOnceWithoutBlanks) {
  console_.ShowTextStream(true);
  console_.RecordWrites();
  static const struct {
    const char* name;
    const char* text;
    int max;
    Keys keys;
    const char* edited;
    const char* stream;
  } kCases[] = {
      {"typed", "", 255, {Text("a casa\r")}, "a casa", "a casa"},
      {"proposed and kept", "house", 255, {Text("\r")}, "house", "house"},
      {"proposed and changed",
       "house",
       255,
       {Key(kVkEnd), Text("s\r")},
       "houses",
       "house\r\nhouses"},
      {"given up", "", 255, {Text("abc"), Key(kVkEscape)}, "abc", ""},
      // Past the limit each key buzzes; the keys behind them are still read.
      {"past the limit", "", 3, {Text("abcdef\r")}, "abc", "abc"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    console_.ClearWrites();
    const Result r = Edit(c.text, c.keys, c.max);
    EXPECT_EQ(r.text, c.edited);
    std::string stream;
    for (const std::string& w : console_.Writes()) stream += w;
    EXPECT_EQ(stream, c.stream);
  }
  // The typed line ends its own line; Esc leaves only the line end.
  console_.ClearWrites();
  GotoXY(1, 9);
  Type("abc");
  Press(kVkEscape);
  Type("frase\r");
  std::string text;
  ReadTypedLine(&text);
  ReadTypedLine(&text);
  EXPECT_EQ(text, "frase");
  std::string stream;
  for (const std::string& w : console_.Writes()) stream += w;
  EXPECT_EQ(stream, "\r\nfrase\r\n");
}

TEST_F(LineEditorTest, F12OpensTheWordUnderTheCursor) {
  RecordingLauncher launcher;
  Result r;
  {
    LauncherScope held(&launcher);
    Edit("ver (www.exemplo.com.br). fim", {Key(kVkRight, kModCtrl), Key(kVkF12), Text("\r")});
    r = Edit("   ", {Key(kVkF12), Text("\r")});
  }
  EXPECT_EQ(r.heard, Names({"buzz"}));
  ASSERT_EQ(launcher.started.size(), 1u);
  ASSERT_FALSE(launcher.started[0].arguments.empty());
  EXPECT_NE(launcher.started[0].arguments.back().find("www.exemplo.com.br)"), std::string::npos);
}

// Ctrl+Alt+F9 where it arrives; where the desktop takes it, Ctrl+Shift+F9 or AltGr+F9 in the
// window and Ctrl+Shift+F9 in a terminal (xterm, VTE, Konsole and tmux send ESC [ 20 ; 6 ~).
TEST_F(LineEditorTest, CtrlAltF9ReviewsTheScreenAndEditingGoesOn) {
  WriteAt(1, 1, "titulo");
  static const struct {
    const char* what;
    K key;
    const char* terminal;  // bytes from a terminal instead of the key
  } kWays[] = {
      {"Ctrl+Alt+F9", Key(kVkF9, kModCtrl | kModAlt), nullptr},
      {"Ctrl+Shift+F9", Key(kVkF9, kModCtrl | kModShift), nullptr},
      {"AltGr+F9", Key(kVkF9, kModAltGr), nullptr},
      {"Ctrl+Shift+F9 from a terminal", {}, "\x1b[20;6~"},
      {"Ctrl+Alt+F9 from a terminal", {}, "\x1b[20;7~"},
  };
  for (const auto& way : kWays) {
    SCOPED_TRACE(way.what);
    Send({Key(kVkEnd)});
    if (way.terminal) {
      TerminalKeyDecoder decoder([this](const InputEvent& e) { console_.Script(e); });
      for (const char* b = way.terminal; *b; ++b) decoder.Add(static_cast<unsigned char>(*b));
    } else {
      Send({way.key});
    }
    Result r = Edit("ab", {Key('K', kModCtrl), Key(kVkEscape), Text("c\r")});
    EXPECT_EQ(r.text, "abc");
    EXPECT_EQ(r.heard, Names({"buzz", "say 5 3", "buzz", "buzz", L('c')}));
  }
  // Held with Ctrl+F9, Shift is no selection key: the review clears the selection as
  // Ctrl+Alt+F9 does, and Ctrl+C then copies the whole line.
  for (int mods : {kModCtrl | kModAlt, kModCtrl | kModShift}) {
    Edit("ab", {Key(kVkEnd), Key(kVkLeft, kModShift), Key(kVkF9, mods), Key(kVkEscape),
                Key('C', kModCtrl), Text("\r")});
    EXPECT_EQ(console_.Clipboard(), "ab\r\n") << mods;
  }
}

TEST(EditFieldTest, WordRules) {
  static const struct {
    const char* text;
    int from;
    bool next_ok;
    int next;
    bool prev_ok;
    int prev;
  } kCases[] = {
      {"abc def", 1, true, 5, false, 1}, {"abc def", 5, false, 8, true, 1},
      {"12ab x", 1, true, 3, false, 1},  {"x (abc", 7, false, 7, true, 4},
      {"   ", 2, false, 1, false, 1},    {"a", 2, false, 2, true, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.text << " from " << c.from);
    EditField next(c.text, 10);
    next.set_cursor(c.from);
    EXPECT_EQ(next.NextWord(), c.next_ok);
    EXPECT_EQ(next.cursor(), c.next);
    EditField prev(c.text, 10);
    prev.set_cursor(c.from);
    EXPECT_EQ(prev.PreviousWord(), c.prev_ok);
    EXPECT_EQ(prev.cursor(), c.prev);
  }
  EditField big(std::string(5000, 'y'), 9999);
  EXPECT_EQ(big.length(), kMaxFieldLength);
}

// On a Braille display of 8 cells: the field with the cursor as the user types, and a
// routing key that moves the cursor to its cell, which is said; typing goes on there.
TEST_F(LineEditorTest, TheBrailleDisplayShowsTheFieldAndARoutingKeyMovesTheCursor) {
  auto* display = new FakeBrailleDisplay;
  BrailleMirror mirror{std::unique_ptr<BrailleDisplay>(display)};
  display->Connect(8);
  std::string typed_cells, routed_cells;
  Names heard_at_route;
  constexpr int64_t kHour = 3'600'000;
  // Each step when the editor waits for a key with nothing else to do.
  console_.clock().AddAlarm(Now() + kHour, [&] { console_.TypeTextNow("a casa"); });
  console_.clock().AddAlarm(Now() + 2 * kHour, [&] {
    typed_cells = display->Cells();
    Forget();
    display->Press({BrailleKey::Kind::kRoute, 2});
  });
  console_.clock().AddAlarm(Now() + 3 * kHour, [&] {
    routed_cells = display->Cells();
    heard_at_route = Heard();
    console_.TypeTextNow("x\r");
  });
  std::string text;
  EXPECT_EQ(ReadLineSpoken(&text, 1, 5, 255), 13);
  EXPECT_EQ(typed_cells, "a casa[ ] ");
  EXPECT_EQ(routed_cells, "a [c]asa  ");
  EXPECT_EQ(heard_at_route, Names({L('c')}));
  EXPECT_EQ(text, "a xcasa");
}

}  // namespace
}  // namespace tessaron
