// A small HTTP/1.0 server for the translation service: one GET per connection, answered and
// closed. We write the status line ourselves because the reason phrase is what Tessaron
// speaks to the user when a request fails, so it is in Portuguese.
//
// Bounds: the request head must arrive within 10 seconds and fit in 8 KiB for the request
// line (else 414) and 16 KiB in all (else 431); answers are written within 10 seconds.
// Connections wait in a queue of at most 256 for a free worker; beyond that they get 503.
#ifndef TESSARON_SERVICE_HTTP_SERVER_H_
#define TESSARON_SERVICE_HTTP_SERVER_H_

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tessaron {

struct HttpAnswer {
  int status = 200;
  std::string reason;  // UTF-8; sent as Latin-1, the status line's character set
  std::string content_type = "text/html; charset=UTF-8";
  std::string body;
};

// Called on a worker thread, several at once.
using HttpHandler = std::function<HttpAnswer(std::string_view method, std::string_view target)>;

// & < > " ' as character references.
std::string HtmlEscape(std::string_view text);

// The answer for a failed request: status, reason, and a page that repeats the reason.
HttpAnswer ErrorAnswer(int status, std::string reason);

class HttpServer final {
 public:
  explicit HttpServer(HttpHandler handler, int workers = 8);
  ~HttpServer();  // stops and joins
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Starts listening on an IPv4 address ("127.0.0.1"); port 0 picks a free port. Connections
  // are queued by the system from here on, even before Serve runs.
  bool Listen(const std::string& address, uint16_t port, std::string* error);
  uint16_t port() const { return port_; }

  // Accepts and answers until Stop. Runs on the calling thread.
  void Serve();
  // From any thread: ends Serve; answers being written are finished first.
  void Stop();

 private:
  void Work();
  void Answer(int fd);

  HttpHandler handler_;
  int listen_fd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mu_;
  std::condition_variable ready_;
  std::deque<int> queue_;
  std::vector<std::thread> workers_;
};

}  // namespace tessaron

#endif  // TESSARON_SERVICE_HTTP_SERVER_H_
