#include "braille_display/brlapi_display.h"

#include <brlapi.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/cp1252.h"
#include "braille_display/display_setting.h"
#include "console/window_id.h"

namespace tessaron {
namespace {

// How long the display's thread waits between tries while no BRLTTY answers.
constexpr int kRetryMs = 3000;
// How long destroying the display waits for its thread; a try held up by the network is
// left to end on its own.
constexpr auto kEndWait = std::chrono::milliseconds(150);

// What the main thread and the display's thread share. Both hold it, so whichever ends
// last frees it.
struct Shared {
  Shared() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
      wake_read = fds[0];
      wake_write = fds[1];
    }
  }
  ~Shared() {
    if (wake_read >= 0) close(wake_read);
    if (wake_write >= 0) close(wake_write);
  }
  // Wakes the display's thread from its wait.
  void Wake() {
    const char byte = 1;
    if (wake_write >= 0) (void)!write(wake_write, &byte, 1);
  }
  void DrainWake() {
    char bytes[64];
    while (wake_read >= 0 && read(wake_read, bytes, sizeof bytes) > 0) {
    }
  }

  std::mutex mu;
  std::condition_variable ended_cv;
  bool stop = false;                     // guarded by mu
  bool ended = false;                    // guarded by mu
  std::vector<BrailleEvent> events;      // guarded by mu
  std::function<void()> events_waiting;  // called with mu held, never after stop
  std::string cells;                     // guarded by mu
  int cursor_cell = 0;                   // guarded by mu
  bool changed = false;                  // guarded by mu: cells not written yet
  int wake_read = -1, wake_write = -1;
};

// A failure BrlAPI reports later than the call that caused it would by default end the
// program; here it only makes that call fail, and the connection is dropped.
void BRLAPI_STDCALL IgnoreException(brlapi_handle_t*, int, brlapi_packetType_t, const void*,
                                    size_t) {}

// One connection to BRLTTY. The display's thread only.
class Connection final {
 public:
  ~Connection() { Close(); }

  // Connects, takes the display for the program's window (`window`, its X11 id) or, with
  // 0, its terminal, and the keys it uses; false when no usable display answers.
  bool Open(uint32_t window, int* width) {
    storage_ = std::make_unique<unsigned char[]>(brlapi_getHandleSize());
    handle_ = reinterpret_cast<brlapi_handle_t*>(storage_.get());
    if (brlapi__openConnection(handle_, nullptr, nullptr) == BRLAPI_INVALID_FILE_DESCRIPTOR) {
      storage_.reset();
      handle_ = nullptr;
      return false;
    }
    brlapi__setExceptionHandler(handle_, IgnoreException);
    unsigned int columns = 0, rows = 0;
    if (brlapi__getDisplaySize(handle_, &columns, &rows) < 0 || columns == 0 ||
        !EnterTtyMode(window)) {
      Close();
      return false;
    }
    // Only panning and routing; every other key goes on working BRLTTY.
    const brlapi_keyCode_t route = BRLAPI_KEY_TYPE_CMD | BRLAPI_KEY_CMD_ROUTE;
    const brlapi_keyCode_t pans[] = {BRLAPI_KEY_TYPE_CMD | BRLAPI_KEY_CMD_FWINLT,
                                     BRLAPI_KEY_TYPE_CMD | BRLAPI_KEY_CMD_FWINRT};
    if (brlapi__ignoreKeys(handle_, brlapi_rangeType_all, nullptr, 0) < 0 ||
        brlapi__acceptKeys(handle_, brlapi_rangeType_command, &route, 1) < 0 ||
        brlapi__acceptKeys(handle_, brlapi_rangeType_key, pans, 2) < 0) {
      Close();
      return false;
    }
    *width = static_cast<int>(columns);
    return true;
  }

