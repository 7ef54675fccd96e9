// Where the family's shared files live on this system.
#ifndef TESSARON_BASE_PATHS_H_
#define TESSARON_BASE_PATHS_H_

#include <string>

namespace tessaron {

// The family configuration directory, with a trailing "/": $XDG_CONFIG_HOME/korval/ when
// that variable holds an absolute path, else $HOME/.config/korval/. Looked up on every call.
std::string FamilyConfigDirectory();

// FamilyConfigDirectory() + "KORVAL.INI": the copy read "by bare name".
std::string FamilyConfigFile();

// Root of the installation data (recordings, diphones, rules), without a trailing "/".
// Fixed at build time; the environment variable TESSARON_DATA_ROOT overrides it so the
// end-to-end tests can point an installed binary at a fixture.
std::string DataRoot();

// The process's current directory, without a trailing "/"; "." when it cannot be read.
std::string CurrentDirectory();

}  // namespace tessaron

#endif  // TESSARON_BASE_PATHS_H_
