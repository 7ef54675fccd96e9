// The Braille chord keyboard through the real console on the headless surface: chords as a
// window reports them (each key down, each key up), the characters read back with ReadKey,
// and the tones and the spoken refusal read from a recording output.
#include "console/braille.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"

namespace tessaron {
namespace {

// The cells as the keyboard must type them, in the order of their dot bits, 16 to a row.
const std::string kExpectedCells =
    " a,b'k;l^cif\xEDmsp"
    "~e:h*o!r\xAC"
    "djg\xE3ntq"
    "\xFD\xE2?\xEA-u\"v{\xEE\xF5\xE0\xF3x\xE8\xE7"
    "$\xFB\xFF\xFC}z=\xE1_\xF4w\xEF#y\xFA\xE9";

constexpr int kDotKeys[6] = {'F', 'D', 'S', 'J', 'K', 'L'};
constexpr int kSpace = 64;

// The keys of a chord: dot n is bit n - 1, the space bar is 64.
std::vector<int> KeysOf(int bits) {
  std::vector<int> keys;
  for (int dot = 0; dot < 6; ++dot) {
    if (bits & (1 << dot)) keys.push_back(kDotKeys[dot]);
  }
  if (bits & kSpace) keys.push_back(kVkSpace);
  return keys;
}

struct Tone {
  int hz;
  int64_t start_ms, stop_ms;
  bool operator==(const Tone&) const = default;
};

class RecordingOutput final : public BrailleOutput {
 public:
  explicit RecordingOutput(FakeClock& clock) : clock_(clock) {}
  void PlayTone(uint16_t hz) override { tones.push_back({hz, clock_.NowMs(), -1}); }
  void StopTone() override {
    if (!tones.empty()) tones.back().stop_ms = clock_.NowMs();
  }
  void Speak(std::string_view text) override { spoken.emplace_back(text); }
  std::vector<int> Frequencies() const {
    std::vector<int> hz;
    for (const Tone& t : tones) hz.push_back(t.hz);
    return hz;
  }
  std::vector<Tone> tones;
  std::vector<std::string> spoken;

 private:
  FakeClock& clock_;
};

HeadlessConsole::Options WithMode(int mode, bool key_releases = true) {
  HeadlessConsole::Options options;
  options.settings.braille_mode = mode;
  options.key_releases = key_releases;
  return options;
}

class BrailleTest : public testing::Test {
 protected:
  explicit BrailleTest(HeadlessConsole::Options options = WithMode(1)) : console_(options) {
    InstallBrailleKeyboard(&keyboard_);
    InitConsole();
  }
  ~BrailleTest() override { InstallBrailleKeyboard(nullptr); }

  // Every byte queued right now.
  std::string Drain() {
    std::string keys;
    while (KeyPressed()) keys += static_cast<char>(ReadKey());
    return keys;
  }

  // A chord: the keys go down in the order given, then up in `up` order (the same order
  // when empty); returns what it typed.
  std::string Chord(const std::vector<int>& down, std::vector<int> up = {}) {
    if (up.empty()) up = down;
    for (int vk : down) console_.KeyDownNow(vk);
    for (int vk : up) console_.KeyUpNow(vk);
    return Drain();
  }
  std::string Cells(std::initializer_list<int> chords) {
    std::string typed;
    for (int bits : chords) typed += bits == 0 ? Chord({'A'}) : Chord(KeysOf(bits));
    return typed;
  }
  void CtrlAlt(int vk) {
    console_.PressKeyNow(vk, kModCtrl | kModAlt);
    KeyPressed();  // serves the key, tones and all
  }

