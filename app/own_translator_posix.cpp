#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "app/own_translator.h"
#include "app/translation_request.h"
#include "base/monotonic_time.h"
#include "base/paths.h"
#include "console/console.h"
#include "speech/speech_control.h"

namespace tessaron {
namespace {

constexpr char kProgramName[] = "tessaron-translator";
constexpr char kDefaultAddress[] = "127.0.0.1";
constexpr uint16_t kDefaultPort = 7654;

// The service this program started; -1 when none.
pid_t own_pid = -1;

bool IsExecutable(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

// Loopback answers a connect at once, with an acceptance or a refusal.
bool DefaultServiceAnswers() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(kDefaultPort);
  inet_pton(AF_INET, kDefaultAddress, &addr.sin_addr);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
}

namespace {

// The service's own messages go to a log in the user's configuration directory, which only
// the user can write; /dev/null when it cannot be opened.
int OpenLog() {
  const std::string path = FamilyConfigDirectory() + "tessaron-translator.log";
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  return fd;
}

// fork and exec rather than posix_spawn, so the child can ask to be ended with its parent:
// a program killed or ended by Ctrl+Break leaves no service behind.
pid_t Spawn(const std::string& program) {
  std::vector<std::string> args = {
      program, "--listen", std::string(kDefaultAddress) + ":" + std::to_string(kDefaultPort)};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int log = OpenLog();
  const int null_in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // Only async-signal-safe calls from here to exec.
    setpgid(0, 0);  // keys typed at the terminal send it no signals
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    if (null_in >= 0) dup2(null_in, STDIN_FILENO);
    if (log >= 0) {
      dup2(log, STDOUT_FILENO);
      dup2(log, STDERR_FILENO);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (log >= 0) close(log);
  if (null_in >= 0) close(null_in);
  return pid;
}

}  // namespace

std::string TranslatorProgram(const std::string& bin_dir) {
  if (bin_dir.empty()) return "";
  for (const std::string& candidate :
       {bin_dir + "/" + kProgramName, bin_dir + "/../service/" + kProgramName}) {
    if (IsExecutable(candidate)) return candidate;
  }
  return "";
}

OwnTranslator StartOwnTranslator() {
  const std::string host = TranslatorHost();
  if (host != kDefaultTranslatorHost) return OwnTranslator::kNotNeeded;
  if (DefaultServiceAnswers()) return OwnTranslator::kAlreadyRunning;
  const std::string program = TranslatorProgram(ExecutableDirectory());
  if (program.empty()) return OwnTranslator::kFailed;
  const pid_t pid = Spawn(program);
  if (pid < 0) return OwnTranslator::kFailed;
  own_pid = pid;
  const int64_t start = MonotonicMs();
  int64_t next_click = start + 1000;
  for (;;) {
    if (DefaultServiceAnswers()) return OwnTranslator::kStarted;
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      own_pid = -1;  // ended at once (a port taken by a program that does not answer...)
      return OwnTranslator::kFailed;
    }
    const int64_t now = MonotonicMs();
    if (now - start >= kStartLimitMs) break;
    if (now >= next_click) {
      PlayClick();
      next_click += 1000;
    }
    PumpMessages();
    usleep(50 * 1000);
  }
  StopOwnTranslator();
  return OwnTranslator::kFailed;
}

void StopOwnTranslator() {
  if (own_pid <= 0) return;
  kill(own_pid, SIGTERM);
  const int64_t deadline = MonotonicMs() + 2000;
  while (waitpid(own_pid, nullptr, WNOHANG) == 0) {
    if (MonotonicMs() >= deadline) {
      kill(own_pid, SIGKILL);
      waitpid(own_pid, nullptr, 0);
      break;
    }
    usleep(10 * 1000);
  }
  own_pid = -1;
}

}  // namespace tessaron
