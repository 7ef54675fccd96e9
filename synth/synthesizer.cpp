#include "synth/synthesizer.h"

#include <algorithm>

#include "base/paths.h"
#include "base/profile.h"

namespace tessaron {
namespace {

// The configuration keeps directories in an 80-byte buffer.
constexpr size_t kDirectoryBuffer = 80;

std::string& BaseName() {
  static std::string name;
  return name;
}

std::string DirectorySetting(std::string_view key, const char* default_under_root) {
  std::string dir = ReadProfileString(FamilyConfigFile(), "TRADUTOR", key, kDirectoryBuffer);
  // An empty value would name no directory at all; the installed one is meant.
  if (dir.empty()) dir = DataRoot() + default_under_root;
  return dir;
}

}  // namespace

SynthData& Synthesizer() {
  static SynthData data;
  return data;
}

void SetDatabaseName(std::string_view base_name) {
  BaseName() = std::string(base_name.substr(0, std::min<size_t>(base_name.size(), 8)));
}

const std::string& DatabaseName() { return BaseName(); }

std::string ConfiguredLettersDirectory() { return DirectorySetting("DIRLETRAS", "/som/letras"); }

std::string ConfiguredDiphoneDirectory() { return DirectorySetting("DIRDIFONES", "/som/difones"); }

int OpenSynthesizer() {
  return Synthesizer().Open(ConfiguredLettersDirectory(), ConfiguredDiphoneDirectory(), BaseName());
}

void CloseSynthesizer() { Synthesizer().Close(); }

}  // namespace tessaron
