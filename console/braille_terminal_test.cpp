// The Braille chord keyboard on a terminal: the real terminal surface in a child process on
// a pseudo-terminal, and the test playing the terminal. One that speaks the keyboard
// protocol answers its queries and sends each key's press and release; one that does not
// answers only the device attributes query (as xterm does) or nothing at all.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <string>

#include "console/backend.h"
#include "console/braille.h"
#include "console/console.h"

namespace tessaron {
namespace {

enum class Answers { kProtocol, kDeviceAttributesOnly, kNothing };

struct TerminalRun {
  std::string output;  // what the child wrote on its terminal
  std::string report;  // what it wrote on the report pipe
  int exit_code = -1;
  bool modes_restored = false;
};

// The child's keyboard output: tones are not heard here; what is spoken goes to the report.
class ReportingOutput final : public BrailleOutput {
 public:
  explicit ReportingOutput(int fd) : fd_(fd) {}
  void PlayTone(uint16_t) override {}
  void StopTone() override {}
  void Speak(std::string_view text) override {
    const std::string line = "spoke:" + std::string(text) + "\n";
    (void)!write(fd_, line.data(), line.size());
  }

 private:
  int fd_;
};

// In the child: the console on the terminal surface with Braille mode 1 configured, the
// keyboard installed, then `keys_to_read` keys read and reported.
[[noreturn]] void Child(int report, int keys_to_read) {
  static Console* console =
      new Console(ConsoleParts{.clock = nullptr, .surface = [](DisplaySettings* settings) {
                                 settings->braille_mode = 1;
                                 return MakeTerminalBackend();
                               }});
  (void)console;
  static ReportingOutput output(report);
  static BrailleChordKeyboard keyboard(output);
  InstallBrailleKeyboard(&keyboard);
  InitConsole();  // applies the configured mode
  const std::string mode = "mode:" + std::to_string(keyboard.Mode()) + "\n";
  (void)!write(report, mode.data(), mode.size());
  std::string keys = "keys:";
  for (int i = 0; i < keys_to_read; ++i) keys += static_cast<char>(ReadKey());
  keys += "\n";
  (void)!write(report, keys.data(), keys.size());
  DoneConsole();
}

bool ReadSome(int fd, std::string* into, int timeout_ms) {
  struct pollfd p = {fd, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0) return true;
  char buf[4096];
  const ssize_t n = read(fd, buf, sizeof(buf));
  if (n <= 0) return false;
  into->append(buf, static_cast<size_t>(n));
  return true;
}

void Send(int fd, const std::string& bytes) {
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// Plays the terminal for the child: answers its queries as `answers` says and, once the
// child has reported its mode, types `keys`.
TerminalRun RunOnTerminal(Answers answers, int keys_to_read, const std::string& keys) {
  TerminalRun run;
  int master = -1, slave = -1;
  struct winsize ws = {25, 80, 0, 0};
  EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, &ws), 0);
  termios before{};
  tcgetattr(slave, &before);
  int report[2];
  EXPECT_EQ(pipe(report), 0);
  std::cout.flush();
  const pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    close(master);
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    Child(report[1], keys_to_read);
  }
  close(report[1]);
  int flags = 0;       // the keyboard protocol flags in force on this terminal
  size_t scanned = 0;  // output already looked at for queries
  bool typed = false, report_open = true;
  int status = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    ReadSome(master, &run.output, 5);
    if (report_open) report_open = ReadSome(report[0], &run.report, 5);
    // The child's requests, in the order it wrote them.
    for (;;) {
      static const std::string kRequests[] = {"\x1b[?u", "\x1b[c", "\x1b[>31u", "\x1b[<u"};
      size_t first = std::string::npos;
      const std::string* request = nullptr;
      for (const std::string& r : kRequests) {
        const size_t at = run.output.find(r, scanned);
        if (at < first) first = at, request = &r;
      }
      if (request == nullptr) break;
      scanned = first + request->size();
      if (answers == Answers::kProtocol && *request == "\x1b[?u") {
        Send(master, "\x1b[?" + std::to_string(flags) + "u");
      } else if (answers == Answers::kProtocol && *request == "\x1b[>31u") {
        flags = 31;
      } else if (answers == Answers::kProtocol && *request == "\x1b[<u") {
        flags = 0;
      } else if (answers != Answers::kNothing && *request == "\x1b[c") {
        Send(master, "\x1b[?62;22c");
      }
    }
    if (!typed && run.report.find("mode:") != std::string::npos) {
      Send(master, keys);
      typed = true;
    }
    if (waitpid(pid, &status, WNOHANG) == pid) break;
  }
  if (status == -1) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << "the child did not end; it reported: " << run.report;
  }
  while (ReadSome(master, &run.output, 0)) {
    struct pollfd p = {master, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) break;
  }
  while (report_open && ReadSome(report[0], &run.report, 0)) {
    struct pollfd p = {report[0], POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) break;
  }
  termios after{};
  tcgetattr(slave, &after);
  run.modes_restored = after.c_lflag == before.c_lflag && after.c_iflag == before.c_iflag;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  close(slave);
  close(master);
  close(report[0]);
  return run;
}

TEST(BrailleTerminalTest, ATerminalWithTheKeyboardProtocolTypesChords) {
  // F and D pressed, F released, D released: b. Then the same keys on a Cyrillic layout,
  // named by their letters there and by F and D as their places, released the other way.
  const std::string keys =
      "\x1b[102u\x1b[100u\x1b[102;1:3u\x1b[100;1:3u"
      "\x1b[1092::102u\x1b[1074::100u\x1b[1074::100;1:3u\x1b[1092::102;1:3u";
  TerminalRun run = RunOnTerminal(Answers::kProtocol, 2, keys);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.report.find("mode:1\n"), std::string::npos) << run.report;
  EXPECT_NE(run.report.find("keys:bb\n"), std::string::npos) << run.report;
  EXPECT_EQ(run.report.find("spoke:"), std::string::npos);
  // The flags were asked for only after the terminal showed it knows the protocol, and
  // given back at the end.
  const size_t query = run.output.find("\x1b[?u\x1b[c");
  const size_t push = run.output.find("\x1b[>31u");
  ASSERT_NE(push, std::string::npos);
  EXPECT_LT(query, push);
  EXPECT_NE(run.output.find("\x1b[<u", push), std::string::npos);
  EXPECT_TRUE(run.modes_restored);
}

TEST(BrailleTerminalTest, ATerminalWithoutItRefusesTheModeAloud) {
  for (Answers answers : {Answers::kDeviceAttributesOnly, Answers::kNothing}) {
    SCOPED_TRACE(answers == Answers::kNothing ? "silent terminal" : "xterm-like terminal");
    // Letters type themselves, as the mode stayed off.
    TerminalRun run = RunOnTerminal(answers, 2, "fd");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.report.find("spoke:Teclado braille s\xF3 na janela\n"), std::string::npos)
        << run.report;
    EXPECT_NE(run.report.find("mode:0\n"), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("keys:fd\n"), std::string::npos) << run.report;
    EXPECT_NE(run.output.find("Teclado braille s\xC3\xB3 na janela"), std::string::npos);
    EXPECT_EQ(run.output.find("\x1b[>"), std::string::npos) << "no flags pushed";
    EXPECT_TRUE(run.modes_restored);
  }
}

}  // namespace
}  // namespace tessaron
