// The voice of each language: the settings read back, the defaults written at start-up from
// the espeak-ng voices (a scripted engine here), and the switch to a language's voice.
#include "app/languages.h"

#include <gtest/gtest.h>

#include "app/app_testing.h"
#include "base/config.h"
#include "engines/dispatcher.h"
#include "speech/speech_control.h"
#include "speech/speech_state.h"

namespace tessaron {
namespace {

class LanguagesTest : public AppTest {};

// The engine's open calls ("open V S P") in order.
std::vector<std::string> Opens(const ScriptedEngine& engine) {
  std::vector<std::string> opens;
  for (const std::string& call : engine.calls) {
    if (call.rfind("open", 0) == 0) opens.push_back(call);
  }
  return opens;
}

TEST_F(LanguagesTest, TheTableInMenuOrder) {
  std::string codes, keys;
  for (const TLingua& l : Languages) {
    codes += std::string(l.Code) + " ";
    keys += std::string(l.MessageKey) + " ";
  }
  EXPECT_EQ(codes, "en pt es fr it de ");
  EXPECT_EQ(keys, "TRINGLES TRPORTUG TRESPAN TRFRANC TRITALI TRALEMAO ");
  EXPECT_EQ(Languages[0].Name, "Ingl\xeas");
  EXPECT_EQ(Languages[5].Name, "Alem\xe3o");
}

TEST_F(LanguagesTest, SettingsAreReadAsTypeDigitSeparatorAndVoice) {
  static const struct {
    const char* setting;  // nullptr: no key at all
    int type, voice;
  } kCases[] = {
      {nullptr, 0, 1},   {"", 0, 1},
      {"4,2", 4, 2},     {"5,1", 5, 1},
      {"x,3", 4, 3},   // a type that is not a digit is the default engine
      {"-,3", 4, 3},   // a sign alone is no number either
      {"4", 4, 1},     // no voice: the first
      {"54,1", 5, 1},  // the 4 is taken as the separator and ",1" is not a number
      {"4,x", 4, 1},     {"  3 , 7  ", 3, 1},  // trimmed; after "3 " comes ", 7", not a number
      {"4, 12 ", 4, 12}, {"4,123456789", 4, 1234567},  // only 9 characters count
  };
  for (const auto& c : kCases) {
    if (c.setting) {
      ASSERT_TRUE(WriteConfigValue("TESSARON", "fr", c.setting));
    }
    int type = -1, voice = -1;
    LanguageVoice("fr", &type, &voice);
    EXPECT_EQ(type, c.type) << (c.setting ? c.setting : "(none)");
    EXPECT_EQ(voice, c.voice) << (c.setting ? c.setting : "(none)");
  }
}

TEST_F(LanguagesTest, StartUpGivesEachNamedLanguageItsFirstVoice) {
  static const struct {
    const char* name;
    std::vector<const char*> modes;
    const char* pt_before;                                      // a value set by hand, or nullptr
    std::vector<std::pair<const char*, const char*>> expected;  // code, setting ("" none)
  } kCases[] = {
      {"first voice of each language wins",
       {"German", "English (America)", "Portuguese (Brazil)", "Klingon", "English (Britain)"},
       nullptr,
       {{"en", "4,2"}, {"pt", "0,1"}, {"de", "4,1"}, {"es", ""}, {"fr", ""}, {"it", ""}}},
      {"a hand-set value is kept",
       {"Portuguese (Portugal)", "French"},
       "5,1",
       {{"pt", "5,1"}, {"fr", "4,2"}}},
      {"English before Portuguese in one name",
       {"Portuguese and English"},
       nullptr,
       {{"en", "4,1"}, {"pt", ""}}},
      {"names are matched by case", {"english", "ITALIAN"}, nullptr, {{"en", ""}, {"it", ""}}},
      {"no voices at all", {}, nullptr, {{"en", ""}, {"pt", ""}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    for (const TLingua& l : Languages) ASSERT_TRUE(WriteConfigValue("TESSARON", l.Code, ""));
    if (c.pt_before) {
      ASSERT_TRUE(WriteConfigValue("TESSARON", "pt", c.pt_before));
    }
    voices_->voices.clear();
    for (const char* mode : c.modes) {
      TInfoSAPI info;
      info.modeName = mode;
      voices_->voices.push_back(info);
    }
    // The engine in use (the speech service's, type 5) is opened again as it was.
    engine_->params.voiceNumber = 2;
    engine_->params.speed = 7;
    engine_->params.pitch = 3;
    engine_->calls.clear();
    voices_->calls.clear();
    PrepareLanguageVoices();
    for (const auto& [code, setting] : c.expected) EXPECT_EQ(Setting(code), setting) << code;
    EXPECT_EQ(Opens(*voices_), std::vector<std::string>{"open 1 0 0"});
    EXPECT_EQ(Opens(*engine_), std::vector<std::string>{"open 2 7 3"});
    EXPECT_EQ(CurrentEngineType(), kEngineService);
  }
}

TEST_F(LanguagesTest, SelectingALanguageVoiceOpensItsEngine) {
  static const struct {
    const char* setting;
    const char* espeak_open;   // the open the espeak-ng engine gets, or "" for none
    const char* service_open;  // the same for the speech service's engine
  } kCases[] = {
      {"4,2", "open 2 140 80", ""},
      {"x,3", "open 3 140 80", ""},
      {"5,3", "", "open 3 0 0"},
      {"0,1", "", ""},  // the family's own synthesizer: nothing changes
      {"", "", ""},
      {"7,1", "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.setting);
    ASSERT_TRUE(WriteConfigValue("TESSARON", "it", c.setting));
    // Each case starts from the standard speech, the speech service's engine.
    EndSpeech();
    ASSERT_EQ(InitSpeech(3, sounds_), 0);
    voices_->calls.clear();
    engine_->calls.clear();
    SelectLanguageVoice("it");
    auto opened = [](const ScriptedEngine& e) {
      const std::vector<std::string> opens = Opens(e);
      return opens.empty() ? std::string() : opens.front();
    };
    EXPECT_EQ(opened(*voices_), c.espeak_open);
    EXPECT_EQ(opened(*engine_), c.service_open);
    if (*c.espeak_open || *c.service_open) {
      EXPECT_TRUE(Speech().engine_active());
      EXPECT_EQ(engine_->Count("close"), 1);  // the engine in use was closed first
    }
  }
}

}  // namespace
}  // namespace tessaron
