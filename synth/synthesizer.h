// The program's native synthesizer data: opened when speech starts, closed when it ends.
#ifndef TESSARON_SYNTH_SYNTHESIZER_H_
#define TESSARON_SYNTH_SYNTHESIZER_H_

#include <string>
#include <string_view>

#include "synth/synth_data.h"

namespace tessaron {

// The program's instance, alive for the whole run; speech control opens and closes it.
SynthData& Synthesizer();

// Sets the database base name (at most 8 characters are kept), as speech control reads it
// for the chosen speed. An empty name finds files ".IND" and ".DIF", which normally fail.
void SetDatabaseName(std::string_view base_name);
const std::string& DatabaseName();

// The letters and diphone directories from section TRADUTOR of the family configuration
// file (keys DIRLETRAS and DIRDIFONES, read by bare name, 79 characters at most, no "@"
// expansion); a missing or empty key gives <DataRoot>/som/letras and <DataRoot>/som/difones.
std::string ConfiguredLettersDirectory();
std::string ConfiguredDiphoneDirectory();

// Opens the program's instance from the configured directories and the database name.
// 0 when everything is open, 1 when a directory or a database file is missing, 2 when the
// rules or the exceptions file is missing.
int OpenSynthesizer();

// Releases what OpenSynthesizer opened; safe after a failed open.
void CloseSynthesizer();

}  // namespace tessaron

#endif  // TESSARON_SYNTH_SYNTHESIZER_H_
