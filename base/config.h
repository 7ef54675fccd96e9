// Access to the family's shared configuration file, KORVAL.INI.
//
// Two copies may exist: the family copy in FamilyConfigDirectory() and one in the start-up
// directory. The family copy is read whenever it exists; the start-up copy is the fallback.
#ifndef TESSARON_BASE_CONFIG_H_
#define TESSARON_BASE_CONFIG_H_

#include <string>
#include <string_view>

namespace tessaron {

// Records the process's current directory as the start-up directory. Called once when
// speech starts; until then the current directory of the moment is used. The directory is
// kept by the current StartupDirectoryRecord (base/startup_directory.h).
void RecordStartupDirectory();
// Sets the start-up directory explicitly (tests, and callers that know better).
void SetStartupDirectory(std::string dir);
// The start-up directory, without a trailing "/".
std::string StartupDirectory();

// The copy of KORVAL.INI that ConfigValue reads: the family copy when it exists, else the
// one in the start-up directory when it exists, else the default file (below) when one is
// set, else the start-up directory's (which does not exist).
std::string ConfigFilePath();

// The file read when neither copy exists: the installation's settings, for a run whose home
// could not take a family copy. Empty (the start) for none.
void SetDefaultConfigFile(std::string path);

// One setting. An empty section means "KORVAL". The value (cut to 254 characters) has the
// family's "@" shorthand expanded: a leading "@", or the "@" of each "@/", stands for the
// family program directory (KORVAL/PGMKORVAL, or the start-up directory when that is empty
// or itself begins with "@"). Missing file, section or key give "".
std::string ConfigValue(std::string_view section, std::string_view key);

// Writes one setting into the family copy. When the family copy does not exist yet and the
// start-up directory holds a KORVAL.INI, the family copy starts as a copy of that file, so
// the settings it held are not hidden by the new file. False when the write failed; the old
// file is then intact.
bool WriteConfigValue(std::string_view section, std::string_view key, std::string_view value);

}  // namespace tessaron

#endif  // TESSARON_BASE_CONFIG_H_
