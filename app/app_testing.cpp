#include "app/app_testing.h"

#include <fstream>
#include <sstream>

#include "app/message_voice.h"
#include "app/messages.h"
#include "app/translation_state.h"
#include "base/config.h"
#include "base/paths.h"
#include "base/profile.h"
#include "console_ui/line_editor.h"
#include "engines/dispatcher.h"

namespace tessaron {

void AppTest::SetUp() {
  InstallEngineAdapter(EngineFamily::kEspeak, MakeScriptedAdapter(voices_));
  // Readiness waits of up to 100 ms of real time: the service's thread has answered by then,
  // so no fake time passes and no scripted key arrives while a request is under way.
  ASSERT_TRUE(WriteConfigValue("KORVAL", "TIMEOUT_REDE", "100000"));
  ASSERT_TRUE(WriteConfigValue("TESSARON", "SERVIDOR", translator_.address()));
  WidgetTest::SetUp();
  messages_ = std::make_unique<SpeechMessages>();
}

void AppTest::TearDown() { messages_.reset(); }

Names AppTest::Said() const {
  Names said;
  for (const std::string& heard : Heard()) {
    if (heard.rfind("say ", 0) == 0) said.push_back(heard.substr(4));
  }
  return said;
}

std::string AppTest::Setting(const std::string& key) const {
  return ReadProfileString(FamilyConfigFile(), "TESSARON", key);
}

std::string AppTest::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace tessaron