  HeadlessConsole console_;
  RecordingOutput output_{console_.clock()};
  BrailleChordKeyboard keyboard_{output_};
};

TEST_F(BrailleTest, EveryCellTypesItsTableCharacterInMode1) {
  ASSERT_EQ(keyboard_.Mode(), 1);
  ASSERT_EQ(kExpectedCells.size(), 64u);
  for (int bits = 0; bits < 64; ++bits) {
    // The empty chord: a letter key that is no dot key, alone.
    const std::string typed = bits == 0 ? Chord({'A'}) : Chord(KeysOf(bits));
    EXPECT_EQ(typed, kExpectedCells.substr(bits, 1)) << "dots " << bits;
    EXPECT_EQ(BrailleCellChar(bits), static_cast<unsigned char>(kExpectedCells[bits]));
  }
  // The Part's own examples: dots 1-2-3-4-6 is ç, 1-2-3-4-5-6 is é.
  EXPECT_EQ(Cells({1 | 2 | 4 | 8 | 32, 63}), "\xE7\xE9");
}

TEST_F(BrailleTest, AChordIsTypedOnceWhenItsLastKeyGoesUp) {
  const struct {
    std::vector<int> down, up;
  } kOrders[] = {
      {{'F', 'D'}, {'F', 'D'}},
      {{'F', 'D'}, {'D', 'F'}},
      {{'D', 'F'}, {'F', 'D'}},
  };
  for (const auto& order : kOrders) {
    console_.KeyDownNow(order.down[0]);
    console_.KeyDownNow(order.down[1]);
    console_.KeyUpNow(order.up[0]);
    EXPECT_EQ(Drain(), "") << "one key is still down";
    console_.KeyUpNow(order.up[1]);
    EXPECT_EQ(Drain(), "b");
  }
  // A repeated key down adds nothing; a dot pressed while others are held joins the chord.
  console_.KeyDownNow('F');
  console_.KeyDownNow('F');
  console_.KeyDownNow('D');
  console_.KeyUpNow('D');
  console_.KeyDownNow('J');
  console_.KeyUpNow('F');
  console_.KeyUpNow('J');
  EXPECT_EQ(Drain(), "f");  // dots 1-2-4
}

TEST_F(BrailleTest, LettersAndTheSpaceBarBelongToTheKeyboardDigitsDoNot) {
  // a: a letter that is no dot key types the empty cell (a space); s: dot 3; the space bar
  // alone: a space; digits and punctuation come as the keyboard types them.
  console_.TypeTextNow("as 5,.");
  EXPECT_EQ(Drain(), " ' 5,.");
  // Ctrl with a letter is still a command key.
  console_.PressKeyNow('F', kModCtrl);
  EXPECT_EQ(Drain(), "\x06");
}

TEST_F(BrailleTest, TheSpaceBarWithDotsTypesControlCharacters) {
  const struct {
    int bits;
    std::string typed;
  } kCases[] = {
      {kSpace, " "},
      {kSpace | 1, "\x01"},                   // a: Ctrl+A
      {kSpace | 1 | 2 | 4 | 8 | 16, "\x11"},  // q (113) gives 17
      {kSpace | 1 | 2 | 4 | 8 | 32, "\x07"},  // ç (231) keeps its low five bits
      // à (224) has none: a lone 0 would start a function key and swallow the next key as
      // its code, so the chord types the cell's own character.
      {kSpace | 1 | 2 | 8 | 32, "\xE0"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Chord(KeysOf(c.bits)), c.typed) << c.bits;
  // The key typed after it is a key of its own.
  for (int vk : KeysOf(kSpace | 1 | 2 | 8 | 32)) console_.KeyDownNow(vk);
  for (int vk : KeysOf(kSpace | 1 | 2 | 8 | 32)) console_.KeyUpNow(vk);
  console_.TypeTextNow("5");
  EXPECT_EQ(Drain(), std::string("\xE0") + "5");
}

// Every combination of the seven keys, released in reverse order: one character each, as
// the table says.
TEST_F(BrailleTest, AllChordsOfTheSevenKeys) {
  for (int bits = 1; bits < 128; ++bits) {
    std::vector<int> keys = KeysOf(bits);
    std::vector<int> up(keys.rbegin(), keys.rend());
    unsigned char want = static_cast<unsigned char>(kExpectedCells[bits & 63]);
    if (bits == kSpace) want = ' ';
    if (bits > kSpace && (want & 0x1F) != 0) want &= 0x1F;  // à has no control character
    EXPECT_EQ(Chord(keys, up), std::string(1, static_cast<char>(want))) << "keys " << bits;
  }
}

TEST_F(BrailleTest, StrayKeyUpsAndKeysNeverReleased) {
  // A key up with no key down: a letter types the empty cell, other keys nothing.
  console_.KeyUpNow('F');
  console_.KeyUpNow('5');
  console_.KeyUpNow(kVkShift);
  EXPECT_EQ(Drain(), " ");
  // A key held forever keeps every later chord unfinished, without growing anything...
  console_.KeyDownNow('L');
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(Chord(KeysOf(i % 31 + 1)), "");
  // ...until the keyboard is switched off and on again.
  CtrlAlt(kVkF12);
  CtrlAlt(kVkF11);
  EXPECT_EQ(Chord({'F', 'D'}), "b");
}

TEST_F(BrailleTest, ABurstOfChordsNobodyReadsFillsTheQueueAndNoMore) {
  for (int i = 0; i < 10000; ++i) {
    console_.KeyDownNow('F');
    console_.KeyDownNow('D');
    console_.KeyUpNow('D');
    console_.KeyUpNow('F');
  }
  EXPECT_EQ(Drain(), std::string(64, 'b'));
  EXPECT_EQ(Chord({'K'}), "~");  // and the keyboard goes on
}

class BrailleSignsTest : public BrailleTest {
 protected:
  BrailleSignsTest() : BrailleTest(WithMode(2)) {}
};

TEST_F(BrailleSignsTest, NumberAndCapitalSigns) {
  constexpr int kCapital = 8 | 32;          // dots 4-6
  constexpr int kNumber = 4 | 8 | 16 | 32;  // dots 3-4-5-6
  constexpr int kA = 1, kB = 1 | 2, kJ = 2 | 8 | 16, kApostrophe = 4, kTilde = 16;
  const struct {
    const char* what;
    std::vector<int> chords;  // 0: the empty cell (a non-dot letter)
    std::string typed;
  } kCases[] = {
      {"capital", {kCapital, kB, kB}, "Bb"},
      {"double capital", {kCapital, kCapital, kA, kB}, "AB"},
      {"capitals end with a space chord", {kCapital, kCapital, kSpace, kA}, " a"},
      {"number, then the tilde ends it", {kNumber, kA, kB, kTilde, kA}, "12~a"},
      {"j is zero, the apostrophe a full stop", {kNumber, kJ, kApostrophe, 1 | 8}, "0.3"},
      {"a number ends with a space chord", {kNumber, kA, kSpace, kA}, "1 a"},
  };
  for (const auto& c : kCases) {
    std::string typed;
    for (int bits : c.chords) typed += Chord(KeysOf(bits));
    EXPECT_EQ(typed, c.typed) << c.what;
    Chord({kVkSpace});  // every case starts with no sign in force
  }
}

TEST_F(BrailleSignsTest, CapsLockEndsWithTheKeyUpOfANonLetterOrOfCtrl) {
  constexpr int kCapital = 8 | 32;
  for (int reset : {int{'5'}, int{kVkShift}, int{'K'}}) {
    Chord(KeysOf(kCapital));
    Chord(KeysOf(kCapital));
    EXPECT_EQ(Chord({'F'}), "A");
    if (reset == 'K') {
      console_.KeyDownNow(kVkControl, kModCtrl);
      console_.KeyUpNow('K', kModCtrl);  // any key up with Ctrl held
    } else {
      console_.KeyUpNow(reset);
    }
    EXPECT_EQ(Chord({'F'}), "a") << reset;
  }
}

TEST_F(BrailleTest, InMode1TheSignsAreCharacters) {
  EXPECT_EQ(Chord(KeysOf(4 | 8 | 16 | 32)), "#");
  EXPECT_EQ(Chord(KeysOf(8 | 32)), "{");
}

// Switching: the configured mode at window creation, Ctrl+Alt+F11 stepping and Ctrl+Alt+F12
// switching off, each confirmed by 200 ms tones.
TEST(BrailleModeTest, SwitchingSoundsItsTones) {
  HeadlessConsole console(WithMode(3));  // 3 is taken as 1
  RecordingOutput output(console.clock());
  BrailleChordKeyboard keyboard(output);
  InstallBrailleKeyboard(&keyboard);
  InitConsole();
  EXPECT_EQ(keyboard.Mode(), 1);
  EXPECT_TRUE(console.ReportingKeyReleases());
  EXPECT_EQ(output.tones, (std::vector<Tone>{{800, 0, 200}, {1600, 200, 400}}));

  const struct {
    int vk;
    int mode;
    std::vector<int> tones;
  } kSteps[] = {
      {kVkF11, 2, {800, 400}}, {kVkF11, 1, {800, 1600}}, {kVkF12, 0, {100}},
      {kVkF12, 0, {}},         {kVkF11, 1, {800, 1600}},
  };
  for (const auto& step : kSteps) {
    output.tones.clear();
    console.PressKeyNow(step.vk, kModCtrl | kModAlt);
    KeyPressed();
    EXPECT_EQ(keyboard.Mode(), step.mode);
    EXPECT_EQ(output.Frequencies(), step.tones) << "to mode " << step.mode;
    for (const Tone& t : output.tones) EXPECT_EQ(t.stop_ms - t.start_ms, 200);
  }
  EXPECT_FALSE(KeyPressed()) << "the switches type nothing";
  InstallBrailleKeyboard(nullptr);
}

// Ctrl+Alt+F11 pressed again while the tones of a switch still sound, and Ctrl+Alt+F12 while
// those of that second switch sound: each switch is taken after the tones before it, from
// the mode they confirmed.
TEST(BrailleModeTest, ASwitchDuringTheTonesIsTakenAfterThem) {
  HeadlessConsole console(WithMode(0));
  RecordingOutput output(console.clock());
  BrailleChordKeyboard keyboard(output);
  InstallBrailleKeyboard(&keyboard);
  InitConsole();
  const int64_t t = console.clock().NowMs();
  console.PressKeyNow(kVkF11, kModCtrl | kModAlt);
  console.PressKeyAt(t + 100, kVkF11, kModCtrl | kModAlt);
  console.PressKeyAt(t + 500, kVkF12, kModCtrl | kModAlt);
  EXPECT_FALSE(KeyPressed()) << "the switches type nothing";
  EXPECT_EQ(keyboard.Mode(), 0);
  EXPECT_EQ(output.tones, (std::vector<Tone>{{800, t, t + 200},
                                             {1600, t + 200, t + 400},
                                             {800, t + 400, t + 600},
                                             {400, t + 600, t + 800},
                                             {100, t + 800, t + 1000}}));
  InstallBrailleKeyboard(nullptr);
}

TEST(BrailleModeTest, ASurfaceWithoutKeyReleasesRefusesTheMode) {
  HeadlessConsole console(WithMode(2, /*key_releases=*/false));
  RecordingOutput output(console.clock());
  BrailleChordKeyboard keyboard(output);
  InstallBrailleKeyboard(&keyboard);
  InitConsole();
  EXPECT_EQ(keyboard.Mode(), 0);
  EXPECT_EQ(console.ScreenRow(1).substr(0, 28), "Teclado braille s\xF3 na janela");
  EXPECT_EQ(output.spoken, (std::vector<std::string>{"Teclado braille s\xF3 na janela"}));
  EXPECT_TRUE(output.tones.empty());

  console.PressKeyNow(kVkF11, kModCtrl | kModAlt);
  console.TypeTextNow("fd");  // letters type themselves: the mode stayed off
  std::string typed;
  while (KeyPressed()) typed += static_cast<char>(ReadKey());
  EXPECT_EQ(typed, "fd");
  EXPECT_EQ(output.spoken.size(), 2u);
  EXPECT_EQ(console.ScreenRow(2).substr(0, 28), "Teclado braille s\xF3 na janela");
  InstallBrailleKeyboard(nullptr);
}

}  // namespace
}  // namespace tessaron
