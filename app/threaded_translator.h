// Test helper: a translation service on 127.0.0.1 that answers every request of the program
// from its own thread, at once, so the program under test (on the fake clock) finds the
// answer waiting whenever it looks. It translates by a table, or by prefixing the target
// code ("en: casa"), and can answer with another status line.
#ifndef TESSARON_APP_THREADED_TRANSLATOR_H_
#define TESSARON_APP_THREADED_TRANSLATOR_H_

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/loopback.h"

namespace tessaron {

class ThreadedTranslator final {
 public:
  ThreadedTranslator();
  ~ThreadedTranslator();
  ThreadedTranslator(const ThreadedTranslator&) = delete;
  ThreadedTranslator& operator=(const ThreadedTranslator&) = delete;

  std::string address() const { return "127.0.0.1:" + std::to_string(listener_.port()); }

  // Phrase (cp1252) to translation (cp1252); phrases not in it come back as "TL: phrase".
  void Translate(const std::string& phrase, const std::string& translation);
  // The status line of every later answer, e.g. "HTTP/1.1 302 Found".
  void SetStatus(const std::string& status_line);

  struct Request {
    std::string phrase, source, target;  // phrase in cp1252
  };
  std::vector<Request> requests() const;

 private:
  void Serve();
  void Answer(int fd);

  LoopbackListener listener_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mu_;
  std::map<std::string, std::string> table_;
  std::string status_ = "HTTP/1.0 200 OK";
  std::vector<Request> requests_;
  std::thread thread_;
};

}  // namespace tessaron

#endif  // TESSARON_APP_THREADED_TRANSLATOR_H_
