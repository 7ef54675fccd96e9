// The launcher that really starts programs, with posix_spawnp and never through a shell.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "speech/launcher.h"

extern char** environ;

namespace tessaron {
namespace {

class SpawnedPrograms final : public Launcher {
 public:
  bool Launch(const std::string& program, const std::vector<std::string>& arguments) override {
    ReapFinished();
    if (program.empty()) return false;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Sockets, the audio device and pipes of speech engines stay with this program.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Signals this program ignores (a broken pipe) must not stay ignored in the child.
    posix_spawnattr_setsigdefault(&attributes, &all);
    // Its own process group: a Ctrl+C meant for the terminal does not reach the browser.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    pid_t pid = -1;
    const int error =
        posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return false;
    children_.push_back(pid);
    return true;
  }

 private:
  void ReapFinished() {
    std::erase_if(children_, [](pid_t pid) {
      int status;
      return waitpid(pid, &status, WNOHANG) != 0;  // finished, or not ours any more
    });
  }

  std::vector<pid_t> children_;
};

}  // namespace

Launcher& SpawnLauncher() {
  static SpawnedPrograms launcher;
  return launcher;
}

}  // namespace tessaron
