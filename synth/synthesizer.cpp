/*
 * Holds the NativeSynthesizer and the free functions that reach the current one: each looks up the
 * current instance, which is required, and forwards to it. Open reads both directory settings from
 * the configuration at call time and passes them with the stored database name to SynthData::Open.
 */
#include "synth/synthesizer.h"

#include <algorithm>
#include <optional>

#include "base/files.h"
#include "base/paths.h"
#include "base/profile_cache.h"

namespace tessaron {
namespace {

// The configuration keeps directories in an 80-byte buffer.
constexpr size_t kDirectoryBuffer = 80;

// One rule for both directories: only a missing key takes the installed default.
std::string DirectorySetting(std::string_view key, const char* default_under_root) {
  // A present key, even with an empty value, is returned as read, up to 79 characters; only an
  // absent key takes DataRoot plus the default path.
  if (std::optional<std::string> dir =
          CachedProfileValue(FamilyConfigFile(), "TRADUTOR", key, kDirectoryBuffer)) {
    return *dir;
  }
  return DataRoot() + default_under_root;
}

}  // namespace

NativeSynthesizer::NativeSynthesizer() : current_(this) {}

NativeSynthesizer::~NativeSynthesizer() { data_.Close(); }

void NativeSynthesizer::SetDatabaseName(std::string_view base_name) {
  // Keeps only the first 8 characters: DIFONES-TOO-LONG becomes DIFONES-.
  database_name_ = std::string(base_name.substr(0, std::min<size_t>(base_name.size(), 8)));
}

int NativeSynthesizer::Open() {
  return data_.Open(ConfiguredLettersDirectory(), ConfiguredDiphoneDirectory(), database_name_);
}

NativeSynthesizer& CurrentSynthesizer() {
  return Current<NativeSynthesizer>::Required("native synthesizer");
}

SynthData& Synthesizer() { return CurrentSynthesizer().data(); }

void SetDatabaseName(std::string_view base_name) {
  CurrentSynthesizer().SetDatabaseName(base_name);
}

const std::string& DatabaseName() { return CurrentSynthesizer().database_name(); }

std::string ConfiguredLettersDirectory() { return DirectorySetting("DIRLETRAS", "/som/letras"); }

std::string ConfiguredDiphoneDirectory() { return DirectorySetting("DIRDIFONES", "/som/difones"); }

int OpenSynthesizer() { return CurrentSynthesizer().Open(); }

void CloseSynthesizer() { CurrentSynthesizer().Close(); }

}  // namespace tessaron
