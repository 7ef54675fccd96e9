// Screen review as the user hears it: keys on the headless console, sounds on the capture
// device, texts through the scripted engine (external speech) or the recordings of the
// native voice.
#include "console_ui/screen_review.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "braille_display/braille_mirror.h"
#include "braille_display/fake_display.h"
#include "braille_display/focus.h"
#include "console/console.h"
#include "console_ui/widget_testing.h"

namespace tessaron {
namespace {

class ScreenReviewTest : public WidgetTest {
 protected:
  explicit ScreenReviewTest(bool external = true) : WidgetTest(external) {}

  void SetUp() override {
    WidgetTest::SetUp();
    WriteAt(1, 1, "Tessaron 1.0");
    WriteAt(1, 3, "abc  def ghi");
    WriteAt(1, 4, "--------");
    WriteAt(73, 6, "fim 7890");
    WriteAt(1, 7, "Nome:", 0x07);
    WriteAt(6, 7, "carta txt", 0x1F);
    WriteAt(15, 7, " fim", 0x0F);  // the colour of the blanks after it
    WriteAt(1, 24, "zz last");
    Forget();
  }

  // Runs a review from (column, row) with the keys and a closing Esc; returns what was heard
  // between the entry buzz and the two closing buzzes, and checks that the screen and the
  // cursor are as before.
  //
  // With `quiet_pauses_too` the keys come a second after the review starts and Esc an hour
  // later, so that a silent pause of the native voice (where a scripted key would arrive) does
  // not stop the reading.
  Names Review(int column, int row, const Keys& keys, bool quiet_pauses_too = false) {
    const std::string screen = console_.ScreenText();
    GotoXY(column, row);
    if (quiet_pauses_too) {
      console_.clock().AddAlarm(Now() + 1000, [this, keys] { SendNow(keys); });
      console_.PressKeyAt(Now() + 3'600'000, kVkEscape);
    } else {
      Send(keys);
      Press(kVkEscape);
    }
    Forget();
    ReviewScreen();
    Names heard = Heard();
    EXPECT_EQ(console_.ScreenText(), screen);
    EXPECT_EQ(WhereX(), column);
    EXPECT_EQ(WhereY(), row);
    EXPECT_GE(heard.size(), 3u);
    if (heard.size() < 3) return heard;
    EXPECT_EQ(heard.front(), "buzz");
    EXPECT_EQ(Names(heard.end() - 2, heard.end()), Names({"buzz", "buzz"}));
    return Names(heard.begin() + 1, heard.end() - 2);
  }
};

TEST_F(ScreenReviewTest, EnteringSaysNothingButTheBuzz) {
  EXPECT_EQ(Review(5, 3, {}), Names{});
  EXPECT_EQ(Review(5, 3, {Text(" ")}), Names({"say " + Padded("abc  def ghi"), "click"}));
}

// On a Braille display of 6 cells: the reviewed row with the review cursor; a routing key
// moves the review cursor to its cell and says the character there.
TEST_F(ScreenReviewTest, TheBrailleDisplayShowsTheRowAndARoutingKeyMovesTheReviewCursor) {
  auto* display = new FakeBrailleDisplay;
  BrailleMirror mirror{std::unique_ptr<BrailleDisplay>(display)};
  display->Connect(6);
  ShowSpokenOnBraille("Tecle a frase:");
  std::string entered_cells, routed_cells;
  constexpr int64_t kHour = 3'600'000;
  console_.clock().AddAlarm(Now() + kHour, [&] {
    entered_cells = display->Cells();
    display->Press({BrailleKey::Kind::kRoute, 5});
  });
  console_.clock().AddAlarm(Now() + 2 * kHour, [&] {
    routed_cells = display->Cells();
    console_.TypeTextNow("\x0b");  // Ctrl+K: where the review cursor is
  });
  console_.PressKeyAt(Now() + 3 * kHour, kVkEscape);
  GotoXY(1, 3);
  ReviewScreen();
  EXPECT_EQ(entered_cells, "[a]bc  d");
  EXPECT_EQ(routed_cells, "abc  [d]");
  EXPECT_EQ(Heard(), Names({"buzz", L('d'), "say 3 6", "buzz", "buzz"}));
  EXPECT_EQ(display->Cells(), "Tecle ");  // the review gave the display back
}

TEST_F(ScreenReviewTest, MovesAndTheirSounds) {
  const Names invalid = {"buzz", "click", "buzz"};
  static const struct {
    int column, row;
    Keys keys;
    Names heard;
  } kCases[] = {
      {1, 3, {Key(kVkRight), Key('K', kModCtrl)}, {L('a'), "say 3 2"}},
      // Right at column 80 says the last cell and goes to 81; again says a blank, buzzes and
      // comes back to 80.
      {80, 6, {Key(kVkRight), Key('K', kModCtrl)}, {L('0'), "say 6 81"}},
      {80,
       6,
       {Key(kVkRight), Key(kVkRight), Key('K', kModCtrl)},
       {L('0'), L(' '), "buzz", "say 6 80"}},
      {2,
       3,
       {Key(kVkLeft), Key(kVkBackspace), Key('K', kModCtrl)},
       {L('a'), "buzz", "buzz", "say 3 1"}},
      {5,
       3,
       {Key(kVkEnd), Key('K', kModCtrl), Key(kVkHome), Key('L', kModCtrl)},
       {"say 3 13", "say 3 1"}},
      {5, 2, {Key(kVkEnd), Key('K', kModCtrl)}, {"say 2 1"}},
      {1, 3, {Key(kVkRight, kModCtrl), Key('K', kModCtrl)}, {"click", "say 3 6"}},
      {10, 3, {Key(kVkRight, kModCtrl), Key('K', kModCtrl)}, {"buzz", "say 3 13"}},
      {10, 3, {Key(kVkLeft, kModCtrl), Key('K', kModCtrl)}, {"click", "say 3 6"}},
      {3, 3, {Key(kVkLeft, kModCtrl), Key('K', kModCtrl)}, {"buzz", "say 3 1"}},
      {5,
       3,
       {Key(kVkDown), Key('K', kModCtrl)},
       {"click", "say " + Padded("--------"), "click", "say 4 1"}},
      {5, 25, {Key(kVkDown), Key('K', kModCtrl)}, {"click", "buzz", "say 25 1"}},
      {5, 1, {Key(kVkUp), Key('K', kModCtrl)}, {"buzz", "say 1 1"}},
      {5,
       4,
       {Key(kVkUp), Key('K', kModCtrl)},
       {"say " + Padded("abc  def ghi"), "click", "say 3 1"}},
      {5, 3, {Key(kVkEnter), Key('K', kModCtrl)}, {"click", "say 4 1"}},
      {5, 25, {Key(kVkEnter), Key('K', kModCtrl)}, {"click", "buzz", "say 25 1"}},
      {5,
       3,
       {Key(kVkPageUp), Key('K', kModCtrl)},
       {"say " + Padded("Tessaron 1.0"), "click", "say 1 1"}},
      {5, 3, {Key(kVkPageDown), Key('K', kModCtrl)}, {"say " + Padded(""), "click", "say 25 1"}},
      {5,
       3,
       {Key(kVkPageUp, kModCtrl), Key('K', kModCtrl)},
       {"say " + Padded("Tessaron 1.0"), "click", "say 1 1"}},
      {5,
       3,
       {Key(kVkPageDown, kModCtrl), Key('K', kModCtrl)},
       {"say " + Padded("zz last"), "click", "say 24 7"}},
      // Words: F1 reads the next one and moves past it; a run of one sign is said three times
      // with three clicks.
      {1, 3, {Key(kVkF1), Key(kVkF1), Key('K', kModCtrl)}, {"say abc", "say def", "say 3 9"}},
      {1, 4, {Key(kVkF1), Key('K', kModCtrl)}, {"say ---", "click", "click", "click", "say 4 9"}},
      // A word that reaches column 80: the click and the column after the row's last
      // non-blank.
      {77, 6, {Key(kVkF1), Key('K', kModCtrl)}, {"say 7890", "click", "say 6 81"}},
      // Fields: Tab goes to the next run of one colour; Ctrl+F1 reads the field.
      {1, 7, {Key(kVkTab), Key('K', kModCtrl)}, {"click", "say 7 6"}},
      {7, 7, {Key(kVkF1, kModCtrl)}, {"say carta txt", "click"}},
      {16, 7, {Key(kVkTab), Key('K', kModCtrl)}, {"say 7 19"}},
      // Unknown keys.
      {1, 3, {Key(kVkF2)}, invalid},
      {1, 3, {Text("x")}, invalid},
      {1, 3, {Text("ix")}, invalid},
      {1, 3, {Text("i"), Key(kVkF2)}, invalid},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "from " << c.column << "," << c.row << " heard "
                                    << testing::PrintToString(c.heard));
    EXPECT_EQ(Review(c.column, c.row, c.keys), c.heard);
  }
}

TEST_F(ScreenReviewTest, RangesWithExternalSpeech) {
  static const struct {
    const char* command;
    int column;
    Names heard;
  } kCases[] = {
      {"il", 1, {"buzz", "say 3 1"}},
      {"IL", 6, {"say abc  ", "click", "say 3 6"}},
      {"fl", 6, {"say " + Padded("def ghi", 75), "click", "say 3 6"}},
      {"Tl", 6, {"say " + Padded("abc  def ghi"), "click", "say 3 6"}},
      {"LL", 6, {"say " + Padded("abc  def ghi"), "click", "say 3 6"}},
      {"ic", 7, {"say abc  de", "click", "say 3 7"}},
      {"fc", 7, {"say ef ghi", "click", "say 3 7"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(Review(c.column, 3, {Text(c.command), Key('K', kModCtrl)}), c.heard);
  }
}

TEST_F(ScreenReviewTest, FromHereToTheEndReadsEachFollowingRowFromItsFirstColumn) {
  const Names heard = Review(4, 24, {Text("FT"), Key('K', kModCtrl)});
  EXPECT_EQ(heard, Names({"say " + Padded("last", 77), "click", "say " + Padded(""), "click",
                          "say 25 1"}));
  // The whole screen from the top: 25 rows, each a text and a click; the position ends on
  // the last row.
  const Names all = Review(1, 1, {Text("tt"), Key('K', kModCtrl)});
  ASSERT_EQ(all.size(), 51u);
  EXPECT_EQ(all[0], "say " + Padded("Tessaron 1.0"));
  EXPECT_EQ(all[4], "say " + Padded("abc  def ghi"));
  EXPECT_EQ(all[50], "say 25 1");
  // From the top to the position: the last row stops before the position's column.
  const Names to_here = Review(4, 3, {Text("IT")});
  ASSERT_EQ(to_here.size(), 6u);
  EXPECT_EQ(to_here[4], "say abc");
}

TEST_F(ScreenReviewTest, GoToAndSearch) {
  EXPECT_EQ(Review(1, 1, {Key(kVkF6), Text("0512"), Key('K', kModCtrl)}),
            Names({"say Entre linha e coluna", L('0'), L('5'), L('1'), L('2'), "say 5 12"}));
  EXPECT_EQ(Review(1, 1, {Key(kVkF6), Text("0x"), Key('K', kModCtrl)}),
            Names({"say Entre linha e coluna", L('0'), "buzz", "buzz", "say 1 1"}));
  // Row 0 and column 99 are brought back into the screen with a buzz each.
  EXPECT_EQ(Review(1, 1, {Key(kVkF6), Text("0099"), Key('K', kModCtrl)}),
            Names({"say Entre linha e coluna", L('0'), L('0'), L('9'), L('9'), "buzz", "buzz",
                   "say 1 80"}));

  // Typing, a Backspace that removes the x, Enter: found after the review position.
  EXPECT_EQ(Review(1, 1, {Key(kVkF5), Text("fx\bi\r"), Key('K', kModCtrl)}),
            Names({"say Qual texto", L('f'), L('x'), "_DEL", L('x'), L('i'), "click", "say 6 73"}));
  EXPECT_EQ(ReviewSearchText(), "fi");
  // The text is kept: Ctrl+F5 finds the next one, then no more (two buzzes).
  EXPECT_EQ(Review(73, 6, {Key(kVkF5, kModCtrl), Key('K', kModCtrl), Key(kVkF5, kModCtrl)}),
            Names({"click", "say 7 16", "buzz", "buzz"}));
  // The search does not look above the review row, nor at or before the review column.
  SetReviewSearchText("abc");
  EXPECT_EQ(Review(1, 3, {Key(kVkF5, kModCtrl)}), Names({"buzz", "buzz"}));
  // Esc abandons.
  EXPECT_EQ(Review(1, 1, {Key(kVkF5), Text("ghi"), Key(kVkEscape), Key('K', kModCtrl)}),
            Names({"say Qual texto", L('g'), L('h'), L('i'), "say 1 1"}));
}

TEST_F(ScreenReviewTest, CtrlCCopiesTheWholeScreen) {
  EXPECT_EQ(Review(1, 1, {Key('C', kModCtrl)}), Names{});
  const std::string clip = console_.Clipboard();
  ASSERT_EQ(clip.size(), 25u * 82u);
  for (int row = 0; row < 25; ++row) {
    EXPECT_EQ(clip.substr(row * 82, 80), console_.ScreenRow(row + 1));
    EXPECT_EQ(clip.substr(row * 82 + 80, 2), "\r\n");
  }
}

// The native voice reads ranges word by word; its number recordings make the words heard.
class NativeReviewTest : public ScreenReviewTest {
 protected:
  NativeReviewTest() : ScreenReviewTest(false) {}
  void SetUp() override {
    ScreenReviewTest::SetUp();
    for (const char* name : {"_um", "_dois", "_tres", "_sete", "_dez"}) {
      Record(name);
    }
    WriteAt(1, 10, "1 2 3 1 2 3 1 2 3");
    WriteAt(1, 11, "== 3 ----- 7");
    WriteAt(80, 12, "7");
  }
};

TEST_F(NativeReviewTest, RowsAreReadWordByWord) {
  EXPECT_EQ(Review(1, 11, {Text(" ")}, true), Names({"_61", "_61", "_tres", "_45", "_45", "_45",
                                                     "click", "click", "click", "_sete", "click"}));
  // The last word of a row that ends in column 80 is read.
  EXPECT_EQ(Review(1, 12, {Text(" ")}, true), Names({"_sete", "click"}));
  EXPECT_EQ(Review(1, 12, {Text("fl")}, true), Names({"_sete", "click"}));
}

TEST_F(NativeReviewTest, AKeyStopsTheRangeAtTheNextWordAndIsTheNextCommand) {
  // Undisturbed, Space reads all nine numbers; note when the reading starts and when the
  // third number sounds.
  GotoXY(1, 10);
  Type(" ");
  Press(kVkEscape);
  const int64_t start = Now();
  Forget();
  ReviewScreen();
  ASSERT_EQ(Heard(), Names({"buzz", "_um", "_dois", "_tres", "_um", "_dois", "_tres", "_um",
                            "_dois", "_tres", "click", "buzz", "buzz"}));
  const int64_t space_at = HeardAt(1) - start;
  const int64_t third_at = HeardAt(3) - start;

  // Ctrl+K pressed while the third number sounds: the reading stops after it, no end-of-row
  // click, and the key is the next command (row 10, column 1: reading a row puts the review
  // position back).
  GotoXY(1, 10);
  const int64_t again = Now();
  console_.clock().AddAlarm(again + space_at, [this] { console_.TypeTextNow(" "); });
  console_.PressKeyAt(again + third_at + 1, 'K', kModCtrl);
  Press(kVkEscape);
  Forget();
  ReviewScreen();
  EXPECT_EQ(Heard(), Names({"buzz", "_um", "_dois", "_tres", "_dez", "_um", "buzz", "buzz"}));
}

}  // namespace
}  // namespace tessaron
