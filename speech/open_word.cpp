#include "speech/open_word.h"

#include <sys/stat.h>
#include <unistd.h>

#include "base/config.h"
#include "base/paths.h"
#include "console/console.h"
#include "speech/launcher.h"
#include "speech/routing.h"
#include "speech/speech_control.h"

namespace tessaron {
namespace {

// Opens a target as the desktop does when no program is configured for it.
constexpr const char kDesktopOpener[] = "xdg-open";

bool IsWebAddress(std::string_view target) {
  return target.starts_with("http://") || target.starts_with("https://") ||
         target.starts_with("www.");
}

}  // namespace

Launcher& CurrentLauncher() {
  Launcher* held = Current<Launcher>::Get();
  return held != nullptr ? *held : SpawnLauncher();
}

OpenWordCommand PlanOpenWord(std::string_view target, const OpenWordLookups& lookups) {
  target = target.substr(0, kMaxOpenTarget);
  if (target.empty()) return {};
  const std::string whole(target);

  if (IsWebAddress(target)) {
    std::string browser = lookups.configured_program("PROG.HTM");
    if (!browser.empty()) return {browser, {whole}};
    // The desktop opener takes "www.x" for a file name; it needs the scheme.
    return {kDesktopOpener, {target.starts_with("www.") ? "http://" + whole : whole}};
  }

  std::string path = whole;
  if (path.front() != '/') {
    std::string dir = lookups.current_directory;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    path = dir + path;
  }
  if (lookups.is_executable_file(path)) return {path, {}};

  const size_t dot = target.find('.');
  const std::string_view extension =
      dot == std::string_view::npos ? target.substr(0, 3) : target.substr(dot + 1, 3);
  std::string program = lookups.configured_program("PROG." + UpperText(extension));
  // A target that begins with "-" must not be read as an option by the program.
  std::string argument = target.front() == '-' ? "./" + whole : whole;
  if (program.empty()) return {kDesktopOpener, {argument}};
  return {program, {argument}};
}

OpenWordLookups SystemOpenWordLookups() {
  OpenWordLookups lookups;
  lookups.configured_program = [](std::string_view key) { return ConfigValue("KORVAL", key); };
  lookups.is_executable_file = [](const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
  };
  lookups.current_directory = CurrentDirectory();
  return lookups;
}

bool OpenWord(std::string_view target) {
  const OpenWordCommand command = PlanOpenWord(target, SystemOpenWordLookups());
  WaitWhileSpeaking();
  const bool started =
      !command.program.empty() && CurrentLauncher().Launch(command.program, command.arguments);
  WaitWhileSpeaking();
  // The user pressed a key to open something: silence would leave them waiting.
  if (!started) PlayBuzz();
  return started;
}

}  // namespace tessaron
