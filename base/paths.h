// Where the family's shared files live on this system.
#ifndef TESSARON_BASE_PATHS_H_
#define TESSARON_BASE_PATHS_H_

#include <string>

namespace tessaron {

// The family configuration directory, with a trailing "/": $XDG_CONFIG_HOME/korval/ when
// that variable holds an absolute path, else $HOME/.config/korval/ (on Windows
// %APPDATA%/korval/). Looked up on every call.
std::string FamilyConfigDirectory();

// FamilyConfigDirectory() + "KORVAL.INI": the copy read "by bare name".
std::string FamilyConfigFile();

// Root of the installation data (recordings, diphones, rules), without a trailing "/".
// The environment variable TESSARON_DATA_ROOT, when set, names it (the end-to-end tests
// point a binary at a fixture that way). Otherwise an installed program finds its data
// beside itself, in ../share/zenari from the directory of its executable, so an installed
// tree works wherever it is moved; a program run from its build tree uses the data root
// the build recorded.
std::string DataRoot();

// The data root of an installation whose executables are in `bin_dir` (PREFIX/bin):
// PREFIX/share/zenari when that directory exists, else "". On Windows the data lives
// beside the programs: bin_dir/zenari.
std::string InstalledDataRoot(const std::string& bin_dir);

// The running executable's full path (from /proc/self/exe; the module file name on
// Windows); "" when it cannot be read.
std::string ExecutablePath();

// The directory of the running executable, without a trailing "/"; "" when it cannot be
// read.
std::string ExecutableDirectory();

// The process's current directory, without a trailing "/"; "." when it cannot be read.
std::string CurrentDirectory();

}  // namespace tessaron

#endif  // TESSARON_BASE_PATHS_H_
