// The terminal surface: the exact bytes of painting, and the real surface run on a
// pseudo-terminal started by the test (keys in, colours out, modes given back).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>

#include "console/backend.h"
#include "console/console.h"
#include "console/console_core.h"
#include "console/terminal_painter.h"

namespace tessaron {
namespace {

ScreenPlanes BlankPlanes(unsigned char attr) {
  ScreenPlanes planes;
  std::memset(planes.chars, ' ', sizeof(planes.chars));
  std::memset(planes.attrs, attr, sizeof(planes.attrs));
  return planes;
}

void Put(ScreenPlanes* planes, int column, int row, const std::string& text, unsigned char attr) {
  for (size_t i = 0; i < text.size(); ++i) {
    planes->chars[column + i + row * kScreenColumns] = static_cast<unsigned char>(text[i]);
    planes->attrs[column + i + row * kScreenColumns] = attr;
  }
}

TEST(TerminalPainterTest, TrueColourUsesThePalettesOwnValues) {
  TerminalPainter painter(DisplaySettings{}, true);
  ScreenPlanes planes = BlankPlanes(0x0F);
  Put(&planes, 2, 1, "Ol\xE1", 0x14);  // red on blue, "Olá" in cp1252
  std::string out;
  painter.PaintSpan(planes, 1, 2, 6, &out);
  EXPECT_EQ(out,
            "\x1b[2;3H\x1b[38;2;255;0;0;48;2;0;0;255mOl\xC3\xA1"
            "\x1b[38;2;255;255;255;48;2;0;0;0m ");
  out.clear();
  painter.PaintSpan(planes, 1, 5, 6, &out);  // the colour is still set: not sent again
  EXPECT_EQ(out, "\x1b[2;6H ");
}

TEST(TerminalPainterTest, SixteenColoursAndRemapping) {
  DisplaySettings settings;
  settings.color_remap[1] = 14;   // blue shows yellow
  settings.color_remap[6] = 200;  // above 15 shows black
  TerminalPainter painter(settings, false);
  EXPECT_EQ(painter.ColorSequence(0x0F), "\x1b[97;40m");
  EXPECT_EQ(painter.ColorSequence(0x47), "\x1b[37;41m");
  EXPECT_EQ(painter.ColorSequence(0x19), "\x1b[94;103m");
  EXPECT_EQ(painter.ColorSequence(0x63), "\x1b[36;40m");
  TerminalPainter true_painter(settings, true);
  EXPECT_EQ(true_painter.ColorSequence(0x61), "\x1b[38;2;255;255;0;48;2;0;0;0m");
}

TEST(TerminalPainterTest, CellsBeyondASmallTerminalAreNotDrawn) {
  TerminalPainter painter(DisplaySettings{}, false);
  painter.SetSize(10, 2);
  ScreenPlanes planes = BlankPlanes(0x07);
  Put(&planes, 8, 0, "abcd", 0x07);
  std::string out;
  painter.PaintSpan(planes, 0, 8, 12, &out);
  EXPECT_EQ(out, "\x1b[1;9H\x1b[37;40mab");
  out.clear();
  painter.PaintSpan(planes, 2, 0, 80, &out);
  EXPECT_EQ(out, "");
}

TEST(TerminalPainterTest, ScrollingLetsTheTerminalMoveTheRows) {
  TerminalPainter painter(DisplaySettings{}, false);
  ScreenPlanes planes = BlankPlanes(0x07);
  Put(&planes, 0, 24, "fim", 0x07);
  std::string out;
  painter.PaintScrolledUp(planes, &out);
  EXPECT_EQ(out, "\x1b[1;25r\x1b[S\x1b[r\x1b[25;1H\x1b[37;40mfim" + std::string(77, ' '));
  painter.SetSize(80, 24);  // too short to scroll the screen as a whole
  out.clear();
  painter.PaintScrolledUp(planes, &out);
  EXPECT_EQ(out.find("\x1b[S"), std::string::npos);
  EXPECT_NE(out.find("\x1b[24;1H"), std::string::npos);
}

TEST(TerminalPainterTest, NoControlBytesReachTheTerminal) {
  TerminalPainter painter(DisplaySettings{}, false);
  EXPECT_EQ(painter.Glyph(0x7F), "\u2302");
  EXPECT_EQ(painter.Glyph(0x1B), " ");
  EXPECT_EQ(painter.Glyph(0x80), "\u20AC");
  EXPECT_EQ(painter.Glyph(0x81), "?");
  EXPECT_EQ(TerminalTitleSequence("a\x1b]0;evil\x07z\xE7"), "\x1b]0;a]0;evilz\xC3\xA7\x07");
  EXPECT_TRUE(TerminalHasTrueColor("truecolor"));
  EXPECT_TRUE(TerminalHasTrueColor("24bit"));
  EXPECT_FALSE(TerminalHasTrueColor(""));
  EXPECT_FALSE(TerminalHasTrueColor(nullptr));
}

// --- The real surface, in a child process on a pseudo-terminal or on pipes. ---

struct ChildRun {
  std::string output;  // everything the child wrote to its terminal or stdout
  std::string report;  // what the child wrote to the report pipe, after its "R"
  int status = -1;     // from waitpid
  bool raw_while_running = false;
  bool modes_restored = false;
};

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof(a.c_cc)) == 0;
}

