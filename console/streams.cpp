// std::cout and std::cin bound to the console, so the program's ordinary stream output
// lands on the screen and its line input is the console's echoed line input.
#include <iostream>
#include <streambuf>

#include "console/console.h"
#include "console/console_core.h"

namespace tessaron {
namespace {

constexpr int kStreamBuffer = 128;

class ConsoleOutBuf final : public std::streambuf {
 public:
  ConsoleOutBuf() { setp(buffer_, buffer_ + kStreamBuffer); }

  // Where output goes while no console exists: the stream's own buffer from before the
  // binding (std::cout is flushed once more as the process exits, after a runtime made on
  // the stack, as tests make theirs, is gone).
  void set_without_console(std::streambuf* out) { without_console_ = out; }

 protected:
  int_type overflow(int_type ch) override {
    Flush();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(ch);
      pbump(1);
    }
    return traits_type::not_eof(ch);
  }

  // After every output operation (the stream is unit-buffered): write, then let pending
  // events in, as KeyPressed does.
  int sync() override {
    Flush();
    // While the program ends, other modules' objects may already be gone: no handlers.
    const ConsoleCore* console = Current<ConsoleCore>::Get();
    if (!serving_ && console != nullptr && !console->ending) {
      serving_ = true;
      KeyPressed();
      serving_ = false;
    }
    return 0;
  }

 public:
  // Writes what is buffered without serving events (the binding is being undone).
  void Flush() {
    auto n = static_cast<uint16_t>(pptr() - pbase());
    setp(buffer_, buffer_ + kStreamBuffer);
    if (n == 0) return;
    if (Current<ConsoleCore>::Get() != nullptr) {
      WriteBuf(buffer_, n);
    } else if (without_console_ != nullptr) {
      without_console_->sputn(buffer_, n);
      without_console_->pubsync();
    }
  }

 private:
  char buffer_[kStreamBuffer];
  std::streambuf* without_console_ = nullptr;
  bool serving_ = false;  // a handler run by the pump may write too
};

class ConsoleInBuf final : public std::streambuf {
 public:
  void Discard() { setg(buffer_, buffer_, buffer_); }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    uint16_t n = ReadBuf(buffer_, kStreamBuffer);
    // Readers of std::cin expect lines ending in "\n"; the console's line ends in CR LF.
    if (n >= 2 && buffer_[n - 2] == '\r' && buffer_[n - 1] == '\n') {
      buffer_[n - 2] = '\n';
      --n;
    }
    if (n == 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + n);
    return traits_type::to_int_type(*gptr());
  }

 private:
  char buffer_[kStreamBuffer];
};

struct Binding {
  ConsoleOutBuf* out = nullptr;
  ConsoleInBuf* in = nullptr;
  std::streambuf* old_out = nullptr;
  std::streambuf* old_in = nullptr;
  bool bound = false;
};

Binding& TheBinding() {
  static Binding* binding = new Binding;
  return *binding;
}

}  // namespace

void BindStandardStreams() {
  Binding& b = TheBinding();
  if (b.bound) return;
  // Never destroyed: std::cout is flushed after static objects are gone.
  if (!b.out) b.out = new ConsoleOutBuf;
  if (!b.in) b.in = new ConsoleInBuf;
  b.in->Discard();
  b.old_out = std::cout.rdbuf(b.out);
  b.out->set_without_console(b.old_out);
  b.old_in = std::cin.rdbuf(b.in);
  std::cout.setf(std::ios::unitbuf);
  std::cout.clear();
  std::cin.clear();
  b.bound = true;
}

void UnbindStandardStreams() {
  Binding& b = TheBinding();
  if (!b.bound) return;
  b.out->Flush();
  std::cout.rdbuf(b.old_out);
  std::cin.rdbuf(b.old_in);
  std::cout.unsetf(std::ios::unitbuf);
  std::cout.clear();
  std::cin.clear();
  b.bound = false;
}

}  // namespace tessaron