  // The window under the X session's place (BrlAPI puts WINDOWPATH before it), as the
  // focus teller of the session (xbrlapi) names windows. Else the terminal the program runs
  // in; where that cannot be told (a terminal that is no virtual console and names no
  // window), the place the session's environment gives.
  bool EnterTtyMode(uint32_t window) {
    if (window != 0) {
      const int path[] = {static_cast<int>(window)};
      return brlapi__enterTtyModeWithPath(handle_, path, 1, "") >= 0;
    }
    return brlapi__enterTtyMode(handle_, BRLAPI_TTY_DEFAULT, "") >= 0 ||
           brlapi__enterTtyModeWithPath(handle_, nullptr, 0, "") >= 0;
  }

  int fd() const { return handle_ ? brlapi__getFileDescriptor(handle_) : -1; }

  // The cells as characters (one per cell, in the user's Braille table), the cursor's cell
  // with dots 7 and 8 added. False when the connection is gone.
  bool Write(const std::string& cells, int cursor_cell) {
    if (cells.empty()) return true;
    const std::string text = Cp1252ToUtf8(cells);  // one character for each byte
    std::vector<unsigned char> dots(cells.size(), 0);
    if (cursor_cell >= 1 && cursor_cell <= static_cast<int>(cells.size())) {
      dots[cursor_cell - 1] = BRLAPI_DOT7 | BRLAPI_DOT8;
    }
    brlapi_writeArguments_t args = BRLAPI_WRITEARGUMENTS_INITIALIZER;
    args.regionBegin = 1;
    args.regionSize = -static_cast<int>(cells.size());  // and blanks to the display's end
    args.text = text.c_str();
    args.textSize = static_cast<int>(text.size());
    args.orMask = dots.data();
    args.cursor = BRLAPI_CURSOR_OFF;
    args.charset = "UTF-8";
    return brlapi__write(handle_, &args) >= 0;
  }

  // Takes the keys BRLTTY sent; false when the connection is gone.
  bool ReadKeys(std::vector<BrailleKey>* keys) {
    for (;;) {
      brlapi_keyCode_t code = 0;
      const int got = brlapi__readKey(handle_, 0, &code);
      if (got == 0) return true;
      if (got < 0) {
        if (brlapi_errno == BRLAPI_ERROR_LIBCERR && brlapi_libcerrno == EINTR) continue;
        return false;
      }
      if ((code & BRLAPI_KEY_TYPE_MASK) != BRLAPI_KEY_TYPE_CMD) continue;
      const brlapi_keyCode_t command = code & BRLAPI_KEY_CODE_MASK;
      if ((command & BRLAPI_KEY_CMD_BLK_MASK) == BRLAPI_KEY_CMD_ROUTE) {
        keys->push_back(BrailleKey{BrailleKey::Kind::kRoute,
                                   static_cast<int>(command & BRLAPI_KEY_CMD_ARG_MASK)});
      } else if (command == BRLAPI_KEY_CMD_FWINLT) {
        keys->push_back(BrailleKey{BrailleKey::Kind::kPanLeft, 0});
      } else if (command == BRLAPI_KEY_CMD_FWINRT) {
        keys->push_back(BrailleKey{BrailleKey::Kind::kPanRight, 0});
      }
    }
  }

  void Close() {
    if (handle_ != nullptr) brlapi__closeConnection(handle_);
    handle_ = nullptr;
    storage_.reset();
  }

 private:
  std::unique_ptr<unsigned char[]> storage_;  // the handle, of the size the library says
  brlapi_handle_t* handle_ = nullptr;
};

void Send(Shared& s, BrailleEvent event) {
  std::lock_guard<std::mutex> lock(s.mu);
  if (s.stop) return;
  s.events.push_back(std::move(event));
  if (s.events_waiting) s.events_waiting();
}

// Waits until the display's thread is woken or `timeout_ms` pass (-1: no limit), and for
// input on `fd` when it is not -1. True when `fd` has input or was closed.
bool Wait(Shared& s, int fd, int timeout_ms) {
  pollfd fds[2] = {{s.wake_read, POLLIN, 0}, {fd, POLLIN, 0}};
  const int n = poll(fds, fd >= 0 ? 2 : 1, timeout_ms);
  s.DrainWake();
  return n > 0 && fd >= 0 && fds[1].revents != 0;
}

