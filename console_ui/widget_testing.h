// The speaking program the widget tests run in: the headless console for keys and the
// screen, the capture audio device for what is played, and optionally a scripted external
// engine so that the texts handed to SpeakText can be read back. Every printable ASCII
// letter and the widgets' command recordings are recorded, so what the user hears reads as:
//
//   console_.PressKey(kVkRight);
//   RunTheWidget();
//   EXPECT_EQ(Heard(), Names({L('a'), "click", "say abc", "buzz"}));
//
// Kept in one file so that a change of the speech or console test set-up touches only this.
#ifndef TESSARON_CONSOLE_UI_WIDGET_TESTING_H_
#define TESSARON_CONSOLE_UI_WIDGET_TESTING_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console_ui/widget_state.h"
#include "engines/scripted_adapter.h"
#include "speech/routing_testing.h"

namespace tessaron {

// One step of a key script: a key with its modifiers, or text typed.
struct K {
  int vk = kVkNone;
  uint8_t mods = 0;
  const char* text = nullptr;
};
inline K Key(int vk, uint8_t mods = 0) { return K{vk, mods, nullptr}; }
inline K Text(const char* cp1252) { return K{kVkNone, 0, cp1252}; }
using Keys = std::vector<K>;

// Both planes of the screen at one moment.
struct ScreenShot {
  std::string chars, attrs;  // 25 rows of 80 cells, row-major
  std::string Row(int row) const { return chars.substr((row - 1) * 80, 80); }
  unsigned char Attr(int column, int row) const {
    return static_cast<unsigned char>(attrs[(row - 1) * 80 + column - 1]);
  }
  bool operator==(const ScreenShot&) const = default;
};

// text cut or filled with blanks to `width`.
inline std::string Padded(std::string text, size_t width = 80) {
  text.resize(width, ' ');
  return text;
}

class WidgetTest : public SpeakingTest {
 protected:
  // With `external_speech` an external engine is open and receives every SpeakText.
  explicit WidgetTest(bool external_speech = true);
  void SetUp() override;

  // What was heard since the last Forget(), in order: recordings by name ("_97" for the
  // letter a, "_DEL"), "click", "buzz", "synth", and "say TEXT" for a text given to the
  // external engine.
  Names Heard() const;
  void Forget();

  // The name of a letter's recording.
  static std::string L(unsigned char c) { return "_" + std::to_string(c); }
  // The recordings of each character of `text`, in order.
  static Names Letters(std::string_view text);

  static ScreenShot Shoot();
  // Takes *shot the next time the program waits with nothing else to do (after the keys
  // pending at once are handled, before the next scripted key arrives).
  void ShootWhenWaiting(ScreenShot* shot);

  // Writes text at (column, row) in the attribute, leaving the cursor after it.
  static void WriteAt(int column, int row, std::string_view text, uint8_t attr = 0x07);

  void Press(int vk, uint8_t mods = 0) { console_.PressKey(vk, mods); }
  void Type(std::string_view cp1252) { console_.TypeText(cp1252); }
  // Scripted: each key arrives when the program waits and nothing else can happen.
  void Send(const Keys& keys);
  // Pending at once, before the program waits.
  void SendNow(const Keys& keys);

  std::shared_ptr<ScriptedEngine> engine_;
  WidgetState widgets_;  // a fresh menu, search text and echo for every test

 private:
  bool external_;
  size_t engine_from_ = 0;
};

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_UI_WIDGET_TESTING_H_
