// The terminal surface: the console full screen on a terminal (raw mode, alternate screen),
// or, when standard input or output is not a terminal, plain text lines out and key bytes
// in, so the program also runs in a pipe. The only file that touches termios.
//
// Input is read only as the console's key queue has room for it: what the program is not
// ready for stays in the kernel, so fast typing, a paste or a long pipe loses nothing.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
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
#include "console/terminal_key_protocol.h"
#include "console/terminal_keys.h"
#include "console/terminal_painter.h"

namespace tessaron {
namespace {

// Everything a signal handler needs to give the terminal back, kept where it can reach it.
// Only one terminal surface is open at a time.
struct SavedTerminal {
  struct termios modes;
  volatile sig_atomic_t raw = 0;           // raw mode and the alternate screen are on
  volatile sig_atomic_t key_protocol = 0;  // the keyboard protocol's flags were pushed
  int wake_write_fd = -1;
  volatile sig_atomic_t resized = 0;
  int saved_stderr = -1;  // the terminal, while standard error goes to the message log
};
SavedTerminal g_saved;

// Alternate screen, no line wrap, no cursor, focus reports, bracketed paste; and back.
constexpr char kEnterScreen[] = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[?1004h\x1b[?2004h\x1b[0m\x1b[2J";
constexpr char kLeaveScreen[] = "\x1b[?2004l\x1b[?1004l\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";

// The keyboard protocol that reports releases: its flags asked for (pushed on the
// terminal's own stack), taken back (popped), and the query of the flags in force followed
// by the device attributes query every terminal answers, so that a terminal without the
// protocol is known by answering only the second.
constexpr char kPushKeyProtocol[] = "\x1b[>31u";
constexpr char kPopKeyProtocol[] = "\x1b[<u";
constexpr char kQueryKeyProtocol[] = "\x1b[?u\x1b[c";
static_assert(kRequestedKeyProtocolFlags == 31, "kPushKeyProtocol asks for these flags");
// How long a terminal has to answer a query; a remote one may need a while.
constexpr int64_t kReplyWaitMs = 1000;

// Room the key queue must have before another key is handed over: an extended key takes two
// bytes.
constexpr int kRoomForAKey = 2;

bool IsKeyEvent(InputType type) {
  return type == InputType::kKeyDown || type == InputType::kKeyUp || type == InputType::kCharacter;
}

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
  if (g_saved.key_protocol) {
    g_saved.key_protocol = 0;
    WriteAllRaw(STDOUT_FILENO, kPopKeyProtocol, sizeof(kPopKeyProtocol) - 1);
  }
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
  const int saved_errno = errno;  // the interrupted code may be about to look at it
  g_saved.resized = 1;
  if (g_saved.wake_write_fd >= 0) {
    char b = 'r';
    (void)!write(g_saved.wake_write_fd, &b, 1);
  }
  errno = saved_errno;
}

// Holds SIGPIPE back from this thread while standard output is written, so a reader that
// went away shows as EPIPE (the surface is gone, and the program ends through the console
// with the terminal given back) instead of killing the process. A SIGPIPE the write raised
// is taken off the pending set before the mask is put back. The rest of the process keeps
// the default: sockets send with MSG_NOSIGNAL.
class SigpipeHeld final {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
  }
  ~SigpipeHeld() {
    if (raised_ && !was_pending_) {
      const struct timespec now = {0, 0};
      while (sigtimedwait(&pipe_, nullptr, &now) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;
  void Raised() { raised_ = true; }

 private:
  sigset_t pipe_, old_;
  bool was_pending_ = false;
  bool raised_ = false;
};

class TerminalBackend final : public Backend {
 public:
  TerminalBackend()
      : decoder_([this](const InputEvent& e) { events_.push_back(e); },
                 !(isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))) {
    decoder_.set_reply_sink([this](const TerminalReply& reply) { OnReply(reply); });
  }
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
  bool ShowsTextStream() const override { return open_ && !full_screen_; }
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

  bool ReportKeyReleases(bool on) override;
  void SetKeyRoom(int bytes) override { key_room_ = bytes; }
  bool PollEvent(InputEvent* event) override {
    if (events_.empty()) ReadInput(0);
    if (!Deliverable()) return false;
    *event = events_.front();
    events_.pop_front();
    return true;
  }
  void WaitForEvent(int64_t timeout_ms) override {
    if (!Deliverable()) ReadInput(timeout_ms);
  }
  void Wake() override {
    char b = 'w';
    (void)!write(wake_[1], &b, 1);
  }

 private:
  // The next event may be handed over: any event but a key at once, a key while the queue
  // has room for it.
  bool Deliverable() const {
    return !events_.empty() && (!IsKeyEvent(events_.front().type) || key_room_ >= kRoomForAKey);
  }
  // Waits at most timeout_ms (< 0: no limit) for input, a wake-up or a resize; reads
  // standard input only when every event read before has been taken and keys have room.
  void ReadInput(int64_t timeout_ms);
  void InputAtEnd();
  void Output(std::string_view bytes);  // writes, then puts the caret back
  // The terminal or the output went away: the program ends before any key still waiting.
  void Gone() {
    if (!gone_) events_.push_front({InputType::kQuit});
    gone_ = true;
  }
  void QuerySize();
  void OnReply(const TerminalReply& reply);
  // Writes `query` and reads input until the device attributes come back, at most
  // kReplyWaitMs; keys read meanwhile are kept for the console.
  void AwaitReply(std::string_view query);
  void PopKeyProtocol();

  enum class KeyProtocol : uint8_t { kUnknown, kAbsent, kPresent };
  KeyProtocol key_protocol_ = KeyProtocol::kUnknown;
  int protocol_flags_ = -1;       // the flags the terminal last reported; -1: none yet
  bool awaiting_push_ = false;    // the next flags report answers our push
  bool device_answered_ = false;  // the device attributes came back
  bool open_ = false;
  bool full_screen_ = false;
  bool gone_ = false;
  bool input_ended_ = false;  // standard input reached its end (or is not open)
  const ScreenPlanes* planes_ = nullptr;
  std::unique_ptr<TerminalPainter> painter_;
  TerminalKeyDecoder decoder_;
  std::deque<InputEvent> events_;  // decoded, not yet taken by the console
  int key_room_ = 64;              // as the console last said (SetKeyRoom)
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
  if (pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  planes_ = planes;
  open_ = true;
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

bool TerminalBackend::ReportKeyReleases(bool on) {
  if (!on) {
    PopKeyProtocol();
    return false;
  }
  if (!full_screen_ || gone_) return false;
  if (decoder_.key_protocol()) return true;
  if (key_protocol_ == KeyProtocol::kUnknown) {
    protocol_flags_ = -1;
    AwaitReply(kQueryKeyProtocol);
    key_protocol_ = protocol_flags_ >= 0 ? KeyProtocol::kPresent : KeyProtocol::kAbsent;
  }
  if (key_protocol_ == KeyProtocol::kAbsent) return false;
  g_saved.key_protocol = 1;
  awaiting_push_ = true;
  AwaitReply(std::string(kPushKeyProtocol) + kQueryKeyProtocol);
  awaiting_push_ = false;
  if (decoder_.key_protocol()) return true;
  PopKeyProtocol();  // the terminal does not report what chords need
  return false;
}

void TerminalBackend::PopKeyProtocol() {
  decoder_.set_key_protocol(false);
  if (!g_saved.key_protocol) return;
  g_saved.key_protocol = 0;
  Output(kPopKeyProtocol);
}

// Runs inside the decoder, between the answer and the bytes after it: keys that follow the
// answer to our push are the protocol's.
void TerminalBackend::OnReply(const TerminalReply& reply) {
  if (reply.kind == TerminalReply::kDeviceAttributes) {
    device_answered_ = true;
    return;
  }
  protocol_flags_ = reply.flags;
  if (awaiting_push_ && (reply.flags & kKeyProtocolReleaseFlags) == kKeyProtocolReleaseFlags) {
    decoder_.set_key_protocol(true);
  }
}

void TerminalBackend::AwaitReply(std::string_view query) {
  device_answered_ = false;
  Output(query);
  const int64_t deadline = MonotonicMs() + kReplyWaitMs;
  while (!device_answered_ && !gone_ && !input_ended_) {
    const int64_t left = deadline - MonotonicMs();
    if (left <= 0) return;
    struct pollfd p = {STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    if (p.revents & POLLNVAL) return InputAtEnd();
    unsigned char buf[256];
    const ssize_t n = read(STDIN_FILENO, buf, sizeof(buf));
    if (n > 0) {
      last_byte_ms_ = MonotonicMs();
      for (ssize_t i = 0; i < n; ++i) decoder_.Add(buf[i]);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      return InputAtEnd();
    }
  }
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
  SigpipeHeld held;
  while (size > 0) {
    ssize_t n = write(STDOUT_FILENO, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EPIPE) held.Raised();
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
  const bool read_keys = !input_ended_ && events_.empty() && key_room_ >= kRoomForAKey;
  struct pollfd fds[2] = {{read_keys ? STDIN_FILENO : -1, POLLIN, 0}, {wake_[0], POLLIN, 0}};
  int64_t wait = timeout_ms;
  if (read_keys && decoder_.Pending()) {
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
      events_.push_front({InputType::kExpose});  // not kept behind keys that wait for room
    }
  }
  if (!read_keys) return;
  if (ready > 0 && (fds[0].revents & POLLNVAL)) return InputAtEnd();  // no standard input
  if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
    // At most this much at a time: a chunk is decoded into events_ and handed over as the
    // queue takes it; standard input is read again only once all of it has gone.
    unsigned char buf[256];
    ssize_t n = read(STDIN_FILENO, buf, sizeof(buf));
    if (n > 0) {
      last_byte_ms_ = MonotonicMs();
      for (ssize_t i = 0; i < n; ++i) decoder_.Add(buf[i]);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      return InputAtEnd();
    }
  }
  // A held Esc is the Esc key once no byte has followed it for its time.
  if (decoder_.Pending()) decoder_.Idle(MonotonicMs() - last_byte_ms_);
}

void TerminalBackend::InputAtEnd() {
  decoder_.End();  // keys typed before the end count
  input_ended_ = true;
  if (full_screen_) {
    Gone();  // the terminal hung up
  } else {
    // Every key before the end of a pipe is read before the program ends.
    events_.push_back({InputType::kInputEnded});
  }
}

}  // namespace

std::unique_ptr<Backend> MakeTerminalBackend() { return std::make_unique<TerminalBackend>(); }

}  // namespace tessaron
