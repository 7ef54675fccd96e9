// The speaking program the translator's own tests run in: the widgets' test program (the
// headless console, the capture device, and a scripted external engine that receives every
// text spoken, so what was said reads as "say TEXT"), a fake translation service on
// 127.0.0.1 named in the configuration, messages bound to speech, and an empty
// translation state.
#ifndef TESSARON_APP_APP_TESTING_H_
#define TESSARON_APP_APP_TESTING_H_

#include <memory>
#include <string>

#include "app/message_voice.h"
#include "app/threaded_translator.h"
#include "app/translation_state.h"
#include "console_ui/widget_testing.h"
#include "engines/scripted_adapter.h"
#include "net/socket.h"

namespace tessaron {

class AppTest : public WidgetTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Only the texts said ("say ..." entries of Heard(), without the prefix).
  Names Said() const;
  // The family KORVAL.INI's value of TESSARON/key ("" when absent).
  std::string Setting(const std::string& key) const;
  // A file below the test's directory.
  std::string PathOf(const std::string& name) const { return config_.root() + "/" + name; }
  static std::string ReadFile(const std::string& path);

  ThreadedTranslator translator_;
  // The espeak-ng family's engine (type 4), whose voices the language voices come from.
  std::shared_ptr<ScriptedEngine> voices_ = std::make_shared<ScriptedEngine>();
  std::unique_ptr<SpeechMessages> messages_;  // between SetUp and TearDown
  TranslationRecord translation_;             // empty for every test
  SocketLayer sockets_;
};

}  // namespace tessaron

#endif  // TESSARON_APP_APP_TESTING_H_
