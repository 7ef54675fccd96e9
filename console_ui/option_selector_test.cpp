// The option selector as the user hears and sees it.
#include "console_ui/option_selector.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console_ui/widget_testing.h"

namespace tessaron {
namespace {

const char* const kLanguages[] = {"Ingl\xEAs",  "Portugu\xEAs", "Espanhol",
                                  "Franc\xEAs", "Italiano",     "Alem\xE3o"};

class OptionSelectorTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // Something under the box in several colours, so that putting it back is tested.
    for (int row = 1; row <= 25; ++row) {
      WriteAt(1, row, std::string(40, static_cast<char>('a' + row % 26)), 0x07);
      WriteAt(41, row, std::string(40, static_cast<char>('A' + row % 26)),
              static_cast<uint8_t>(row % 16 << 4 | 0x0A));
    }
    SetTextAttr(0x1E);
    GotoXY(7, 9);
    Forget();
  }

  // Opens a menu of `options` at (column, row), chooses with the keys and checks that the
  // screen, the cursor and the attribute are as before.
  int Choose(int column, int row, int width, int height, const std::vector<std::string>& options,
             const Keys& keys) {
    const ScreenShot before = Shoot();
    const int x = WhereX(), y = WhereY();
    BeginOptions(column, row, width, height, 4);
    for (const std::string& o : options) AddOption("", o);
    Send(keys);
    Forget();
    const int chosen = ChooseOption();
    EXPECT_TRUE(Shoot() == before) << "the screen under the box changed";
    EXPECT_EQ(WhereX(), x);
    EXPECT_EQ(WhereY(), y);
    EXPECT_EQ(GetTextAttr(), 0x1E);
    return chosen;
  }

  std::vector<std::string> Languages() { return {std::begin(kLanguages), std::end(kLanguages)}; }
};

TEST_F(OptionSelectorTest, KeysAndWhatIsHeard) {
  const std::string say_en = std::string("say ") + kLanguages[0];
  static const struct {
    const char* name;
    Keys keys;
    int chosen;
    Names heard;
  } kCases[] = {
      {"enter on the first", {Key(kVkEnter)}, 1, {say_en}},
      {"down and up",
       {Key(kVkDown), Key(kVkDown), Key(kVkUp), Key(kVkEnter)},
       2,
       {say_en, "say Portugu\xEAs", "say Espanhol", "say Portugu\xEAs"}},
      // Up on the first buzzes and leaves no option; Down comes back to the first.
      {"up on the first", {Key(kVkUp), Key(kVkDown), Key(kVkEnter)}, 1, {say_en, "buzz", say_en}},
      {"enter past the end",
       {Key(kVkEnd), Key(kVkDown), Key(kVkEnter)},
       0,
       {say_en, "say Alem\xE3o", "buzz", "buzz"}},
      {"esc", {Key(kVkDown), Key(kVkEscape)}, 0, {say_en, "say Portugu\xEAs"}},
      // First letters: i finds Italiano, then nothing after it, then from the top Inglês.
      {"i i i",
       {Text("i"), Text("i"), Text("I"), Key(kVkEnter)},
       1,
       {say_en, "say Italiano", "buzz", say_en}},
      // The letter of the only option that starts with it keeps that option.
      {"e e", {Text("e"), Text("E"), Key(kVkEnter)}, 3, {say_en, "say Espanhol", "say Espanhol"}},
      {"letter without option",
       {Text("z"), Key(kVkUp), Key(kVkEnter)},
       6,
       {say_en, "buzz", "say Alem\xE3o"}},
      {"home, end, pages",
       {Key(kVkEnd), Key(kVkHome), Key(kVkPageDown), Key(kVkPageUp, kModCtrl),
        Key(kVkPageDown, kModCtrl), Key(kVkEnter)},
       6,
       {say_en, "say Alem\xE3o", say_en, "buzz", say_en, "say Alem\xE3o"}},
      // Right spells, Left and other neutral keys say it again.
      {"right spells, left repeats",
       {Key(kVkRight), Key(kVkLeft), Text(" "), Key(kVkEnter)},
       1,
       {say_en, L('I'), L('n'), L('g'), L('l'), L(0xEA), L('s'), say_en, say_en}},
  };
  Record(L(0xEA), 100);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Choose(7, 9, 15, 10, Languages(), c.keys), c.chosen);
    EXPECT_EQ(Heard(), c.heard);
    EXPECT_EQ(ChosenOption(), c.chosen ? kLanguages[c.chosen - 1] : "");
  }
}

