// Starting another program (a browser, a document viewer, an executable the user named)
// without a shell: the program and each argument are passed as they are, so nothing in a
// target can change what is run. main() uses the spawning launcher; a test holds a
// LauncherScope for a RecordingLauncher (speech/recording_launcher.h).
#ifndef TESSARON_SPEECH_LAUNCHER_H_
#define TESSARON_SPEECH_LAUNCHER_H_

#include <string>
#include <vector>

#include "base/current.h"

namespace tessaron {

class Launcher {
 public:
  Launcher() = default;
  Launcher(const Launcher&) = delete;
  Launcher& operator=(const Launcher&) = delete;
  virtual ~Launcher() = default;

  // Starts `program` (a path, or a name looked up in PATH when it holds no "/") with
  // `arguments` as argv[1...], in the current directory, and does not wait for it. True
  // when the program was started.
  virtual bool Launch(const std::string& program, const std::vector<std::string>& arguments) = 0;
};

// The launcher OpenWord uses is the one a LauncherScope holds while the scope lives (scopes
// nest; the launcher must outlive its scope); with none held, the spawning launcher.
using LauncherScope = Current<Launcher>::Scope;
Launcher& CurrentLauncher();

// The real launcher (speech/spawn_launcher.cpp): posix_spawnp, standard input and output
// on /dev/null so a started program cannot draw over the console, and finished children
// reaped on later launches so none is left as a zombie for long.
Launcher& SpawnLauncher();

}  // namespace tessaron

#endif  // TESSARON_SPEECH_LAUNCHER_H_
