#include "app/languages.h"

#include <charconv>

#include "base/config.h"
#include "base/paths.h"
#include "base/profile.h"
#include "base/text.h"
#include "engines/dispatcher.h"
#include "speech/speech_control.h"

namespace tessaron {

const std::array<TLingua, 6> Languages = {{
    {"en", "Ingl\xeas", "TRINGLES"},
    {"pt", "Portugu\xeas", "TRPORTUG"},
    {"es", "Espanhol", "TRESPAN"},
    {"fr", "Franc\xeas", "TRFRANC"},
    {"it", "Italiano", "TRITALI"},
    {"de", "Alem\xe3o", "TRALEMAO"},
}};

namespace {

constexpr char kSection[] = "TESSARON";
// The settings are read as into a buffer of 10 bytes: 9 characters and the terminator.
constexpr size_t kSettingBuffer = 10;

// The settings live in the family copy only (the copy a bare file name reaches).
std::string ReadSetting(std::string_view code) {
  return ReadProfileString(FamilyConfigFile(), kSection, code, kSettingBuffer);
}

// The language whose English name a voice's mode name holds, tried in this order.
std::string_view LanguageOfModeName(std::string_view mode_name) {
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"English", "en"}, {"Portuguese", "pt"}, {"Spanish", "es"},
      {"French", "fr"},  {"Italian", "it"},    {"German", "de"},
  };
  for (const auto& [name, code] : kNames) {
    if (mode_name.find(name) != std::string_view::npos) return code;
  }
  return {};
}

}  // namespace

void LanguageVoice(std::string_view code, int* type, int* voice) {
  *type = 0;
  *voice = 1;
  const std::string setting = ReadSetting(code);
  const std::string_view value = Trim(setting);
  if (value.empty()) return;
  if (!ParseInt(value.substr(0, 1), type)) *type = kEngineDefault;
  if (!ParseInt(Trim(value.substr(std::min<size_t>(2, value.size()))), voice)) *voice = 1;
}

void EnsureLanguageVoice(std::string_view code, int n) {
  if (!ReadSetting(code).empty()) return;
  const std::string value = code == "pt" ? "0,1" : "4," + std::to_string(n);
  // Through the configuration writer, so a family copy made now starts from the start-up
  // directory's file and does not hide its settings.
  WriteConfigValue(kSection, code, value);
}

void PrepareLanguageVoices() {
  TParamSAPI saved;
  EngineParams(&saved);
  EngineOpen(1, 0, 0, kEngineDefault);
  const int count = EngineVoiceCount();
  for (int n = 1; n <= count; ++n) {
    TInfoSAPI info;
    EngineVoiceInfo(n, &info);
    const std::string_view code = LanguageOfModeName(info.modeName);
    if (!code.empty()) EnsureLanguageVoice(code, n);
  }
  EngineOpen(saved.voiceNumber, saved.speed, saved.pitch, saved.engineType);
}

void SelectLanguageVoice(std::string_view code) {
  int type = 0, voice = 1;
  LanguageVoice(code, &type, &voice);
  // The own synthesizer keeps the middle speed level under every engine.
  constexpr int kNativeSpeed = 3;
  switch (type) {
    case kEngineMbrola:
    case kEngineService:
      SelectEngine(kNativeSpeed, true, type, voice, 0, 0);
      break;
    case kEngineDefault:
      // The engine's own speed and pitch units.
      SelectEngine(kNativeSpeed, true, type, voice, 140, 80);
      break;
    default:
      break;
  }
}

}  // namespace tessaron
