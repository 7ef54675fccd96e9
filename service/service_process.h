// Runs the tessaron-translator program on a free loopback port, for the tests and the
// benchmark that need the real service.
#ifndef TESSARON_SERVICE_SERVICE_PROCESS_H_
#define TESSARON_SERVICE_SERVICE_PROCESS_H_

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tessaron {

class ServiceProcess final {
 public:
  // Starts `binary --listen 127.0.0.1:0 extra_args...` and waits (at most 10 s) for its first
  // line. Its standard error goes to `stderr_path` when that is not empty.
  explicit ServiceProcess(const std::string& binary, std::vector<std::string> extra_args = {},
                          const std::string& stderr_path = "");
  ~ServiceProcess();  // SIGTERM, then waits for the end
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  bool running() const { return port_ != 0; }
  uint16_t port() const { return port_; }
  pid_t pid() const { return pid_; }
  // The first line the program printed, without its line end.
  const std::string& first_line() const { return first_line_; }

 private:
  pid_t pid_ = -1;
  uint16_t port_ = 0;
  std::string first_line_;
};

// Runs `binary args...` to its end, with no input, and gives its exit status, or -1 when it
// did not end within `timeout_ms` (it is killed then). *output gets what it wrote on its
// standard output and error.
int RunToEnd(const std::string& binary, const std::vector<std::string>& args, int timeout_ms,
             std::string* output);

// One GET of `target` on 127.0.0.1:port with a fresh connection, as HTTP/1.0; *status_line
// and *body from the answer. False when no answer came within 30 s. The connection comes
// from the loopback address `from` (any of 127/8), so a test can play several clients.
bool HttpGet(uint16_t port, const std::string& target, std::string* status_line, std::string* body,
             const std::string& from = "127.0.0.1");

// A connection to 127.0.0.1:port from the loopback address `from`; -1 on failure.
int ConnectFrom(uint16_t port, const std::string& from);

// The process ids of `parent`'s living children whose command line contains `word`.
std::vector<pid_t> ChildrenWith(pid_t parent, const std::string& word);

}  // namespace tessaron

#endif  // TESSARON_SERVICE_SERVICE_PROCESS_H_
