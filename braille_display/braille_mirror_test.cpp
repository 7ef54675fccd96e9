#include "braille_display/braille_mirror.h"

#include <gtest/gtest.h>

#include <memory>

#include "braille_display/fake_display.h"
#include "braille_display/focus.h"
#include "console/console.h"
#include "console/headless.h"

namespace tessaron {
namespace {

using Kind = BrailleKey::Kind;

class BrailleMirrorTest : public ::testing::Test {
 protected:
  BrailleMirrorTest()
      : display_(new FakeBrailleDisplay), mirror_(std::unique_ptr<BrailleDisplay>(display_)) {}

  // The display's events reach the mirror as the console serves posted events.
  void Connect(int width) {
    display_->Connect(width);
    PumpMessages();
  }
  void Press(BrailleKey key) {
    display_->Press(key);
    PumpMessages();
  }
  // The keys waiting in the console's queue, as bytes.
  static std::string QueuedKeys() {
    std::string keys;
    while (KeyPressed()) keys += static_cast<char>(ReadKey());
    return keys;
  }

  HeadlessConsole console_;
  FakeBrailleDisplay* display_;  // owned by mirror_
  BrailleMirror mirror_;
};

TEST_F(BrailleMirrorTest, TheDisplayStartsAtOnceAndShowsTheLastSpokenTextWhenItComes) {
  EXPECT_TRUE(display_->started());
  ShowSpokenOnBraille("Tecle a frase:\r\n");
  EXPECT_EQ(display_->Cells(), "");  // nothing connected yet
  Connect(20);
  EXPECT_EQ(display_->Cells(), "Tecle a frase:      ");
  ShowSpokenOnBraille("the big house");
  EXPECT_EQ(display_->Cells(), "the big house       ");
}

TEST_F(BrailleMirrorTest, AWidgetShowsOverTheSpokenTextAndGivesItBackWhenItEnds) {
  Connect(12);
  ShowSpokenOnBraille("Tecle a frase:");
  {
    BrailleFocus editor(true);
    editor.Show("casa", 5);
    EXPECT_EQ(display_->Cells(), "casa[ ]       ");
    {
      BrailleFocus review(true);
      review.Show("Tecle a frase: casa", 1);
      EXPECT_EQ(display_->Cells(), "[T]ecle a fras");
      // Spoken while a widget is open: kept for later, the widget stays on the display.
      ShowSpokenOnBraille("Qual texto");
      EXPECT_EQ(display_->Cells(), "[T]ecle a fras");
    }
    EXPECT_EQ(display_->Cells(), "casa[ ]       ");
  }
  EXPECT_EQ(display_->Cells(), "Qual texto  ");
}

// A line longer than the display: panning walks along it and stops at its ends; the next
// change of the line brings the window back to the cursor.
TEST_F(BrailleMirrorTest, PanningKeysWalkALineLongerThanTheDisplay) {
  Connect(10);
  ShowSpokenOnBraille("the big house is on the hill");  // 28 characters
  EXPECT_EQ(display_->Cells(), "the big ho");
  Press({Kind::kPanRight, 0});
  EXPECT_EQ(display_->Cells(), "use is on ");
  Press({Kind::kPanRight, 0});
  EXPECT_EQ(display_->Cells(), "the hill  ");
  const int shows = display_->shows();
  Press({Kind::kPanRight, 0});  // the end: nothing changes
  EXPECT_EQ(display_->shows(), shows);
  Press({Kind::kPanLeft, 0});
  Press({Kind::kPanLeft, 0});
  Press({Kind::kPanLeft, 0});  // the beginning
  EXPECT_EQ(display_->Cells(), "the big ho");

  BrailleFocus editor(true);
  editor.Show("uma frase bem comprida", 3);
  Press({Kind::kPanRight, 0});
  EXPECT_EQ(display_->Cells(), "bem compri");
  editor.Show("uma frase bem comprida", 4);  // the user typed: back to the cursor
  EXPECT_EQ(display_->Cells(), "uma[ ]frase ");
  EXPECT_EQ(QueuedKeys(), "");  // panning is the display's own business
}

// A display narrower than the field around the cursor shows the cursor's part of it.
TEST_F(BrailleMirrorTest, ADisplayNarrowerThanTheFieldShowsTheCursorsPart) {
  Connect(4);
  BrailleFocus editor(true);
  editor.Show("a casa grande", 9);
  EXPECT_EQ(display_->Cells(), "[r]and");
  editor.Show("a casa grande", 14);  // after the last character
  EXPECT_EQ(display_->Cells(), "e[ ]  ");
}

// A routing key becomes the route key in the console's queue, and the widget on top learns
// the position; past the text it names the place after the last character.
TEST_F(BrailleMirrorTest, ARoutingKeyReachesTheWidgetThroughTheKeyQueue) {
  Connect(8);
  BrailleFocus editor(true);
  editor.Show("a casa grande", 14);  // window at 8: "rande"
  Press({Kind::kRoute, 1});
  EXPECT_EQ(QueuedKeys(), std::string("\0", 1) + static_cast<char>(kBrailleRouteKey));
  EXPECT_EQ(editor.TakeRoute(), 10);
  EXPECT_EQ(editor.TakeRoute(), 0);  // taken once
  Press({Kind::kRoute, 7});          // past the end of the text
  QueuedKeys();
  EXPECT_EQ(editor.TakeRoute(), 14);
  Press({Kind::kRoute, 8});  // no such cell on this display
  EXPECT_EQ(QueuedKeys(), "");
}

TEST_F(BrailleMirrorTest, ARouteIsForTheWidgetItWasPressedOver) {
  Connect(20);
  BrailleFocus editor(true);
  editor.Show("casa", 1);
  {
    BrailleFocus menu(false);  // a menu has no cursor to move
    menu.Show("Ingl\xeas", 0);
    Press({Kind::kRoute, 2});
    EXPECT_EQ(QueuedKeys(), "");
    EXPECT_EQ(menu.TakeRoute(), 0);
  }
  {
    BrailleFocus review(true);
    review.Show("linha", 1);
    Press({Kind::kRoute, 2});
  }  // the review ended before it read the key
  EXPECT_EQ(editor.TakeRoute(), 0);
}

// BRLTTY ends: the display is dropped without a word; when it comes back it shows what is
// in focus then, on its own width.
TEST_F(BrailleMirrorTest, ADisplayThatGoesAwayIsDroppedAndOneThatComesBackIsServed) {
  Connect(10);
  BrailleFocus editor(true);
  editor.Show("casa", 5);
  display_->Lose();
  PumpMessages();
  editor.Show("casas", 6);
  Press({Kind::kRoute, 1});  // a key from the display that went away
  EXPECT_EQ(QueuedKeys(), "");
  EXPECT_EQ(display_->Cells(), "");
  Connect(40);
  EXPECT_EQ(display_->Cells(), "casas[ ]" + std::string(34, ' '));
}

TEST(BrailleMirrorWithoutDisplayTest, WidgetsAndMessagesNeedNoDisplay) {
  HeadlessConsole console;
  BrailleMirror mirror(nullptr);
  BrailleFocus editor(true);
  editor.Show("casa", 1);
  ShowSpokenOnBraille("Tecle a frase:");
  EXPECT_EQ(editor.TakeRoute(), 0);
}

}  // namespace
}  // namespace tessaron
