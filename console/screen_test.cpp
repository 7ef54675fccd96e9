// The screen operations of the console, run on the headless surface.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/console.h"
#include "console/headless.h"

namespace tessaron {
namespace {

// The length is narrowed to 16 bits for WriteBuf, so every string written here stays well below
// 65536 bytes.
void Write(const std::string& s) { WriteBuf(s.data(), static_cast<uint16_t>(s.size())); }

// Pads a row's text with blanks to the full width, which is how ScreenRow returns a row that is
// not full; `s` must be no longer than kScreenColumns.
std::string Padded(const std::string& s) { return s + std::string(kScreenColumns - s.size(), ' '); }

class ScreenTest : public testing::Test {
 protected:
  // A fresh headless console for each test; the checks on its rows show that the free functions
  // used below act on it.
  HeadlessConsole console_;
};

// Eighty bytes fill row 1 and leave the cursor at column 81 without wrapping, so the following CR
// LF moves down only once. After "b", the 79 'c' bytes fill columns 2 to 80, 'd' wraps to row 3
// column 1, and 'e' leaves the cursor at column 3.
TEST_F(ScreenTest, EightyCharactersThenCrLfLeaveNoEmptyRow) {
  std::string line(80, 'a');
  Write(line);
  EXPECT_EQ(WhereX(), 81);
  EXPECT_EQ(WhereY(), 1);
  Write("\r\nb");
  EXPECT_EQ(console_.ScreenText(), line + "\nb");
  // The 81st printable byte is what wraps.
  Write(std::string(79, 'c') + "de");
  EXPECT_EQ(console_.ScreenRow(2), "b" + std::string(79, 'c'));
  EXPECT_EQ(console_.ScreenRow(3), Padded("de"));
  EXPECT_EQ(WhereX(), 3);
}

// The column clamps to 80, not 81, even though writing can leave the cursor at 81; rows clamp to
// 1..25.
TEST_F(ScreenTest, GotoXYClamps) {
  static const struct {
    int x, y, want_x, want_y;
  } kCases[] = {{0, 0, 1, 1}, {200, 30, 80, 25}, {81, 3, 80, 3}, {-5, 25, 1, 25}, {40, 12, 40, 12}};
  for (const auto& c : kCases) {
    GotoXY(c.x, c.y);
    EXPECT_EQ(WhereX(), c.want_x) << c.x;
    EXPECT_EQ(WhereY(), c.want_y) << c.y;
  }
  EXPECT_FALSE(console_.IsOpen()) << "GotoXY must not create the surface";
}

// A backspace moves back one cell and blanks it: "abc" becomes "ab" and the cursor goes from 4 to
// 3.
TEST_F(ScreenTest, ControlBytes) {
  Write("ab\tc");  // a tab writes nothing and does not move
  EXPECT_EQ(console_.ScreenRow(1), Padded("abc"));
  Write("\x08");
  EXPECT_EQ(console_.ScreenRow(1), Padded("ab"));
  EXPECT_EQ(WhereX(), 3);
  Write("\rX");  // CR goes back to the first column
  EXPECT_EQ(console_.ScreenRow(1), Padded("Xb"));
  GotoXY(1, 2);
  Write("\x08\x08");  // a backspace in column 1 changes nothing
  EXPECT_EQ(WhereX(), 1);
  // "q" goes to row 2, and "r" starts row 3 at column 1, which leaves the cursor at 2.
  Write("q\nr");  // a lone LF also returns to the first column
  EXPECT_EQ(console_.ScreenRow(3), Padded("r"));
  // These five control bytes neither print, move the cursor nor beep.
  Write(std::string("\x00\x01\x0b\x0c\x1b", 5));
  EXPECT_EQ(WhereX(), 2);
  EXPECT_EQ(console_.Beeps(), 0);
  Write("\a\a");
  EXPECT_EQ(console_.Beeps(), 2);
  EXPECT_EQ(WhereX(), 2);
}

// Background 1 with the default foreground gives attribute 0x1F. The scroll blanks the new bottom
// row in that attribute while the moved rows keep 0x0F, and the headless surface counts the scroll
// as one redraw.
TEST_F(ScreenTest, LineFeedOnTheLastRowScrolls) {
  for (int row = 1; row <= 25; ++row) {
    GotoXY(1, row);
    Write("row" + std::to_string(row));
  }
  TextBackground(1);
  console_.ClearDrawLog();
  Write("\n");
  EXPECT_EQ(WhereY(), 25);
  EXPECT_EQ(console_.ScreenRow(1), Padded("row2"));
  EXPECT_EQ(console_.ScreenRow(24), Padded("row25"));
  EXPECT_EQ(console_.ScreenRow(25), Padded(""));
  EXPECT_EQ(ReadScreenAttr(1, 25), 0x1F);
  EXPECT_EQ(ReadScreenAttr(1, 24), 0x0F);
  EXPECT_EQ(console_.Redraws(), 1);
}

// 18 is 0x12, so only the 2 is kept, and the background ends up 0. 0x1F shifted left by 4 is
// 0x1F0, which becomes 0xF0 in 8 bits; with foreground 2 that gives 0xF2. Reads outside columns
// 1..80 or rows 1..25 return 0.
TEST_F(ScreenTest, TextColorKeepsTheLowNibbleOnly) {
  TextColor(18);
  EXPECT_EQ(GetTextAttr(), 0x02);
  TextBackground(4);
  TextColor(2);
  EXPECT_EQ(GetTextAttr(), 0x42);
  TextBackground(0x1F);  // shifted into 8 bits: the high bits fall off
  EXPECT_EQ(GetTextAttr(), 0xF2);
  Write("x");
  EXPECT_EQ(ReadScreenAttr(1, 1), 0xF2);
  EXPECT_EQ(ReadScreenChar(1, 1), 'x');
  EXPECT_EQ(ReadScreenChar(0, 1), 0);
  EXPECT_EQ(ReadScreenChar(81, 1), 0);
  EXPECT_EQ(ReadScreenAttr(1, 26), 0);
}

// With fixed colours the attribute stays at the configured default 0x1E, whatever TextColor and
// TextBackground ask.
TEST(ScreenFixedColoursTest, FixedColoursIgnoreTextColorAndBackground) {
  DisplaySettings settings;
  settings.colors_fixed = true;
  settings.default_attr = 0x1E;
  HeadlessConsole console(settings);
  TextColor(2);
  TextBackground(4);
  Write("x");
  EXPECT_EQ(GetTextAttr(), 0x1E);
  EXPECT_EQ(ReadScreenAttr(1, 1), 0x1E);
  EXPECT_EQ(ReadScreenAttr(80, 25), 0x1E);  // a new surface starts in the default colours
}

// ClrEol blanks from the cursor to column 80 in the current attribute (background 2 over
// foreground F, so 0x2F) and leaves the cursor where it is. ClrScr fills every cell in that
// attribute and sends the cursor home.
TEST_F(ScreenTest, ClearOperations) {
  Write("hello world");
  GotoXY(6, 1);
  TextBackground(2);
  ClrEol();
  EXPECT_EQ(console_.ScreenRow(1), Padded("hello"));
  EXPECT_EQ(ReadScreenAttr(6, 1), 0x2F);
  EXPECT_EQ(WhereX(), 6);
  GotoXY(1, 2);
  Write(std::string(80, 'z'));
  ClrEol();  // at column 81 nothing changes
  EXPECT_EQ(console_.ScreenRow(2), std::string(80, 'z'));
  ClrScr();
  EXPECT_EQ(console_.ScreenText(), "");
  EXPECT_EQ(ReadScreenAttr(40, 20), 0x2F);
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 1);
}

// A Span is {row, from, to}, 0-based and half-open. GotoXY(5, 3) is column 4, row 2, so "abc"
// takes columns 4 to 6 and "de" takes 7 and 8, giving {2, 7, 9}. A write reports one span per row,
// covering both the column where it began and every cell it changed.
TEST_F(ScreenTest, OnlyChangedCellsAreDrawn) {
  using Span = HeadlessConsole::Span;
  GotoXY(5, 3);
  Write("abc");
  console_.ClearDrawLog();
  Write("de");
  EXPECT_EQ(console_.DrawnSpans(), (std::vector<Span>{{2, 7, 9}}));
  console_.ClearDrawLog();
  Write("\rXY");  // text after a CR lies left of where the write began
  EXPECT_EQ(console_.DrawnSpans(), (std::vector<Span>{{2, 0, 9}}));
  console_.ClearDrawLog();
  Write("\x08");
  EXPECT_EQ(console_.DrawnSpans(), (std::vector<Span>{{2, 1, 2}}));
  console_.ClearDrawLog();
  Write("\tq\r\nr");
  EXPECT_EQ(console_.DrawnSpans(), (std::vector<Span>{{2, 1, 2}, {3, 0, 1}}));
  console_.ClearDrawLog();
  GotoXY(1, 1);
  Write("\t");
  EXPECT_TRUE(console_.DrawnSpans().empty());
  EXPECT_EQ(console_.Redraws(), 0);
}

// A title set before the surface exists is not kept. Blanks, tabs, CR and LF are trimmed from both
// ends, and a title over 140 bytes is cut to 140 with "..." added; exactly 140 is kept whole.
TEST_F(ScreenTest, TitleIsTrimmedAndCut) {
  SetConsoleTitle("before the surface exists");
  Write("x");
  EXPECT_NE(console_.Title(), "before the surface exists");
  SetConsoleTitle(" \t Tessaron\r\n");
  EXPECT_EQ(console_.Title(), "Tessaron");
  std::string long_title(141, 't');
  SetConsoleTitle(long_title);
  EXPECT_EQ(console_.Title(), std::string(140, 't') + "...");
  SetConsoleTitle(std::string(140, 'u'));
  EXPECT_EQ(console_.Title(), std::string(140, 'u'));
}

// The size counts the terminating NUL: 0 leaves the buffer untouched, 1 gives an empty string, and
// 4 gives three characters.
TEST_F(ScreenTest, ClipboardBufferSizes) {
  PutClipboardText("texto");
  EXPECT_EQ(console_.Clipboard(), "texto");
  char buf[16];
  std::memset(buf, 'x', sizeof(buf));
  GetClipboardText(buf, 0);
  EXPECT_EQ(buf[0], 'x');
  GetClipboardText(buf, 1);
  EXPECT_STREQ(buf, "");
  GetClipboardText(buf, 4);
  EXPECT_STREQ(buf, "tex");
  GetClipboardText(buf, sizeof(buf));
  EXPECT_STREQ(buf, "texto");
  console_.SetClipboard("");
  GetClipboardText(buf, sizeof(buf));
  EXPECT_STREQ(buf, "");
  // A clipboard that cannot be opened leaves the buffer alone and takes nothing.
  console_.SetClipboard("kept");
  console_.SetClipboardAvailable(false);
  std::strcpy(buf, "old");
  GetClipboardText(buf, sizeof(buf));
  EXPECT_STREQ(buf, "old");
  PutClipboardText("lost");
  console_.SetClipboardAvailable(true);
  EXPECT_EQ(console_.Clipboard(), "kept");
  PutClipboardText(std::string_view("a\0b", 3));  // the text ends at its NUL
  EXPECT_EQ(console_.Clipboard(), "a");
}

// Advancing 1000 ms turns 56 s 789 ms into 57 s 789 ms; the hundredths are 789 / 10 = 78,
// truncated.
TEST_F(ScreenTest, DateAndTimeComeFromTheClock) {
  console_.clock().SetLocal({2009, 3, 1, 0, 12, 34, 56, 789});
  console_.clock().Advance(1000);
  uint16_t y, mo, d, dow, h, mi, s, hs;
  GetDate(&y, &mo, &d, &dow);
  GetTime(&h, &mi, &s, &hs);
  EXPECT_EQ(y, 2009);
  EXPECT_EQ(mo, 3);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(dow, 0);
  EXPECT_EQ(h, 12);
  EXPECT_EQ(mi, 34);
  EXPECT_EQ(s, 57);
  EXPECT_EQ(hs, 78);
}

// endl and '\n' each end a row. The 200 'w' bytes then start at row 3 column 1: 80 fill row 3, 80
// fill row 4, and 40 are left on row 5.
TEST_F(ScreenTest, StandardOutputReachesTheScreen) {
  std::cout << "Linha um" << std::endl << 42 << '\n';
  std::cout << std::string(200, 'w');  // more than one stream buffer
  EXPECT_EQ(console_.ScreenRow(1), Padded("Linha um"));
  EXPECT_EQ(console_.ScreenRow(2), Padded("42"));
  EXPECT_EQ(console_.ScreenRow(3), std::string(80, 'w'));
  EXPECT_EQ(console_.ScreenRow(5), Padded(std::string(40, 'w')));
}

}  // namespace
}  // namespace tessaron
