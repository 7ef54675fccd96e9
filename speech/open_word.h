// What OpenWord starts for a target: a web address goes to the configured browser, an
// executable file is run, and any other target goes to the program configured for its
// extension; with no program configured, xdg-open opens it as the desktop would.
#ifndef TESSARON_SPEECH_OPEN_WORD_H_
#define TESSARON_SPEECH_OPEN_WORD_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaron {

// The longest target OpenWord takes; the rest is cut off.
inline constexpr size_t kMaxOpenTarget = 255;

struct OpenWordCommand {
  std::string program;  // empty: nothing to start
  std::vector<std::string> arguments;
  bool operator==(const OpenWordCommand&) const = default;
};

// What the plan looks up in the system.
struct OpenWordLookups {
  // The program configured under a key of section KORVAL ("PROG.HTM", "PROG.TXT", ...).
  std::function<std::string(std::string_view key)> configured_program;
  // Whether a path names a regular file this user may execute.
  std::function<bool(const std::string& path)> is_executable_file;
  // Relative targets are taken from here (no trailing "/" needed).
  std::string current_directory;
};

OpenWordCommand PlanOpenWord(std::string_view target, const OpenWordLookups& lookups);

// The lookups of the running program: ConfigValue, the file system, the current directory.
OpenWordLookups SystemOpenWordLookups();

}  // namespace tessaron

#endif  // TESSARON_SPEECH_OPEN_WORD_H_
