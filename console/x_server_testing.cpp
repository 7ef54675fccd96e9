/*
 * Finds programs in PATH, starts them with their output discarded and tied to this process's life,
 * and runs a private Xvfb for tests. SpawnQuiet resolves the name through FindProgram, then forks.
 * The child sends stdout and stderr to /dev/null, asks the kernel to kill it when the parent dies,
 * and execs. RunProgram waits for such a child and returns its exit status. Xvfb::Start spawns the
 * server with a pipe for -displayfd and reads the display number it writes, and the destructor
 * sends SIGTERM and reaps the server.
 */
#include "console/x_server_testing.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace tessaron {

std::string FindProgram(const std::string& program) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // The test is <= rather than <, so the entry after the last colon is tried as well; with
  // "/usr/bin:/bin" the candidates are "/usr/bin/x" and then "/bin/x".
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

pid_t SpawnQuiet(const std::vector<std::string>& args) {
  const std::string path = FindProgram(args[0]);
  if (path.empty()) return 0;
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // Taken before fork so the child can tell whether it has already been reparented.
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec.
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // PR_SET_PDEATHSIG only fires if the parent dies after it is set; if the parent died between
    // fork and prctl, getppid no longer matches and the child quits.
    if (getppid() != parent) _exit(127);
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  return pid > 0 ? pid : 0;
}

int RunProgram(const std::vector<std::string>& args) {
  pid_t pid = SpawnQuiet(args);
  if (pid == 0) return -1;
  int status = 0;
  // A child killed by a signal, or a failed wait, counts as -1 just like a program that could not
  // start.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

Xvfb::~Xvfb() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

bool Xvfb::Start(std::string* error) {
  using std::chrono::milliseconds;
  using std::chrono::steady_clock;
  int fds[2];
  if (pipe(fds) != 0) return false;
  // Close-on-exec on the reading end, so the exec'd server inherits only the end it writes to.
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);  // only the writing end goes to the server
  pid_ = SpawnQuiet({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                     "-nolisten", "tcp"});
  // Once the parent's copy of the writing end is closed, a server that exits gives EOF or POLLHUP
  // instead of leaving the read blocked.
  close(fds[1]);
  std::string number;
  pollfd ready = {fds[0], POLLIN, 0};
  const auto deadline = steady_clock::now() + milliseconds(10000);
  // The 100 ms poll timeout wakes the loop to re-check the 10 s deadline; the loop ends at the
  // first newline, on EOF, or when poll fails.
  while (pid_ > 0 && number.find('\n') == std::string::npos && steady_clock::now() < deadline &&
         poll(&ready, 1, 100) >= 0) {
    char buffer[16];
    if (!(ready.revents & (POLLIN | POLLHUP))) continue;
    ssize_t n = read(fds[0], buffer, sizeof(buffer));
    if (n <= 0) break;
    number.append(buffer, static_cast<size_t>(n));
  }
  close(fds[0]);
  if (number.find('\n') == std::string::npos) {
    *error = "Xvfb did not report a display";
    return false;
  }
  // The server writes the number followed by a newline; "99\n" gives ":99".
  display_ = ":" + number.substr(0, number.find('\n'));
  return true;
}

}  // namespace tessaron
