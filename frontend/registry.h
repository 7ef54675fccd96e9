// The registry of MBROLA databases, as the front end and the engine settings ask it.
// There is no registry here: the one key asked about, the default value of
// "SOFTWARE\TCTS\Mbrola\databases\<db>", is answered by looking for the database file
// <data root>/mbrola/<db>/<db>, then /usr/share/mbrola/<db>/<db>.
#ifndef TESSARON_FRONTEND_REGISTRY_H_
#define TESSARON_FRONTEND_REGISTRY_H_

#include <string>
#include <string_view>
#include <vector>

namespace tessaron::frontend {

enum class RegistryRoot { kLocalMachine, kCurrentUser };

// path: key path, "\", value name (empty: the key's default value). True and *out set to
// the value when found; *out untouched otherwise.
bool ReadRegistryString(RegistryRoot root, std::string_view path, std::string* out);

// The same lookup over the given database folders, in order.
bool ReadRegistryString(RegistryRoot root, std::string_view path, std::string* out,
                        const std::vector<std::string>& database_folders);

}  // namespace tessaron::frontend

#endif  // TESSARON_FRONTEND_REGISTRY_H_
