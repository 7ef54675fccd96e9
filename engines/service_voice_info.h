// How a speech-service voice's attributes fill a voice record: the texts "Name",
// "Language", "Vendor" and "Gender" the service reports, each possibly missing.
#ifndef TESSARON_ENGINES_SERVICE_VOICE_INFO_H_
#define TESSARON_ENGINES_SERVICE_VOICE_INFO_H_

#include <map>
#include <string>

#include "engines/engine_adapter.h"

namespace tessaron {

// Attribute name -> value (cp1252); a name that is absent could not be read.
using VoiceAttributes = std::map<std::string, std::string>;

// The speaker shown when a voice's name cannot be read.
inline constexpr char kInvalidVoice[] = "-- sintetizador inv\xE1lido --";

// Fills `info` for voice n: defaults first, then what the attributes say. Without a name
// only the defaults stand. "Language" is a hexadecimal Windows language identifier,
// optionally followed by ";" and a dialect ("416", "409;9"); a part that is not a number
// leaves the identifier and dialect at their defaults. A "Gender" starting with "M" is male
// (2), any other gender female (1); no gender leaves 0.
void FillServiceVoiceInfo(int n, const VoiceAttributes& attributes, TInfoSAPI* info);

// The "Language" attribute for a language tag such as "pt-BR": its Windows identifier in
// hexadecimal ("416"), or empty when the language is not known.
std::string LanguageAttribute(const std::string& tag);

}  // namespace tessaron

#endif  // TESSARON_ENGINES_SERVICE_VOICE_INFO_H_
