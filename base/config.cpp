/*
 * Reads and writes single settings of KORVAL.INI. ConfigValue picks a file through ConfigFilePath:
 * the family copy, then the start-up copy, then the default file. It reads the key through
 * ReadProfileString and then expands the "@" shorthand against ProgramDirectory. The start-up
 * directory is kept by the current StartupDirectoryRecord, so every call that reaches it needs
 * such a record to exist. The default file name is one static string shared by the whole process
 * until it is set again. WriteConfigValue seeds a missing family copy from the start-up copy
 * before it writes the setting.
 */
#include "base/config.h"

#include <optional>

#include "base/files.h"
#include "base/paths.h"
#include "base/profile.h"
#include "base/startup_directory.h"

namespace tessaron {
namespace {

// The read buffer size; values come out at most 254 characters long, as the 400-character case in
// the tests shows.
constexpr size_t kValueBuffer = 255;

std::optional<std::string>& StartupDir() {
  // Required aborts the process when no StartupDirectoryRecord is current.
  return Current<StartupDirectoryRecord>::Required("start-up directory").recorded();
}

std::string& DefaultConfigFile() {
  static std::string path;
  return path;
}

std::string StartupConfigFile() { return StartupDirectory() + "/KORVAL.INI"; }

// The family program directory used for "@".
std::string ProgramDirectory(const std::string& path) {
  std::string dir = ReadProfileString(path, "KORVAL", "PGMKORVAL", kValueBuffer);
  // This check means the program directory is never expanded itself. For example,
  // PGMKORVAL=@/elsewhere gives the start-up directory.
  if (dir.empty() || dir.front() == '@') dir = StartupDirectory();
  return dir;
}

}  // namespace

void RecordStartupDirectory() { StartupDir() = CurrentDirectory(); }

void SetStartupDirectory(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  StartupDir() = std::move(dir);
}

std::string StartupDirectory() {
  // Until a directory is recorded or set, each call asks the process again, so a change of
  // directory moves the result.
  return StartupDir().has_value() ? *StartupDir() : CurrentDirectory();
}

std::string ConfigFilePath() {
  std::string family = FamilyConfigFile();
  if (FileExists(family)) return family;
  std::string startup = StartupConfigFile();
  // With no default file set, the start-up path is returned even when that file is missing, and
  // reads from it give "".
  if (FileExists(startup) || DefaultConfigFile().empty()) return startup;
  return DefaultConfigFile();
}

void SetDefaultConfigFile(std::string path) { DefaultConfigFile() = std::move(path); }

std::string ConfigValue(std::string_view section, std::string_view key) {
  if (section.empty()) section = "KORVAL";
  const std::string path = ConfigFilePath();
  std::string value = ReadProfileString(path, section, key, kValueBuffer);
  // Expansion goes left to right and never looks inside a directory it inserted, so a
  // PGMKORVAL holding "@/" cannot make it loop.
  size_t from = 0;
  if (!value.empty() && value.front() == '@') {
    std::string dir = ProgramDirectory(path);
    value = dir + value.substr(1);
    // Later searches start after the inserted directory, so an "@/" inside PGMKORVAL is copied,
    // not expanded. With PGMKORVAL=/p@/q and X=@/a@/b, the value becomes "/p@/q/a@/b" and the
    // search starts at 5.
    from = dir.size();
  }
  for (size_t at; (at = value.find("@/", from)) != std::string::npos;) {
    std::string dir = ProgramDirectory(path);
    // Only the "@" is replaced; substr(at + 1) keeps the "/". Continuing the example, the "@/" at
    // 7 gives "/p@/q/a/p@/q/b" and the next search starts at 12, where nothing is found.
    value = value.substr(0, at) + dir + value.substr(at + 1);
    from = at + dir.size();
  }
  return value;
}

bool WriteConfigValue(std::string_view section, std::string_view key, std::string_view value) {
  if (section.empty()) section = "KORVAL";
  const std::string family = FamilyConfigFile();
  if (!FileExists(family)) {
    std::string seed;
    if (ReadWholeFile(StartupConfigFile(), &seed)) {
      // FamilyConfigDirectory ends in "/", which is cut off before the directories are made. When
      // there is no start-up copy, no seed is made and the write goes straight to the family path.
      if (!MakeDirectories(FamilyConfigDirectory().substr(0, FamilyConfigDirectory().size() - 1)) ||
          !ReplaceFileAtomically(family, seed)) {
        // A failed seed returns before the setting is written, so no half-seeded family copy takes
        // the place of the start-up file.
        return false;
      }
    }
  }
  return WriteProfileString(family, section, key, value);
}

}  // namespace tessaron
