/*
 * Answers the one registry value the front end asks for, a database path, by looking in the file
 * system instead. The database name is cut from the key path and tried as <folder>/<name>/<name>
 * in each database folder, in order, first as written and then in small letters.
 */
#include "frontend/registry.h"

#include <strings.h>

#include "base/files.h"
#include "base/paths.h"
#include "frontend/letters.h"

namespace tessaron::frontend {
namespace {

constexpr std::string_view kDatabasesKey = "SOFTWARE\\TCTS\\Mbrola\\databases\\";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

}  // namespace

bool ReadRegistryString(RegistryRoot root, std::string_view path, std::string* out) {
  return ReadRegistryString(root, path, out, {DataRoot() + "/mbrola", "/usr/share/mbrola"});
}

bool ReadRegistryString(RegistryRoot root, std::string_view path, std::string* out,
                        const std::vector<std::string>& database_folders) {
  size_t slash = path.rfind('\\');
  if (slash == std::string_view::npos || root != RegistryRoot::kLocalMachine) return false;
  std::string_view key = path.substr(0, slash);
  std::string_view value_name = path.substr(slash + 1);
  // Only the default value of a key under the databases key is answered.
  // "SOFTWARE\TCTS\Mbrola\databases\br4\" gives an empty value name and the database "br4".
  if (!value_name.empty() || !StartsWithNoCase(key, kDatabasesKey)) return false;
  std::string database(key.substr(kDatabasesKey.size()));
  // Names holding a separator, and "." and "..", are refused, so the file tried always lies one
  // folder below a database folder.
  if (database.empty() || database.find('\\') != std::string::npos ||
      database.find('/') != std::string::npos || database == "." || database == "..") {
    return false;
  }
  // Windows keys ignore letter case; database folders are usually named in small letters.
  for (const std::string& name : {database, LowerText(database)}) {
    for (const std::string& folder : database_folders) {
      std::string file = folder + "/" + name + "/" + name;
      if (FileExists(file)) {
        *out = file;
        return true;
      }
    }
  }
  return false;
}

}  // namespace tessaron::frontend
