// Test helper: programs run beside a test (a private X server, xdotool, tmux), each ending
// with the test process, so a crashed test leaves none of them behind.
#ifndef TESSARON_CONSOLE_X_SERVER_TESTING_H_
#define TESSARON_CONSOLE_X_SERVER_TESTING_H_

#include <sys/types.h>

#include <string>
#include <vector>

namespace tessaron {

// The full path of a program found in PATH; empty when it is not installed.
std::string FindProgram(const std::string& program);

// Starts a program found in PATH with its output sent to /dev/null; 0 when it cannot run.
pid_t SpawnQuiet(const std::vector<std::string>& args);

// Runs a program to its end; its exit status, or -1 when it could not run.
int RunProgram(const std::vector<std::string>& args);

// A private Xvfb server on a display number it picks itself (-displayfd), so parallel tests
// never race for one. Stopped by the destructor.
class Xvfb final {
 public:
  Xvfb() = default;
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  // Returns once the server accepts connections (at most 10 s).
  bool Start(std::string* error);
  // ":N"
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = 0;
  std::string display_;
};

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_X_SERVER_TESTING_H_