// On a text stream (a pipe) a reader gets lines: the options once, after the prompt's line,
// then each option the selection reaches, and nothing of the box drawn and put back.
TEST_F(OptionSelectorTest, InPlainLinesTheOptionsAndEachMoveAreLines) {
  console_.ShowTextStream(true);
  console_.RecordWrites();
  EXPECT_EQ(
      Choose(7, 9, 15, 10, Languages(), {Key(kVkDown), Key(kVkDown), Key(kVkUp), Key(kVkEnter)}),
      2);
  std::string stream;
  for (const std::string& w : console_.Writes()) stream += w;
  EXPECT_EQ(stream,
            "\r\nIngl\xEAs\r\nPortugu\xEAs\r\nEspanhol\r\nFranc\xEAs\r\nItaliano\r\nAlem\xE3o\r\n"
            "Portugu\xEAs\r\nEspanhol\r\nPortugu\xEAs\r\n");
}

TEST_F(OptionSelectorTest, AnOptionsOwnRecordingIsPlayedInsteadOfItsText) {
  Record("TRINGL");
  BeginOptions(1, 1, 15, 3, 4);
  AddOption("TRINGL", kLanguages[0]);
  AddOption("TRPORT", kLanguages[1]);  // no such recording: the text is spoken
  Send({Key(kVkDown), Key(kVkEnter)});
  Forget();
  EXPECT_EQ(ChooseOption(), 2);
  EXPECT_EQ(Heard(), Names({"TRINGL", std::string("say ") + kLanguages[1]}));
}

TEST_F(OptionSelectorTest, TheBoxIsMovedIntoTheScreenAndDrawnInItsColours) {
  static const struct {
    int column, row, width, height;
    int left, top;
  } kCases[] = {
      {7, 20, 15, 10, 7, 16},  // row 20 height 10: rows 16-25
      {60, 3, 30, 3, 50, 3},   // width 30 at column 60: column 50
      {-4, -2, 20, 3, 1, 1},   // before the screen
      {5, 30, 200, 40, 1, 1},  // larger than the screen
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
    ScreenShot shot;
    ShootWhenWaiting(&shot);
    Press(kVkEscape);
    BeginOptions(c.column, c.row, c.width, c.height, 4);
    AddOption("", "um");
    AddOption("", "dois");
    EXPECT_EQ(ChooseOption(), 0);
    const int width = std::min(c.width, 79);
    EXPECT_EQ(shot.Row(c.top).substr(c.left - 1, width), "um" + std::string(width - 2, ' '));
    EXPECT_EQ(shot.Attr(c.left, c.top), 0x4E);  // selected: yellow on the box colour
    EXPECT_EQ(shot.Row(c.top + 1).substr(c.left - 1, 4), "dois");
    EXPECT_EQ(shot.Attr(c.left + width - 1, c.top + 1), 0x4F);
    if (c.left > 1) {
      EXPECT_NE(shot.Attr(c.left - 1, c.top), 0x4F);
    }
  }
}

TEST_F(OptionSelectorTest, LongListsScrollInsideTheBox) {
  std::vector<std::string> options;
  for (int i = 1; i <= 30; ++i) options.push_back("Opcao " + std::to_string(i));
  ScreenShot shot;
  ShootWhenWaiting(&shot);
  SendNow({Key(kVkEnd)});
  Press(kVkEnter);
  EXPECT_EQ(Choose(10, 5, 20, 4, options, {}), 30);
  EXPECT_EQ(ChosenOption(), "Opcao 30");
  for (int row = 5; row <= 8; ++row) {
    EXPECT_EQ(shot.Row(row).substr(9, 20), Padded("Opcao " + std::to_string(row + 22), 20));
  }
  // Nothing is drawn below the box.
  EXPECT_EQ(shot.Row(9).substr(9, 20), std::string(20, 'j'));
  EXPECT_EQ(Heard().back(), "say Opcao 30");
}

TEST_F(OptionSelectorTest, EmptyMenusAndHugeOptions) {
  EXPECT_EQ(Choose(1, 1, 10, 3, {}, {Key(kVkDown), Text("a"), Key(kVkEnter)}), 0);
  EXPECT_EQ(Heard(), Names({"buzz", "buzz", "buzz", "buzz"}));
  EXPECT_EQ(ChosenOption(), "");
  const std::string huge(5000, 'x');
  EXPECT_EQ(Choose(70, 24, 30, 3, {huge, "b\r\nc"}, {Key(kVkDown), Key(kVkEnter)}), 2);
  EXPECT_EQ(ChosenOption(), "b\r\nc");
}

TEST_F(OptionSelectorTest, ReserveLinesMakesRoomBelowTheCursor) {
  GotoXY(12, 24);
  ReserveLines(3);
  EXPECT_EQ(WhereX(), 12);
  EXPECT_EQ(WhereY(), 22);
  EXPECT_EQ(console_.ScreenRow(25), std::string(80, ' '));
  GotoXY(5, 10);
  ReserveLines(3);
  EXPECT_EQ(WhereY(), 10);
}

}  // namespace
}  // namespace tessaron
