// The program's main sequence: start-up (speech, banner, language voices, mode and batch
// fields), interactive mode or the batch job, and shut-down, in their fixed order. main()
// makes the runtime and installs the engines; everything after that is here, so the whole
// sequence runs on the headless console in tests.
#ifndef TESSARON_APP_PROGRAM_H_
#define TESSARON_APP_PROGRAM_H_

#include <string>
#include <vector>

#include "app/first_run.h"

namespace tessaron {

class ProgramRuntime;

enum class StartOutcome {
  kReady,         // go on with the job
  kUsageShown,    // the command line was unusable: usage said, Enter read, speech ended
  kSpeechFailed,  // the synthesizer's data could not be opened: its error shown, a line read
};

// Exit codes of the endings other than a normal one.
inline constexpr int kSpeechFailedExit = 1;
inline constexpr int kUsageExit = 2;

// Start-up, with the arguments after the program's name (already split and unquoted by the
// shell): interactive without any, otherwise the first four are the source and target
// language codes and the source and target file names (missing ones empty, later ones
// ignored); fewer than three, or a source file that does not exist, give the usage.
// `config` is how the configuration was set up before the runtime was made: a run on a
// temporary copy is told after the banner. Once the socket layer is started, the program's
// own translation service is started when the settings ask for the local one and nothing
// answers there; the user hears when that fails.
StartOutcome StartUp(const std::vector<std::string>& arguments,
                     ConfigSetUp config = ConfigSetUp::kPresent);

// After a ready start-up: the window title, then interactive mode or the file job. The exit
// code: 0, or 1 when the batch job did not translate every line.
int RunTranslation();

// The farewell "Fim do Tessaron", the socket layer and the program's own translation service
// stopped, and speech ended (after the farewell has been heard). The caller ends the console.
void ShutDown();

// All of the above on `runtime`'s owners (current, made by the caller and never destroyed:
// the process ends here), then the end of the process with the right exit code.
[[noreturn]] void TessaronMain(ProgramRuntime& runtime, const std::vector<std::string>& arguments,
                               ConfigSetUp config = ConfigSetUp::kPresent);

}  // namespace tessaron

#endif  // TESSARON_APP_PROGRAM_H_