// In the child: the console on the terminal surface, whatever the machine's display.
void UseTerminalSurface() {
  // The child ends through the console; its console is never destroyed (and stays reachable,
  // so the leak checker does not count it).
  static Console* console = new Console(ConsoleParts{
      .clock = nullptr, .surface = [](DisplaySettings*) { return MakeTerminalBackend(); }});
  (void)console;
}

// Reads what `fd` has now, waiting at most timeout_ms for the first byte. False at the end.
bool ReadSome(int fd, std::string* into, int timeout_ms) {
  struct pollfd p = {fd, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0) return true;
  char buf[4096];
  ssize_t n = read(fd, buf, sizeof(buf));
  if (n <= 0) return false;
  into->append(buf, static_cast<size_t>(n));
  return true;
}

// Runs `body` in a child whose standard streams are a new pseudo-terminal (or, with
// use_pipes, two pipes). The child writes "R" on the report pipe once the console is up;
// then the test types `keys` and, if asked, sends `signal_number`.
ChildRun RunChild(const std::function<void(int report_fd)>& body, const std::string& keys,
                  const char* colorterm, int signal_number = 0, bool use_pipes = false,
                  bool stderr_on_terminal = false) {
  ChildRun run;
  int master = -1, slave = -1;
  int in_pipe[2] = {-1, -1}, out_pipe[2] = {-1, -1}, report[2];
  termios before{};
  if (use_pipes) {
    EXPECT_EQ(pipe(in_pipe), 0);
    EXPECT_EQ(pipe(out_pipe), 0);
  } else {
    struct winsize ws = {25, 80, 0, 0};
    EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, &ws), 0);
    tcgetattr(slave, &before);
  }
  EXPECT_EQ(pipe(report), 0);
  std::cout.flush();
  pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    if (use_pipes) {
      dup2(in_pipe[0], 0);
      dup2(out_pipe[1], 1);
      close(in_pipe[1]);
      close(out_pipe[0]);
    } else {
      close(master);
      setsid();
      ioctl(slave, TIOCSCTTY, 0);
      dup2(slave, 0);
      dup2(slave, 1);
      if (stderr_on_terminal) dup2(slave, 2);
    }
    if (colorterm) {
      setenv("COLORTERM", colorterm, 1);
    } else {
      unsetenv("COLORTERM");
    }
    UseTerminalSurface();
    InitConsole();
    (void)!write(report[1], "R", 1);
    body(report[1]);
    _exit(99);  // the body must end the program itself
  }
  close(report[1]);
  int out = use_pipes ? out_pipe[0] : master;
  int in = use_pipes ? in_pipe[1] : master;
  if (use_pipes) {
    close(in_pipe[0]);
    close(out_pipe[1]);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::string report_text;
  while (report_text.empty() && std::chrono::steady_clock::now() < deadline) {
    ReadSome(out, &run.output, 5);
    if (!ReadSome(report[0], &report_text, 5)) break;
  }
  if (!use_pipes) {
    termios during{};
    tcgetattr(slave, &during);
    run.raw_while_running = (during.c_lflag & (ICANON | ECHO)) == 0;
  }
  if (!keys.empty()) {
    EXPECT_EQ(write(in, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  if (use_pipes) close(in);
  if (signal_number) kill(pid, signal_number);
  bool report_open = true;
  while (std::chrono::steady_clock::now() < deadline) {
    ReadSome(out, &run.output, 5);
    if (report_open) report_open = ReadSome(report[0], &report_text, 5);
    if (waitpid(pid, &run.status, WNOHANG) == pid) break;
  }
  if (run.status == -1) {
    kill(pid, SIGKILL);
    waitpid(pid, &run.status, 0);
    ADD_FAILURE() << "the child did not end";
  }
  while (ReadSome(out, &run.output, 0)) {
    struct pollfd p = {out, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) break;
  }
  while (report_open && ReadSome(report[0], &report_text, 0)) {
    struct pollfd p = {report[0], POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) break;
  }
  run.report = report_text.substr(report_text.empty() ? 0 : 1);
  if (!use_pipes) {
    termios after{};
    tcgetattr(slave, &after);
    run.modes_restored = SameModes(before, after);
    close(slave);
  }
  close(out);
  close(report[0]);
  return run;
}

int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

TEST(TerminalSurfaceTest, KeysFromTheTerminalAndANormalEnd) {
  const std::string keys = std::string("\x1b[D\x1b[1;5D\x1bOPx\xc3\xa7\x1b[2;2~\x1b[24;5~\r");
  ChildRun run = RunChild(
      [](int report) {
        std::string got;
        for (int i = 0; i < 13; ++i) got += static_cast<char>(ReadKey());
        (void)!write(report, got.data(), got.size());
        DoneConsole();
      },
      keys, nullptr);
  EXPECT_EQ(ExitCode(run.status), 0);
  EXPECT_EQ(run.report, std::string("\0K\0s\0;x\xE7\0\xFE\0i\r", 13));
  EXPECT_TRUE(run.raw_while_running);
  EXPECT_TRUE(run.modes_restored);
  EXPECT_EQ(run.output.substr(0, 8), "\x1b[?1049h");
  EXPECT_NE(run.output.find("\x1b[?1049l"), std::string::npos);
}

TEST(TerminalSurfaceTest, ColouredWriteThenExitCode255) {
  auto body = [](int) {
    TextColor(4);
    TextBackground(1);
    WriteBuf("Hi", 2);
    EndProgram(255);
  };
  ChildRun run = RunChild(body, "", "truecolor");
  EXPECT_EQ(ExitCode(run.status), 255);
  EXPECT_NE(run.output.find("\x1b[1;1H\x1b[38;2;255;0;0;48;2;0;0;255mHi"), std::string::npos);
  EXPECT_TRUE(run.modes_restored);
  EXPECT_EQ(run.output.substr(run.output.size() - 8), "\x1b[?1049l");

  run = RunChild(body, "", nullptr);
  EXPECT_EQ(ExitCode(run.status), 255);
  EXPECT_NE(run.output.find("\x1b[1;1H\x1b[31;44mHi"), std::string::npos);
  EXPECT_TRUE(run.modes_restored);
}

TEST(TerminalSurfaceTest, SignalsGiveTheTerminalBack) {
  auto wait_for_key = [](int) {
    ReadKey();
    DoneConsole();
  };
  ChildRun run = RunChild(wait_for_key, "", nullptr, SIGTERM);
  EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGTERM);
  EXPECT_TRUE(run.modes_restored);
  run = RunChild(wait_for_key, "", nullptr, SIGHUP);  // the terminal went away
  EXPECT_EQ(ExitCode(run.status), 255);
  EXPECT_TRUE(run.modes_restored);
}

TEST(TerminalSurfaceTest, StandardErrorGoesToTheLogWhileTheScreenIsOurs) {
  char tmpl[] = "/tmp/terminal_log_test.XXXXXX";
  const std::string cache = mkdtemp(tmpl);
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  ChildRun run = RunChild(
      [](int) {
        static const char kNote[] = "a library complains\n";
        (void)!write(STDERR_FILENO, kNote, sizeof kNote - 1);
        DoneConsole();
      },
      "", nullptr, 0, false, /*stderr_on_terminal=*/true);
  unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(ExitCode(run.status), 0);
  EXPECT_TRUE(run.modes_restored);
  EXPECT_EQ(run.output.find("a library complains"), std::string::npos);
  std::ifstream log(cache + "/tessaron/messages.log");
  std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_EQ(logged, "a library complains\n");
  std::filesystem::remove_all(cache);
}

TEST(TerminalSurfaceTest, WithoutATerminalItWritesLinesAndEndsAtEndOfInput) {
  ChildRun run = RunChild(
      [](int report) {
        BindStandardStreams();
        std::cout << "Ol\xE1" << std::endl;
        char line[64];
        uint16_t n = ReadBuf(line, sizeof(line));
        (void)!write(report, line, n);
        ReadKey();  // nothing more comes: the program ends as a closed window
        std::exit(3);
      },
      "abc\n", nullptr, 0, /*use_pipes=*/true);
  EXPECT_EQ(ExitCode(run.status), 0);
  EXPECT_EQ(run.report, "abc\r\n");
  EXPECT_EQ(run.output, "Ol\xC3\xA1\nabc\n");
}

// Reads keys until the program ends by itself, sending each to the report pipe as it comes.
// The wait first lets everything arrive while the program is busy, as during a request.
void ReportEveryKey(int report) {
  Delay(300);
  for (;;) {
    char key = static_cast<char>(ReadKey());
    (void)!write(report, &key, 1);
  }
}

std::string WithEnters(std::string text) {
  for (char& c : text) c = c == '\n' ? '\r' : c;
  return text;
}

TEST(TerminalSurfaceTest, PipedInputArrivesWholeAndEndsNormally) {
  std::string lines;
  for (int i = 1; i <= 1000; ++i) lines += "frase " + std::to_string(i) + "\n";
  std::string long_line;
  while (long_line.size() < 5000) long_line += "palavra" + std::to_string(long_line.size() % 10);
  long_line.resize(5000);
  static const struct {
    const char* what;
    std::string input;
    std::string keys;
  } kCases[] = {
      {"a 5000-byte line", long_line + "\nfim\n", long_line + "\rfim\r"},
      {"1000 lines", lines, WithEnters(lines)},
      {"a last line without its line end", "um\ndois", "um\rdois\r"},
      {"lines ended by CR LF", "um\r\ndois\r\n", "um\rdois\r"},
  };
  for (const auto& c : kCases) {
    ChildRun run = RunChild(ReportEveryKey, c.input, nullptr, 0, /*use_pipes=*/true);
    EXPECT_EQ(ExitCode(run.status), 0) << c.what;
    EXPECT_EQ(run.report.size(), c.keys.size()) << c.what;
    EXPECT_TRUE(run.report == c.keys) << c.what;
  }
}

TEST(TerminalSurfaceTest, FastTypingAndABracketedPasteArriveWhole) {
  const std::string pasted = std::string(150, 'x') + "\n" + std::string(149, 'y');
  const std::string keys = std::string(250, 'a') + "\r" + "\x1b[200~" + pasted + "\x1b[201~" +
                           std::string(250, 'b') + "\r\x11";
  ChildRun run = RunChild(
      [](int report) {
        Delay(300);
        std::string got;
        for (unsigned char key; (key = ReadKey()) != 0x11;) got += static_cast<char>(key);
        (void)!write(report, got.data(), got.size());
        DoneConsole();
      },
      keys, nullptr);
  EXPECT_EQ(ExitCode(run.status), 0);
  const std::string want =
      std::string(250, 'a') + "\r" + WithEnters(pasted) + std::string(250, 'b') + "\r";
  EXPECT_EQ(run.report.size(), want.size());
  EXPECT_TRUE(run.report == want);
  EXPECT_NE(run.output.find("\x1b[?2004h"), std::string::npos);  // paste brackets asked for
  EXPECT_NE(run.output.find("\x1b[?2004l"), std::string::npos);  // and given back
  EXPECT_TRUE(run.modes_restored);
}

TEST(TerminalSurfaceTest, TheResizeHandlerLeavesErrnoAlone) {
  ChildRun run = RunChild(
      [](int report) {
        // Wake-ups enough to fill the wake pipe, so the handler's own write fails.
        for (int i = 0; i < 70000; ++i) PostEvent(kSpeechWakeUp);
        errno = 0;
        raise(SIGWINCH);
        const std::string seen = std::to_string(errno);
        (void)!write(report, seen.data(), seen.size());
        DoneConsole();
      },
      "", nullptr);
  EXPECT_EQ(ExitCode(run.status), 0);
  EXPECT_EQ(run.report, "0");
}

// A reader of the program's output that goes away: the program ends with 255 at its next
// write, its own SIGPIPE handling untouched, rather than dying of the signal or writing on.
TEST(TerminalSurfaceTest, AClosedOutputEndsTheProgram) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  std::cout.flush();
  pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    dup2(out[1], 1);
    int null_fd = open("/dev/null", O_RDONLY);
    dup2(null_fd, 0);
    signal(SIGPIPE, SIG_DFL);
    UseTerminalSurface();
    InitConsole();
    struct sigaction action = {};
    sigaction(SIGPIPE, nullptr, &action);
    if (action.sa_handler != SIG_DFL) _exit(3);
    BindStandardStreams();
    for (int i = 0; i < 100000; ++i) std::cout << "linha " << i << std::endl;
    _exit(4);
  }
  close(out[0]);
  close(out[1]);
  int status = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "the program did not end";
    }
    usleep(10000);
  }
  EXPECT_FALSE(WIFSIGNALED(status)) << "signal " << WTERMSIG(status);
  EXPECT_EQ(ExitCode(status), 255);
}

}  // namespace
}  // namespace tessaron
