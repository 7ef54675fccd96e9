/*
 * Answers fake translation requests from FakeClock alarms. Each Poll re-arms itself, accepts every
 * waiting connection while the listener lives, serves each connection, and then drops those whose
 * socket was closed. Serve gathers bytes until the blank line that ends the head. It then records
 * the phrase and its fake arrival time, builds the page once, and writes it from answer_at on.
 */
#include "app/fake_translator.h"

#include "base/cp1252.h"
#include "base/percent_decode.h"
#include "net/socket.h"

namespace tessaron {
namespace {

// The phrase of a request head, cp1252, without the marker.
std::string PhraseOf(std::string_view head) {
  const size_t start = head.find("text=");
  if (start == std::string_view::npos) return "";
  // With no '&' or blank after the phrase, end is npos and the length wraps, so substr takes the
  // rest of the head.
  const size_t end = head.find_first_of("& ", start);
  std::string text =
      Utf8ToCp1252(PercentDecode(head.substr(start + 5, end - start - 5)).value_or(""));
  // The marker is removed only when it opens the phrase.
  if (text.rfind("@#@", 0) == 0) text.erase(0, 3);
  return text;
}

// Only '&' and '<' are escaped; every other byte passes as it is.
std::string Escaped(std::string_view utf8) {
  std::string out;
  for (char c : utf8) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

struct FakeTranslator::Connection {
  int fd = -1;
  std::string request;
  bool answered = false;
  int64_t answer_at = 0;
  std::string page;
  ~Connection() {
    if (fd >= 0) CloseSocket(fd);
  }
};

FakeTranslator::FakeTranslator(FakeClock& clock)
    : clock_(clock), listener_(std::make_unique<LoopbackListener>()) {
  port_ = listener_->port();
  answer = [](const std::string& phrase, size_t) { return Answer{.translation = "EN " + phrase}; };
  alarm_ = clock_.AddAlarm(clock_.NowMs() + kPollMs, [this] { Poll(); });
}

FakeTranslator::~FakeTranslator() { clock_.CancelAlarm(alarm_); }

std::string FakeTranslator::Settings() const {
  return "[KORVAL]\r\nTIMEOUT_REDE=0\r\n[TESSARON]\r\nSERVIDOR=127.0.0.1:" + std::to_string(port_) +
         "\r\n";
}

void FakeTranslator::Die() {
  // Each Connection's destructor closes its socket; Poll still runs but accepts nothing more.
  listener_.reset();
  connections_.clear();
}

void FakeTranslator::Poll() {
  // Re-armed before serving so an alarm is always set; the destructor cancels the latest id.
  alarm_ = clock_.AddAlarm(clock_.NowMs() + kPollMs, [this] { Poll(); });
  if (listener_) {
    for (int fd = listener_->Accept(); fd >= 0; fd = listener_->Accept()) {
      connections_.push_back(std::make_unique<Connection>());
      connections_.back()->fd = fd;
    }
  }
  for (auto& c : connections_) Serve(*c);
  std::erase_if(connections_, [](const std::unique_ptr<Connection>& c) { return c->fd < 0; });
}

void FakeTranslator::Serve(Connection& c) {
  if (!c.answered) {
    c.request += ReadAvailable(c.fd);
    if (c.request.find("\r\n\r\n") == std::string::npos) return;
    const std::string phrase = PhraseOf(c.request);
    // n is the count before this request is recorded, so the first request gets 0.
    const Answer a = answer(phrase, phrases_.size());
    phrases_.push_back(phrase);
    arrivals_.push_back(clock_.NowMs());
    c.answered = true;
    c.answer_at = clock_.NowMs() + a.delay_ms;
    c.page = a.status_line + "\r\nContent-Type: text/html; charset=UTF-8\r\n\r\n<span>@ # @ " +
             Escaped(Cp1252ToUtf8(a.translation)) + "</span>";
  }
  if (clock_.NowMs() < c.answer_at) return;
  // WriteSome may take only part of the page; the rest goes out on later polls.
  c.page.erase(0, WriteSome(c.fd, c.page));
  if (c.page.empty()) {
    CloseSocket(c.fd);
    c.fd = -1;
  }
}

}  // namespace tessaron
