// The program in a terminal with a real BRLTTY: BRLTTY's "Virtual" braille driver (vr)
// talks a line protocol over a socket that this test serves, so the test reads every cell
// BRLTTY puts on the display (the characters, "Visual", and their dots, "Braille") and
// presses the display's keys ("Route N", "FwinRt"). BRLTTY runs in the foreground, as the
// test's user, with no screen driver, no speech and its BrlAPI server on a loopback port
// without authorisation; the program finds it through BRLAPI_HOST and BRLAPI_AUTH, as any
// BrlAPI client does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/paths.h"
#include "console/x_server_testing.h"
#include "net/loopback.h"
#include "service/stand_in_server.h"

namespace tessaron {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCells = 40;

template <typename Ready>
bool WaitUntil(Ready ready, std::chrono::seconds limit = std::chrono::seconds(30)) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return ready();
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A free TCP port of 127.0.0.1 above `above`: bound for a moment, then given back.
uint16_t FreePortAbove(int above) {
  for (int tries = 0; tries < 200; ++tries) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    close(s);
    if (ntohs(addr.sin_port) > above) return ntohs(addr.sin_port);
  }
  return 0;
}

// The display end of BRLTTY's vr driver: it listens, BRLTTY connects, the display says how
// many cells it has and then gets every change of them.
class VirtualDisplay final {
 public:
  VirtualDisplay() : listener_(4) {
    reader_ = std::thread([this] { Serve(); });
  }
  ~VirtualDisplay() {
    stop_ = true;
    reader_.join();
    if (fd_ >= 0) close(fd_);
  }
  uint16_t port() const { return listener_.port(); }
  bool connected() const { return fd_ >= 0; }

  // The characters on the display (UTF-8, one per cell) and the dots of each cell ("1234",
  // "78", " " for none).
  std::string Text() {
    std::lock_guard<std::mutex> lock(mu_);
    return text_;
  }
  std::vector<std::string> Dots() {
    std::lock_guard<std::mutex> lock(mu_);
    return dots_;
  }
  // The cells that carry dots 7 and 8, from 0.
  std::vector<int> CursorCells() {
    std::vector<int> cells;
    const std::vector<std::string> dots = Dots();
    for (size_t i = 0; i < dots.size(); ++i) {
      if (dots[i].find("78") != std::string::npos) cells.push_back(static_cast<int>(i));
    }
    return cells;
  }
  // A key of the display, as BRLTTY's vr driver names it ("Route 3" is the fourth cell's
  // routing key: the driver adds the number to the command as it is).
  void Press(const std::string& command) {
    const std::string line = command + "\n";
    (void)!send(fd_, line.data(), line.size(), MSG_NOSIGNAL);
  }

 private:
  void Serve() {
    std::string pending;
    while (!stop_) {
      if (fd_ < 0) {
        const int fd = listener_.Accept();
        if (fd < 0) {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          continue;
        }
        const std::string cells = "cells " + std::to_string(kCells) + "\n";
        (void)!send(fd, cells.data(), cells.size(), MSG_NOSIGNAL);
        fd_ = fd;
        continue;
      }
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n <= 0) {
        close(fd_);
        fd_ = -1;  // BRLTTY ended: the next one connects again
        continue;
      }
      pending.append(buffer, static_cast<size_t>(n));
      for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
        Line(pending.substr(0, end));
        pending.erase(0, end + 1);
      }
    }
  }
  // `Visual "text"` and `Braille "dots|dots|..."`, with \" and \\ escaped.
  void Line(const std::string& line) {
    const size_t open = line.find('"'), close_quote = line.rfind('"');
    if (open == std::string::npos || close_quote <= open) return;
    std::string value;
    for (size_t i = open + 1; i < close_quote; ++i) {
      if (line[i] == '\\' && i + 1 < close_quote) ++i;
      value += line[i];
    }
    std::lock_guard<std::mutex> lock(mu_);
    if (line.starts_with("Visual")) {
      text_ = value;
    } else if (line.starts_with("Braille")) {
      dots_.clear();
      std::stringstream cells(value);
      for (std::string cell; std::getline(cells, cell, '|');) dots_.push_back(cell);
    }
  }

  LoopbackListener listener_;
  std::atomic<int> fd_{-1};
  std::atomic<bool> stop_{false};
  std::mutex mu_;
  std::string text_;
  std::vector<std::string> dots_;
  std::thread reader_;
};

