/*
 * Starts helper programs with posix_spawn for tests and reads what they give back. A long-running
 * service reports its port on the first line of its standard output. A one-shot run has all its
 * output collected under a deadline. HTTP/1.0 GETs go over loopback sockets bound to a chosen
 * source address, and a scan of /proc finds a parent's children. Each spawn hands the child the
 * write end of an O_CLOEXEC pipe as its output and closes that end in the parent. End of file on
 * the read end therefore means every holder of the write end has closed it. HttpGet connects
 * through ConnectFrom.
 */
#include "service/service_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

// Passed to posix_spawn so each child inherits this process's environment.
extern char** environ;

namespace tessaron {

ServiceProcess::ServiceProcess(const std::string& binary, std::vector<std::string> extra_args,
                               const std::string& stderr_path) {
  int out[2];
  // Without a pipe, pid_ stays -1 and port_ stays 0, so running() is false and the destructor does
  // nothing.
  if (pipe2(out, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The dup2'd copy on standard output loses close-on-exec, while out[1] itself is closed at exec,
  // so the child keeps only its stdout copy.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  if (!stderr_path.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderr_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  // Port 0 asks the kernel for any free port; the port actually bound is learned from the first
  // line below.
  std::vector<std::string> args = {binary, "--listen", "127.0.0.1:0"};
  args.insert(args.end(), extra_args.begin(), extra_args.end());
  std::vector<char*> argv;
  // argv points into the strings of args, so args must stay alive and unchanged until posix_spawn
  // returns.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end, or read would never see end of file and only the deadline
  // would end the loop.
  close(out[1]);
  // The first line, within 10 s.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  char c;
  while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
    pollfd p = {out[0], POLLIN, 0};
    // The 100 ms poll lets the deadline be checked at least ten times a second; a timeout or poll
    // error simply loops again.
    if (poll(&p, 1, 100) <= 0) continue;
    // One byte at a time, so nothing past the first line is taken; end of file or a read error
    // also ends the line.
    if (read(out[0], &c, 1) != 1 || c == '\n') break;
    first_line_ += c;
  }
  close(out[0]);
  size_t colon = first_line_.rfind(':');
  if (first_line_.starts_with("listening on 127.0.0.1:") && colon != std::string::npos) {
    port_ = static_cast<uint16_t>(std::stoi(first_line_.substr(colon + 1)));
  }
}

ServiceProcess::~ServiceProcess() {
  if (pid_ <= 0) return;
  // The blocking waitpid reaps the child, so no zombie is left after the object goes.
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

int RunToEnd(const std::string& binary, const std::vector<std::string>& args, int timeout_ms,
             std::string* output) {
  // Cleared first, so every early return leaves *output empty.
  output->clear();
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input comes from /dev/null, so a child that reads input sees end of file at once
  // instead of sharing the caller's input.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  // Both output streams share one pipe, so *output holds them interleaved in the order the child
  // wrote them.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  std::vector<std::string> all = {binary};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  bool ended = false;
  char chunk[4096];
  while (pid > 0 && std::chrono::steady_clock::now() < deadline) {
    pollfd p = {out[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    ssize_t n = read(out[0], chunk, sizeof chunk);
    // End of file (or a read error) is the only way ended becomes true; leaving at the deadline
    // keeps it false.
    if (n <= 0) {
      ended = true;
      break;
    }
    output->append(chunk, n);
  }
  close(out[0]);
  if (pid <= 0) return -1;
  // The child is still running at the deadline, so it is killed to keep the waitpid below from
  // blocking.
  if (!ended) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  // An exit code is returned only when output ended in time and the child exited normally.
  // Example: exit(3) gives 3, while death by a signal gives -1.
  return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int ConnectFrom(uint16_t port, const std::string& from) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // The source port stays 0, so bind fixes only the source address and the kernel picks the port.
  sockaddr_in local = {};
  local.sin_family = AF_INET;
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (inet_pton(AF_INET, from.c_str(), &local.sin_addr) != 1 ||
      bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

std::vector<pid_t> ChildrenWith(pid_t parent, const std::string& word) {
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    // Only all-digit names under /proc are processes.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // "pid (comm) state ppid ...": the command name may hold blanks, so read after the ")".
    size_t close_paren = line.rfind(')');
    // A process that vanished during the scan leaves the line empty and is skipped here.
    if (close_paren == std::string::npos) continue;
    std::istringstream rest(line.substr(close_paren + 1));
    std::string state;
    pid_t ppid = 0;
    // Right after ")" come the state letter and then the parent pid.
    rest >> state >> ppid;
    if (ppid != parent || state == "Z") continue;  // a dead stage not yet reaped
    std::ifstream cmdline_file(entry.path() / "cmdline");
    std::string cmdline((std::istreambuf_iterator<char>(cmdline_file)),
                        std::istreambuf_iterator<char>());
    // cmdline holds the arguments separated by NUL bytes, and word is searched across all of it.
    if (cmdline.find(word) != std::string::npos) found.push_back(std::stoi(name));
  }
  return found;
}

bool HttpGet(uint16_t port, const std::string& target, std::string* status_line, std::string* body,
             const std::string& from) {
  int fd = ConnectFrom(port, from);
  if (fd < 0) return false;
  // After 30 s with no data, recv returns -1, so closed stays false and the call returns false.
  timeval limit = {30, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  // HTTP/1.0 without keep-alive makes the server close after its answer. That close (recv
  // returning 0) is the only sign here that the answer is complete.
  std::string request = "GET " + target + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
  // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE.
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string answer;
  char chunk[4096];
  ssize_t n;
  while ((n = recv(fd, chunk, sizeof chunk, 0)) > 0) answer.append(chunk, n);
  const bool closed = n == 0;
  close(fd);
  size_t line_end = answer.find("\r\n");
  size_t head_end = answer.find("\r\n\r\n");
  // Example: "HTTP/1.1 200 OK\r\nX: y\r\n\r\nhi" gives status line "HTTP/1.1 200 OK" and body
  // "hi".
  if (!closed || line_end == std::string::npos || head_end == std::string::npos) return false;
  *status_line = answer.substr(0, line_end);
  *body = answer.substr(head_end + 4);
  return true;
}

}  // namespace tessaron
