// The launcher of a Windows build: the shell's "open" action, which runs a program or
// opens a document or address with the program the user's system has for it. The
// arguments are quoted for the command line of the program started, so a target with
// blanks stays one argument and no quote in it can add another.
// <windows.h> first: the other system headers use its types.
// clang-format off
#include <windows.h>
// clang-format on

#include <shellapi.h>

#include <vector>

#include "base/wide_path.h"
#include "speech/launcher.h"

namespace tessaron {
namespace {

// Quoted as the C runtime's command-line parser reads it back: backslashes are literal
// except before a quote, where each is doubled.
std::wstring QuoteArgument(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t ch : argument) {
    if (ch == L'\\') {
      ++backslashes;
      continue;
    }
    if (ch == L'"') {
      quoted.append(backslashes * 2 + 1, L'\\');
    } else {
      quoted.append(backslashes, L'\\');
    }
    backslashes = 0;
    quoted += ch;
  }
  quoted.append(backslashes * 2, L'\\');
  quoted += L'"';
  return quoted;
}

class ShellLauncher final : public Launcher {
 public:
  bool Launch(const std::string& program, const std::vector<std::string>& arguments) override {
    if (program.empty()) return false;
    // A target with no program configured for it comes named after Linux's desktop opener;
    // here the shell itself is that opener, and the target is what it opens.
    if (program == kLinuxDesktopOpener && arguments.size() == 1) return Open(arguments[0], {});
    return Open(program, arguments);
  }

 private:
  static constexpr char kLinuxDesktopOpener[] = "xdg-open";

  static bool Open(const std::string& program, const std::vector<std::string>& arguments) {
    std::wstring parameters;
    for (const std::string& argument : arguments) {
      if (!parameters.empty()) parameters += L' ';
      parameters += QuoteArgument(WideText(argument));
    }
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    const std::wstring file = WidePath(program);
    info.lpFile = file.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&info) != FALSE;
  }
};

}  // namespace

Launcher& SpawnLauncher() {
  static ShellLauncher launcher;
  return launcher;
}

}  // namespace tessaron