// BRLTTY in the foreground on the virtual display, its BrlAPI on 127.0.0.1:4101 + api.
class Brltty final {
 public:
  Brltty(const std::string& dir, uint16_t display_port, int api) {
    std::filesystem::create_directories(dir);
    const std::vector<std::string> args = {
        "brltty",       "-n",        "-q",
        "-f",           "/dev/null", "-F",
        dir + "/prefs", "-W",        dir,
        "-U",           dir,         "-P",
        dir + "/pid",   "-L",        dir + "/log",
        "-l",           "info",      "-b",
        "vr",           "-d",        "client:127.0.0.1:" + std::to_string(display_port),
        "-x",           "no",        "-s",
        "no",           "-A",        "host=127.0.0.1:" + std::to_string(api) + ",auth=none"};
    const std::string messages = dir + "/stderr";
    pid_ = fork();
    if (pid_ == 0) {
      // Its first messages, before the log file opens, go beside the log.
      const int fd = open(messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd >= 0) dup2(fd, 2);
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
  }
  ~Brltty() { Stop(); }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

class BrailleDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (FindProgram("brltty").empty()) {
      GTEST_SKIP() << "brltty is not installed (scripts/packages-check.txt)";
    }
    if (FindProgram("tmux").empty()) GTEST_FAIL() << "tmux is not installed";
    const std::string config = DataRoot() + "/KORVAL.INI";
    if (!std::filesystem::exists(config)) {
      GTEST_FAIL() << "no installation data under " << DataRoot() << " (target voice_data)";
    }
    char dir[] = "/tmp/braille_display_test.XXXXXX";
    dir_ = mkdtemp(dir);
    std::filesystem::create_directories(dir_ + "/xdg/korval");
    std::ofstream(dir_ + "/xdg/korval/KORVAL.INI", std::ios::binary)
        << FileText(config) << "\r\n[TESSARON]\r\nSERVIDOR=127.0.0.1:" << translator_.port()
        << "\r\n";
    api_ = FreePortAbove(4101) - 4101;
    socket_ = "tessaron-braille-" + std::to_string(getpid());
  }
  void TearDown() override {
    if (!socket_.empty()) Tmux({"kill-server"});
    brltty_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  void StartBrltty() {
    brltty_ = std::make_unique<Brltty>(dir_ + "/brltty", display_.port(), api_);
    ASSERT_TRUE(WaitUntil([&] { return display_.connected(); })) << FileText(dir_ + "/brltty/log");
  }
  // The program in an 80 x 25 tmux session, BrlAPI pointed at the test's BRLTTY; in the
  // window when `x_display` names an X server.
  void StartProgram(const std::string& x_display = "") {
    std::ofstream script(dir_ + "/run.sh");
    script << "unset DISPLAY WAYLAND_DISPLAY WINDOWID WINDOWPATH XDG_VTNR\n";
    // In the window, SDL opens D-Bus, whose library keeps allocations to the process's end:
    // the sanitizer build's leak check is left to the runs without a window.
    if (!x_display.empty()) {
      script << "export DISPLAY=" << x_display << " ASAN_OPTIONS=detect_leaks=0\n";
    }
    script << "export XDG_CONFIG_HOME='" << dir_ << "/xdg' TESSARON_DATA_ROOT='" << DataRoot()
           << "' SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null SDL_DISKAUDIODELAY=1"
           << " BRLAPI_HOST=127.0.0.1:" << api_ << " BRLAPI_AUTH=none\n'" << TESSARON_PROGRAM_BINARY
           << "' 2>stderr.txt\necho $? > exit.txt\n";
    script.close();
    ASSERT_EQ(Tmux({"-f", "/dev/null", "new-session", "-d", "-s", "t", "-x", "80", "-y", "25", "-c",
                    dir_, "sh " + dir_ + "/run.sh"}),
              0);
  }
  std::string Screen() {
    std::string out;
    FILE* pipe = popen(("tmux -L " + socket_ + " capture-pane -p -t t 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
    return out;
  }
  bool WaitForScreen(const std::string& text) {
    return WaitUntil([&] { return Screen().find(text) != std::string::npos; });
  }
  bool WaitForDisplay(const std::string& text) {
    return WaitUntil([&] { return display_.Text().find(text) != std::string::npos; });
  }
  void Keys(const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"send-keys", "-t", "t"};
    args.insert(args.end(), keys.begin(), keys.end());
    Tmux(args);
  }
  void Type(const std::string& text) { Tmux({"send-keys", "-t", "t", "-l", text}); }
  int Tmux(const std::vector<std::string>& args) {
    std::vector<std::string> command = {"tmux", "-L", socket_};
    command.insert(command.end(), args.begin(), args.end());
    return RunProgram(command);
  }
  // Through the menus (Portuguese to English, typed phrases, to the screen) to the prompt.
  void ToThePrompt() {
    ASSERT_TRUE(WaitForScreen("ngua original com as setas")) << Screen();
    Keys({"Down", "Enter"});
    ASSERT_TRUE(WaitForScreen("ngua destino com as setas")) << Screen();
    Keys({"Enter"});
    ASSERT_TRUE(WaitForScreen("o objeto a traduzir")) << Screen();
    Keys({"Enter"});
    ASSERT_TRUE(WaitForScreen("com as setas o destino")) << Screen();
    Keys({"Enter"});
    ASSERT_TRUE(WaitForScreen("Tecle a frase:")) << Screen();
  }
  void ToTheEnd() {
    ASSERT_TRUE(WaitForScreen("Tecle a frase:")) << Screen();
    Keys({"Enter"});
    ASSERT_TRUE(WaitForScreen("Deseja fazer mais")) << Screen();
    Type("n");
    ASSERT_TRUE(WaitUntil([&] { return !FileText(dir_ + "/exit.txt").empty(); })) << Screen();
    EXPECT_EQ(FileText(dir_ + "/exit.txt"), "0\n") << FileText(dir_ + "/stderr.txt");
  }

  // Translates each phrase as "[phrase]".
  StandInServer translator_{[](const StandInRequest& request) {
    std::string text = request.query.count("text") ? request.query.at("text") : "";
    if (text.starts_with("@#@")) text.erase(0, 3);
    return StandInAnswer{200, "<span>@ # @ [" + text + "]</span>"};
  }};
  VirtualDisplay display_;
  std::unique_ptr<Brltty> brltty_;
  std::string dir_, socket_;
  int api_ = 0;
};

// Typing shows the editor's field with the cursor as dots 7-8; a routing key moves the
// cursor, and typing goes on there; the translation that is spoken stays on the display.
TEST_F(BrailleDisplayTest, TheEditorsFieldTheRoutingKeysAndTheTranslationOnTheDisplay) {
  ASSERT_NO_FATAL_FAILURE(StartBrltty());
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  // The first menu's option, Portuguese after one Down.
  ASSERT_TRUE(WaitForScreen("ngua original com as setas")) << Screen();
  Keys({"Down"});
  ASSERT_TRUE(WaitForDisplay("Portugu\xc3\xaas")) << display_.Text();
  Keys({"Enter"});
  ASSERT_TRUE(WaitForScreen("ngua destino com as setas")) << Screen();
  Keys({"Enter"});
  ASSERT_TRUE(WaitForScreen("o objeto a traduzir")) << Screen();
  Keys({"Enter"});
  ASSERT_TRUE(WaitForScreen("com as setas o destino")) << Screen();
  Keys({"Enter"});
  ASSERT_TRUE(WaitForScreen("Tecle a frase:")) << Screen();

  Type("a casa grande");
  ASSERT_TRUE(WaitUntil([&] {
    return display_.Text().starts_with("a casa grande ") &&
           display_.CursorCells() == std::vector<int>{13};
  })) << display_.Text();
  display_.Press("Route 2");  // the third cell: the "c"
  ASSERT_TRUE(WaitUntil([&] { return display_.CursorCells() == std::vector<int>{2}; }))
      << display_.Text();
  Type("x");
  ASSERT_TRUE(WaitForDisplay("a xcasa grande")) << display_.Text();
  EXPECT_EQ(display_.CursorCells(), std::vector<int>{3});
  Keys({"Enter"});
  ASSERT_TRUE(WaitForScreen("Editore a resposta.")) << Screen();
  ASSERT_TRUE(WaitForDisplay("[a xcasa grande]")) << display_.Text();
  Keys({"Enter"});  // leaves the editor
  ASSERT_NO_FATAL_FAILURE(ToTheEnd());
}

// Started before BRLTTY, the program finds it when it comes; when it goes away in the
// middle of the work nothing is heard of it, and the program goes on to its normal end.
TEST_F(BrailleDisplayTest, ABrlttyStartedLaterIsFoundAndOneThatEndsIsDroppedQuietly) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ASSERT_TRUE(WaitForScreen("ngua original com as setas")) << Screen();
  ASSERT_NO_FATAL_FAILURE(StartBrltty());
  ASSERT_TRUE(WaitForDisplay("Ingl\xc3\xaas")) << display_.Text();  // the option selected
  Keys({"Down"});
  ASSERT_TRUE(WaitForDisplay("Portugu\xc3\xaas")) << display_.Text();
  brltty_->Stop();
  Keys({"Enter"});
  ASSERT_TRUE(WaitForScreen("ngua destino com as setas")) << Screen();
  Keys({"Enter"});
  ASSERT_TRUE(WaitForScreen("o objeto a traduzir")) << Screen();
  Keys({"Enter"});
  ASSERT_TRUE(WaitForScreen("com as setas o destino")) << Screen();
  Keys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(ToTheEnd());
  // Nothing said of it either: nothing on standard error but SDL's notices of its disk
  // audio driver.
  std::stringstream errors(FileText(dir_ + "/stderr.txt"));
  for (std::string line; std::getline(errors, line);) {
    EXPECT_TRUE(line.find("SDL disk i/o audio driver") != std::string::npos ||
                line.find("Writing to file [/dev/null]") != std::string::npos)
        << line;
  }
}

// In its own window the program takes the display for that window (taken again once the
// window is open, by the window's X11 id): the display shows what the window shows. Which
// window has the focus is for an X session's focus teller to tell BRLTTY; without a screen
// driver BRLTTY gives the display to the program's window whatever it is told.
TEST_F(BrailleDisplayTest, InItsWindowTheProgramShowsOnTheDisplayToo) {
  for (const char* tool : {"Xvfb", "xdotool"}) {
    if (FindProgram(tool).empty()) GTEST_FAIL() << tool << " is not installed";
  }
  Xvfb xvfb;
  std::string error;
  ASSERT_TRUE(xvfb.Start(&error)) << error;
  ASSERT_NO_FATAL_FAILURE(StartBrltty());
  ASSERT_NO_FATAL_FAILURE(StartProgram(xvfb.display()));
  auto xdotool = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"xdotool"});
    setenv("DISPLAY", xvfb.display().c_str(), 1);
    const int status = RunProgram(args);
    unsetenv("DISPLAY");
    return status;
  };
  ASSERT_TRUE(WaitUntil([&] {
    return xdotool({"search", "--onlyvisible", "--name", "Tessaron", "windowfocus"}) == 0;
  })) << FileText(dir_ + "/stderr.txt");
  ASSERT_TRUE(WaitForDisplay("Ingl\xc3\xaas")) << display_.Text();
  ASSERT_EQ(xdotool({"key", "Down"}), 0);
  EXPECT_TRUE(WaitForDisplay("Portugu\xc3\xaas")) << display_.Text();
}

}  // namespace
}  // namespace tessaron