// The display's thread: connects, writes what the main thread shows, reads keys, and
// connects again after a loss, until it is told to stop.
void Run(std::shared_ptr<Shared> s) {
  // A write to a BRLTTY that has just ended fails instead of ending the program.
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);

  Connection connection;
  bool connected = false;
  uint32_t window = 0;  // the window the display was taken for
  for (;;) {
    std::string cells;
    int cursor_cell = 0;
    bool changed = false;
    {
      std::lock_guard<std::mutex> lock(s->mu);
      if (s->stop) break;
      if (connected && s->changed) {
        changed = true;
        s->changed = false;
        cells = s->cells;
        cursor_cell = s->cursor_cell;
      }
    }
    // The program's window opened (or closed) since the display was taken: taken again for
    // where the program is now.
    if (connected && ConsoleWindowId() != window) {
      connection.Close();
      connected = false;
      Send(*s, BrailleEvent{BrailleEvent::Kind::kLost, 0, {}});
    }
    if (!connected) {
      int width = 0;
      window = ConsoleWindowId();
      if (!connection.Open(window, &width)) {
        Wait(*s, -1, kRetryMs);
        continue;
      }
      connected = true;
      {
        std::lock_guard<std::mutex> lock(s->mu);
        s->changed = false;  // shown for another display, or none: the main thread answers
      }
      Send(*s, BrailleEvent{BrailleEvent::Kind::kConnected, width, {}});
      continue;
    }
    std::vector<BrailleKey> keys;
    bool alive = !changed || connection.Write(cells, cursor_cell);
    if (alive) {
      Wait(*s, connection.fd(), -1);
      alive = connection.ReadKeys(&keys);
    }
    for (const BrailleKey& key : keys) Send(*s, BrailleEvent{BrailleEvent::Kind::kKey, 0, key});
    if (!alive) {
      connection.Close();
      connected = false;
      Send(*s, BrailleEvent{BrailleEvent::Kind::kLost, 0, {}});
    }
  }
  connection.Close();
  std::lock_guard<std::mutex> lock(s->mu);
  s->ended = true;
  s->ended_cv.notify_all();
}

class BrlapiDisplay final : public BrailleDisplay {
 public:
  BrlapiDisplay() : shared_(std::make_shared<Shared>()) {}
  ~BrlapiDisplay() override {
    if (!thread_.joinable()) return;
    std::unique_lock<std::mutex> lock(shared_->mu);
    shared_->stop = true;
    shared_->Wake();
    if (shared_->ended_cv.wait_for(lock, kEndWait, [this] { return shared_->ended; })) {
      lock.unlock();
      thread_.join();
    } else {
      lock.unlock();
      thread_.detach();  // it holds the shared state, and posts nothing more
    }
  }

  void Start(std::function<void()> events_waiting) override {
    {
      std::lock_guard<std::mutex> lock(shared_->mu);
      shared_->events_waiting = std::move(events_waiting);
    }
    // Turned off by the user; without a pipe to wake its thread, as if BRLTTY were absent.
    if (!BrailleDisplayWanted() || shared_->wake_read < 0) return;
    thread_ = std::thread(Run, shared_);
  }

  std::vector<BrailleEvent> TakeEvents() override {
    std::lock_guard<std::mutex> lock(shared_->mu);
    return std::exchange(shared_->events, {});
  }

  void Show(std::string_view cells, int cursor_cell) override {
    std::lock_guard<std::mutex> lock(shared_->mu);
    shared_->cells = std::string(cells);
    shared_->cursor_cell = cursor_cell;
    shared_->changed = true;
    shared_->Wake();
  }

 private:
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<BrailleDisplay> MakeBrlapiDisplay() { return std::make_unique<BrlapiDisplay>(); }

}  // namespace tessaron
