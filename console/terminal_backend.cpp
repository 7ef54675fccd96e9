// The terminal surface: the console full screen on a terminal (raw mode, alternate screen),
// or, when standard input or output is not a terminal, plain text lines out and key bytes
// in, so the program also runs in a pipe. The only file that touches termios.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>

#include "base/cp1252.h"
#include "base/files.h"
#include "base/monotonic_time.h"
#include "console/backend.h"
#include "console/terminal_keys.h"
#include "console/terminal_painter.h"

namespace tessaron {
namespace {

// Everything a signal handler needs to give the terminal back, kept where it can reach it.
// Only one terminal surface is open at a time.
struct SavedTerminal {
  struct termios modes;
  volatile sig_atomic_t raw = 0;  // raw mode and the alternate screen are on
  int wake_write_fd = -1;
  volatile sig_atomic_t resized = 0;
  int saved_stderr = -1;  // the terminal, while standard error goes to the message log
};
SavedTerminal g_saved;

constexpr char kEnterScreen[] = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[?1004h\x1b[0m\x1b[2J";
constexpr char kLeaveScreen[] = "\x1b[?1004l\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";

void WriteAllRaw(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// Async-signal-safe.
void RestoreTerminalNow() {
  if (!g_saved.raw) return;
  g_saved.raw = 0;
  WriteAllRaw(STDOUT_FILENO, kLeaveScreen, sizeof(kLeaveScreen) - 1);
  tcsetattr(STDIN_FILENO, TCSANOW, &g_saved.modes);
  if (g_saved.saved_stderr >= 0) {
    dup2(g_saved.saved_stderr, STDERR_FILENO);
    close(g_saved.saved_stderr);
    g_saved.saved_stderr = -1;
  }
}

// While the screen is ours, what libraries print on standard error (the sound system's
// complaints, for one) would land in the middle of it; it goes to a log file instead:
// $XDG_CACHE_HOME/tessaron/messages.log, by default ~/.cache/tessaron/messages.log.
void SendStandardErrorToLog() {
  if (!isatty(STDERR_FILENO)) return;
  const char* cache = getenv("XDG_CACHE_HOME");
  std::string dir;
  if (cache != nullptr && cache[0] == '/') {
    dir = cache;
  } else if (const char* home = getenv("HOME"); home != nullptr && home[0] != '\0') {
    dir = std::string(home) + "/.cache";
  } else {
    return;
  }
  dir += "/tessaron";
  if (!MakeDirectories(dir)) return;
  int log = open((dir + "/messages.log").c_str(),
                 O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (log < 0) return;
  g_saved.saved_stderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (g_saved.saved_stderr >= 0) dup2(log, STDERR_FILENO);
  close(log);
}

void OnEndingSignal(int sig) {
  RestoreTerminalNow();
  if (sig == SIGHUP) _exit(255);  // the terminal went away: as a closed window
  signal(sig, SIG_DFL);
  raise(sig);
}

void OnResize(int) {
  g_saved.resized = 1;
  if (g_saved.wake_write_fd >= 0) {
    char b = 'r';
    (void)!write(g_saved.wake_write_fd, &b, 1);
  }
}

class TerminalBackend final : public Backend {
 public:
  TerminalBackend()
      : decoder_([this](const InputEvent& e) { events_.push_back(e); },
                 !(isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))) {}
  ~TerminalBackend() override { Close(); }

  bool Open(const DisplaySettings& settings, std::string_view title,
            const ScreenPlanes* planes) override;
  void Close() override;

  void DrawSpan(int row, int from, int to) override {
    if (!full_screen_ || !planes_) return;
    std::string out;
    painter_->PaintSpan(*planes_, row, from, to, &out);
    Output(out);
  }
  void Redraw() override {
    if (!full_screen_ || !planes_) return;
    std::string out;
    painter_->PaintAll(*planes_, &out);
    Output(out);
  }
  void ScrolledUp() override {
    if (!full_screen_ || !planes_) return;
    std::string out;
    painter_->PaintScrolledUp(*planes_, &out);
    Output(out);
  }
  void WriteText(std::string_view bytes) override;
  void Beep() override {
    if (full_screen_) Output("\a");
  }
  void SetTitle(std::string_view title) override {
    if (full_screen_) Output(TerminalTitleSequence(title));
  }
  void ShowCaret(int column, int row) override {
    caret_ = true;
    caret_column_ = std::min(column, kScreenColumns - 1);
    caret_row_ = row;
    if (full_screen_) Output("");
  }
  void HideCaret() override {
    caret_ = false;
    if (full_screen_) Output("\x1b[?25l");
  }
  bool PutClipboard(std::string_view text) override {
    clipboard_ = std::string(text);
    return true;
  }
  std::optional<std::string> GetClipboard() override { return clipboard_; }

  bool PollEvent(InputEvent* event) override {
    if (events_.empty()) ReadInput(0);
    if (events_.empty()) return false;
    *event = events_.front();
    events_.pop_front();
    return true;
  }
  void WaitForEvent(int64_t timeout_ms) override {
    if (events_.empty()) ReadInput(timeout_ms);
  }
  void Wake() override {
    char b = 'w';
    (void)!write(wake_[1], &b, 1);
  }

 private:
  void ReadInput(int64_t timeout_ms);
  void Output(std::string_view bytes);  // writes, then puts the caret back
  void Gone() {
    if (!gone_) events_.push_back({InputType::kQuit});
    gone_ = true;
  }
  void QuerySize();

  bool open_ = false;
  bool full_screen_ = false;
  bool gone_ = false;
  bool input_ended_ = false;  // standard input (not a terminal) reached its end
  const ScreenPlanes* planes_ = nullptr;
  std::unique_ptr<TerminalPainter> painter_;
  TerminalKeyDecoder decoder_;
  std::deque<InputEvent> events_;
  int64_t last_byte_ms_ = 0;
  int wake_[2] = {-1, -1};
  bool caret_ = false;
  int caret_column_ = 0, caret_row_ = 0;
  std::string clipboard_;
  struct sigaction old_actions_[4] = {};
};

constexpr int kSignals[4] = {SIGTERM, SIGINT, SIGHUP, SIGWINCH};

bool TerminalBackend::Open(const DisplaySettings& settings, std::string_view title,
                           const ScreenPlanes* planes) {
  if (open_) return true;
  if (pipe(wake_) != 0) return false;
  for (int fd : wake_) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  fcntl(wake_[0], F_SETFD, FD_CLOEXEC);
  fcntl(wake_[1], F_SETFD, FD_CLOEXEC);
  planes_ = planes;
  open_ = true;
  // A reader that went away makes writes fail (and the program end), not kill the process.
  signal(SIGPIPE, SIG_IGN);
  full_screen_ =
      isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && tcgetattr(STDIN_FILENO, &g_saved.modes) == 0;
  if (!full_screen_) return true;

  struct termios raw = g_saved.modes;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  g_saved.wake_write_fd = wake_[1];
  struct sigaction action = {};
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 4; ++i) {
    action.sa_handler = kSignals[i] == SIGWINCH ? OnResize : OnEndingSignal;
    sigaction(kSignals[i], &action, &old_actions_[i]);
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  g_saved.raw = 1;
  SendStandardErrorToLog();

  painter_ = std::make_unique<TerminalPainter>(settings, TerminalHasTrueColor(getenv("COLORTERM")));
  QuerySize();
  std::string out = kEnterScreen;
  out += TerminalTitleSequence(title);
  painter_->PaintAll(*planes_, &out);
  Output(out);
  return true;
}

void TerminalBackend::Close() {
  if (!open_) return;
  open_ = false;
  if (full_screen_) {
    RestoreTerminalNow();
    for (int i = 0; i < 4; ++i) sigaction(kSignals[i], &old_actions_[i], nullptr);
    g_saved.wake_write_fd = -1;
  }
  for (int& fd : wake_) {
    close(fd);
    fd = -1;
  }
  planes_ = nullptr;
}

void TerminalBackend::QuerySize() {
  struct winsize ws = {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    painter_->SetSize(ws.ws_col, ws.ws_row);
  } else {
    painter_->SetSize(kScreenColumns, kScreenRows);
  }
}

void TerminalBackend::Output(std::string_view bytes) {
  if (gone_) return;
  std::string out(bytes);
  if (caret_) {
    out += TerminalPainter::MoveTo(caret_column_, caret_row_);
    out += "\x1b[?25h";
  }
  const char* data = out.data();
  size_t size = out.size();
  while (size > 0) {
    ssize_t n = write(STDOUT_FILENO, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      struct pollfd p = {STDOUT_FILENO, POLLOUT, 0};
      if (poll(&p, 1, 1000) > 0) continue;
    }
    if (n <= 0) return Gone();
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// Without a terminal the output is the text the program writes, line by line: printable
// bytes as UTF-8, LF as the line end; the screen's positioning bytes mean nothing in a pipe.
void TerminalBackend::WriteText(std::string_view bytes) {
  if (full_screen_ || !open_ || gone_) return;
  std::string text;
  for (char c : bytes) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b == '\n' || b >= 0x20) text += c;
  }
  if (!text.empty()) Output(Cp1252ToUtf8(text));
}

void TerminalBackend::ReadInput(int64_t timeout_ms) {
  if (gone_ || !open_) return;
  struct pollfd fds[2] = {{input_ended_ ? -1 : STDIN_FILENO, POLLIN, 0}, {wake_[0], POLLIN, 0}};
  int64_t wait = timeout_ms;
  if (decoder_.Pending()) {
    int64_t left = TerminalKeyDecoder::kEscTimeoutMs - (MonotonicMs() - last_byte_ms_);
    if (left < 0) left = 0;
    if (wait < 0 || wait > left) wait = left;
  }
  int ready = poll(fds, 2, wait < 0 ? -1 : static_cast<int>(std::min<int64_t>(wait, 1 << 30)));
  if (ready > 0 && (fds[1].revents & POLLIN)) {
    char drain[64];
    while (read(wake_[0], drain, sizeof(drain)) > 0) {
    }
  }
  if (g_saved.resized) {
    g_saved.resized = 0;
    if (full_screen_) {
      QuerySize();
      painter_->Forget();
      Output("\x1b[0m\x1b[2J");
      events_.push_back({InputType::kExpose});
    }
  }
  if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
    unsigned char buf[256];
    ssize_t n = read(STDIN_FILENO, buf, sizeof(buf));
    if (n > 0) {
      last_byte_ms_ = MonotonicMs();
      for (ssize_t i = 0; i < n; ++i) decoder_.Add(buf[i]);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      decoder_.Idle(TerminalKeyDecoder::kEscTimeoutMs);  // keys typed before the end count
      if (full_screen_) {
        Gone();  // the terminal hung up
      } else {
        // The keys before the end of a pipe are all read before the program ends.
        input_ended_ = true;
        events_.push_back({InputType::kInputEnded});
      }
    }
  }
  if (decoder_.Pending()) decoder_.Idle(MonotonicMs() - last_byte_ms_);
}

}  // namespace

std::unique_ptr<Backend> MakeTerminalBackend() { return std::make_unique<TerminalBackend>(); }

}  // namespace tessaron
