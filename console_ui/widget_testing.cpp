/*
 * Sets up the widget test fixture on top of SpeakingTest. The constructor picks extra
 * configuration text depending on whether an external engine is wanted. SetUp can install a
 * scripted engine adapter, runs the base set-up, records the letters and command sounds, starts
 * the console and clears what was heard. Heard merges the sounds the base class captured with the
 * texts the scripted engine received since the last Forget, in time order. Send and SendNow turn a
 * key script into console keys, either queued or pending at once, and Shoot reads both screen
 * planes.
 */
#include "console_ui/widget_testing.h"

#include <utility>
#include <vector>

#include "console/console.h"
#include "engines/dispatcher.h"

namespace tessaron {

WidgetTest::WidgetTest(bool external_speech)
    : SpeakingTest(external_speech ? "SAPI=Sim\r\n" : "",
                   "DIFONES1=VOZ\r\nDIFONES2=VOZ\r\nDIFONES4=VOZ\r\nDIFONES5=VOZ\r\n",
                   external_speech ? "[SERVFALA]\r\nTIPOSAPI=5\r\n" : ""),
      external_(external_speech) {}

void WidgetTest::SetUp() {
  if (external_) {
    // Only with external speech: the scripted engine logs each call with its time, and Heard reads
    // that log back.
    engine_ = std::make_shared<ScriptedEngine>();
    InstallEngineAdapter(EngineFamily::kService, MakeScriptedAdapter(engine_));
  }
  SpeakingTest::SetUp();
  // Covers codes 32 to 126, so every printable ASCII character has a recording named by L, for
  // example 'a' as "_97".
  for (int c = 32; c < 127; ++c) Record(L(static_cast<unsigned char>(c)), 100);
  for (const char* name :
       {"_DEL", "_FALACI", "_FALDLG", "_VELOC", "_APFCPO", "_APICPO", "_CPOAPA", "_FON97"}) {
    Record(name, 100);
  }
  InitConsole();
  // Comes after InitConsole, so sounds and engine calls made during start-up never show up in
  // Heard.
  Forget();
}

void WidgetTest::Forget() {
  ForgetHeard();
  // Marks the first engine call Heard will read; it stays 0 when there is no scripted engine.
  engine_from_ = engine_ ? engine_->calls.size() : 0;
}

Names WidgetTest::Heard() const {
  Names sounds = SpeakingTest::Heard();
  std::vector<std::pair<int64_t, std::string>> said;
  if (engine_) {
    for (size_t i = engine_from_; i < engine_->calls.size(); ++i) {
      const std::string& call = engine_->calls[i];
      // A prefix test: only calls that start with "speak " count, and the text after those 6
      // characters becomes "say TEXT".
      if (call.rfind("speak ", 0) == 0)
        said.emplace_back(engine_->call_ms[i], "say " + call.substr(6));
    }
  }
  // A text handed to the engine returns at once, so a sound queued at the same moment came
  // after it.
  Names out;
  // Merges two time-ordered lists: with sounds at 100 and 200 and a text at 100, the result is
  // say, sound, sound.
  size_t s = 0;
  for (size_t n = 0; n < sounds.size(); ++n) {
    const int64_t at = HeardAt(n);
    while (s < said.size() && said[s].first <= at) out.push_back(said[s++].second);
    out.push_back(sounds[n]);
  }
  while (s < said.size()) out.push_back(said[s++].second);
  return out;
}

void WidgetTest::Send(const Keys& keys) {
  for (const K& k : keys) {
    if (k.text) {
      console_.TypeText(k.text);
    } else {
      console_.PressKey(k.vk, k.mods);
    }
  }
}

void WidgetTest::SendNow(const Keys& keys) {
  for (const K& k : keys) {
    if (k.text) {
      console_.TypeTextNow(k.text);
    } else {
      console_.PressKeyNow(k.vk, k.mods);
    }
  }
}

Names WidgetTest::Letters(std::string_view text) {
  Names out;
  for (unsigned char c : text) out.push_back(L(c));
  return out;
}

ScreenShot WidgetTest::Shoot() {
  ScreenShot shot;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      // Row-major and 1-based, matching ScreenShot's (row - 1) * 80 + column - 1 indexing.
      shot.chars.push_back(static_cast<char>(ReadScreenChar(column, row)));
      shot.attrs.push_back(static_cast<char>(ReadScreenAttr(column, row)));
    }
  }
  return shot;
}

void WidgetTest::ShootWhenWaiting(ScreenShot* shot) {
  // The lambda keeps the pointer, so the caller's ScreenShot must still exist when the alarm
  // fires.
  console_.clock().AddAlarm(Now() + 3'600'000, [shot] { *shot = Shoot(); });
}

void WidgetTest::WriteAt(int column, int row, std::string_view text, uint8_t attr) {
  // The caller's attribute is restored afterwards, so later writes keep their own colour.
  const uint8_t saved = GetTextAttr();
  SetTextAttr(attr);
  GotoXY(column, row);
  WriteBuf(text.data(), static_cast<uint16_t>(text.size()));
  SetTextAttr(saved);
}

}  // namespace tessaron
