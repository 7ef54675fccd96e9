// A translation service for tests, on 127.0.0.1, run from FakeClock alarms: it looks for
// connections and requests every kPollMs of fake time while it lives, so the code under
// test meets it in its own waits, without threads and without real time. It answers each
// request as `answer` says (by default status 200 and "EN " before the phrase).
//
// While it lives an alarm is always set: a test gives keys to the program with
// PressKeyAt / PressKeyNow (console/headless.h), not with scripted keys, which would wait
// for a quiet moment that never comes.
#ifndef TESSARON_APP_FAKE_TRANSLATOR_H_
#define TESSARON_APP_FAKE_TRANSLATOR_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/fake_clock.h"
#include "net/loopback.h"

namespace tessaron {

class FakeTranslator final {
 public:
  static constexpr int64_t kPollMs = 5;

  struct Answer {
    std::string status_line = "HTTP/1.0 200 OK";
    std::string translation;  // cp1252; sent as UTF-8
    int64_t delay_ms = 0;     // from the moment the whole request has come
  };

  explicit FakeTranslator(FakeClock& clock);
  ~FakeTranslator();
  FakeTranslator(const FakeTranslator&) = delete;
  FakeTranslator& operator=(const FakeTranslator&) = delete;

  uint16_t port() const { return port_; }
  // The configuration lines that point the program at this service (section KORVAL with a
  // readiness wait of 0, so that no wait costs real time, and section TESSARON).
  std::string Settings() const;

  // Stops listening and drops the connections it has: from now on connections are refused.
  void Die();

  // The phrase of each request (cp1252, without the marker), in the order they came.
  const std::vector<std::string>& phrases() const { return phrases_; }
  // The moment each request came, on the fake clock.
  const std::vector<int64_t>& arrivals() const { return arrivals_; }

  // How a phrase is answered; `n` counts the requests from 0.
  std::function<Answer(const std::string& phrase, size_t n)> answer;

 private:
  struct Connection;
  void Poll();
  void Serve(Connection& c);

  FakeClock& clock_;
  std::unique_ptr<LoopbackListener> listener_;
  uint16_t port_ = 0;
  std::vector<std::unique_ptr<Connection>> connections_;
  std::vector<std::string> phrases_;
  std::vector<int64_t> arrivals_;
  int alarm_ = 0;
};

}  // namespace tessaron

#endif  // TESSARON_APP_FAKE_TRANSLATOR_H_
