// The Windows speech service itself, as Wine offers it: two voices of the test's own are
// registered in the prefix's registry for the time of each test. They have no engine behind
// them, so the service can list and describe them but never make them speak.
#include "engines/sapi_voice_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "engines/dispatcher.h"
#include "engines/sapi_adapter.h"
#include "speech/routing.h"
#include "speech/routing_testing.h"
#include "speech/speech_control.h"

namespace tessaron {
namespace {

constexpr wchar_t kTokens[] = L"SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\";

struct TestToken {
  const wchar_t* key;
  std::vector<std::pair<const wchar_t*, const wchar_t*>> attributes;
};

// An engine class no one registered.
constexpr wchar_t kNoEngine[] = L"{5E0C6B41-2F7A-4C1D-9B8E-3A6F0D2C7E19}";

const TestToken kTestVoices[] = {
    {L"TessaronTesteEn",
     {{L"Name", L"Test Voice"},
      {L"Language", L"409"},
      {L"Gender", L"Male"},
      {L"Vendor", L"Tessaron"}}},
    {L"TessaronTestePt",
     {{L"Name", L"Voz de teste Concei\u00E7\u00E3o"},
      {L"Language", L"416"},
      {L"Gender", L"Female"},
      {L"Vendor", L"Tessaron"}}},
};

bool SetString(HKEY key, const wchar_t* name, const wchar_t* value) {
  const DWORD bytes = static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t));
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), bytes) ==
         ERROR_SUCCESS;
}

bool RegisterVoice(const TestToken& token) {
  const std::wstring path = std::wstring(kTokens) + token.key;
  HKEY key = nullptr;
  HKEY attributes = nullptr;
  bool done = RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr) == ERROR_SUCCESS &&
              SetString(key, L"CLSID", kNoEngine) &&
              RegCreateKeyExW(key, L"Attributes", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &attributes, nullptr) == ERROR_SUCCESS;
  for (const auto& [name, value] : token.attributes)
    done = done && SetString(attributes, name, value);
  if (attributes != nullptr) RegCloseKey(attributes);
  if (key != nullptr) RegCloseKey(key);
  return done;
}

void UnregisterVoices() {
  for (const TestToken& token : kTestVoices) {
    const std::wstring path = std::wstring(kTokens) + token.key;
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, path.c_str());
  }
}

class SystemSapiVoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const TestToken& token : kTestVoices) ASSERT_TRUE(RegisterVoice(token));
  }
  void TearDown() override { UnregisterVoices(); }
};

TEST_F(SystemSapiVoiceTest, ListsTheRegisteredVoicesWithTheirAttributes) {
  auto voice = MakeSystemSapiVoice(SapiVoiceClass::kSapi5);
  std::vector<VoiceAttributes> ours;
  for (const VoiceAttributes& v : voice->Voices()) {
    if (v.contains("Vendor") && v.at("Vendor") == "Tessaron") ours.push_back(v);
  }
  ASSERT_EQ(ours.size(), 2u);
  if (ours[0].at("Language") != "409") std::swap(ours[0], ours[1]);
  EXPECT_EQ(ours[0], (VoiceAttributes{{"Name", "Test Voice"},
                                      {"Language", "409"},
                                      {"Gender", "Male"},
                                      {"Vendor", "Tessaron"}}));
  // UTF-16 in the registry, cp1252 for the program.
  EXPECT_EQ(ours[1], (VoiceAttributes{{"Name", "Voz de teste Concei\xE7\xE3o"},
                                      {"Language", "416"},
                                      {"Gender", "Female"},
                                      {"Vendor", "Tessaron"}}));
}

// Type 4 finds the registered Portuguese voice for the language table, whatever the order
// the service lists the voices in.
TEST_F(SystemSapiVoiceTest, TheLanguageVoicesPutEachLanguagesVoiceFirst) {
  auto engine = MakeSapiAdapter({.voice = MakeSystemSapiVoice(SapiVoiceClass::kSapi5),
                                 .engine_type = 4,
                                 .refused = {},
                                 .say_natively = {}});
  const struct {
    int n;
    const char* speaker;
    const char* mode_name;
    int language_id, gender;
  } kCases[] = {{1, "Voz de teste Concei\xE7\xE3o", "Portuguese", 1046, 1},
                {2, "Test Voice", "English", 1033, 2}};
  for (const auto& c : kCases) {
    TInfoSAPI info;
    engine->VoiceInfo(c.n, &info);
    EXPECT_EQ(info.speaker, c.speaker);
    EXPECT_EQ(info.modeName, c.mode_name);
    EXPECT_EQ(info.languageId, c.language_id);
    EXPECT_EQ(info.gender, c.gender);
    EXPECT_EQ(info.manufacturer, "Tessaron");
  }
}

// The program configured for the registered Portuguese voice, which the service cannot make
// speak: a number is still heard, from the program's own voice.
class SystemSapiSpeakingTest : public SpeakingTest {
 protected:
  SystemSapiSpeakingTest()
      : SpeakingTest("SAPI=Sim\r\n", "", "[SERVFALA]\r\nTIPOSAPI=4\r\nVOZ=1\r\n") {}
  void SetUp() override {
    for (const TestToken& token : kTestVoices) ASSERT_TRUE(RegisterVoice(token));
    InstallEngineAdapter(EngineFamily::kEspeak,
                         MakeSapiAdapter({.voice = MakeSystemSapiVoice(SapiVoiceClass::kSapi5),
                                          .engine_type = 4,
                                          .refused = PlayBuzz,
                                          .say_natively = SpeakNatively}));
    SpeakingTest::SetUp();
  }
  void TearDown() override { UnregisterVoices(); }
};

TEST_F(SystemSapiSpeakingTest, AVoiceThatCannotSpeakLeavesTheProgramsVoice) {
  RecordAll();
  SpeakText("7");
  WaitPendingSpeech();
  const Names heard = Heard();
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back(), "_sete");
}

}  // namespace
}  // namespace tessaron
