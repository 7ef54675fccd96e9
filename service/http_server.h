// A small HTTP/1.0 server for the translation service: one GET per connection, answered and
// closed. We write the status line ourselves because the reason phrase is what Tessaron
// speaks to the user when a request fails, so it is in Portuguese.
//
// One thread runs an event loop (epoll, or WSAPoll on Windows) over every connection: it accepts,
// reads request heads, writes answers and closes, and never waits on one client, so idle or slow
// clients cost a descriptor each and hold up nobody. The handler gets each complete request on that
// thread and answers it later, from any thread, through an HttpReply.
//
// Bounds: the request head must arrive within a few seconds of the connection (else 408) and
// fit in 8 KiB for the request line (else 414) and 16 KiB in all (else 431); a request not
// answered in time gets 503; answers are written within 10 seconds. Each client address may
// have a number of connections still sending their head; a further one closes that
// address's oldest. When the descriptors run short the oldest connections still sending
// their head go first, and when none can go, new connections wait in the system's queue.
#ifndef TESSARON_SERVICE_HTTP_SERVER_H_
#define TESSARON_SERVICE_HTTP_SERVER_H_

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tessaron {

struct HttpAnswer {
  int status = 200;
  std::string reason;  // UTF-8; sent as Latin-1, the status line's character set
  std::string content_type = "text/html; charset=UTF-8";
  std::string body;
};

// & < > " ' as character references.
std::string HtmlEscape(std::string_view text);

// The answer for a failed request: status, reason, and a page that repeats the reason.
HttpAnswer ErrorAnswer(int status, std::string reason);

struct HttpRequest {
  std::string method;
  std::string target;
  std::string client;  // the client's IPv4 address, dotted
};

struct HttpMailbox;
class ServerPollSet;
namespace http_internal {
struct ReplySlot;
}

// The way back to one request's connection. Copyable and thread-safe; the first Send
// counts. An answer sent after the server gave up on the request is dropped.
class HttpReply final {
 public:
  explicit HttpReply(std::shared_ptr<http_internal::ReplySlot> slot) : slot_(std::move(slot)) {}
  void Send(HttpAnswer answer) const;
  // True once an answer can no longer reach the client: the server answered for the handler
  // when the time was up, the client is gone, or the server stopped.
  bool Abandoned() const;

 private:
  std::shared_ptr<http_internal::ReplySlot> slot_;
};

// Called on the server's thread for each complete GET request; must not block. Answers
// through `reply`, now or later.
using HttpHandler = std::function<void(const HttpRequest& request, HttpReply reply)>;

struct HttpServerOptions {
  int head_timeout_ms = 5000;    // from the connection's start to the end of its request head
  int answer_timeout_ms = 8000;  // from the request to its answer; then 503
  int write_timeout_ms = 10000;
  int drain_timeout_ms = 2000;   // reading what the client still sends after the answer
  size_t max_per_address = 256;  // connections of one address still sending their head
  size_t max_connections = 0;    // 0: as many as the descriptor limit leaves room for
};

class HttpServer final {
 public:
  explicit HttpServer(HttpHandler handler, HttpServerOptions options = {});
  ~HttpServer();  // closes every connection
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Starts listening on an IPv4 address ("127.0.0.1"); port 0 picks a free port. Connections
  // are queued by the system from here on, even before Serve runs.
  bool Listen(const std::string& address, uint16_t port, std::string* error);
  uint16_t port() const { return port_; }

  // Serves until Stop. Runs on the calling thread.
  void Serve();
  // From any thread: ends Serve; connections still open are closed.
  void Stop();

  // Connections open now. From any thread; for tests and the benchmark.
  size_t open_connections() const { return open_; }

 private:
  struct Connection;
  enum State { kHead, kAwaiting, kWriting, kDraining, kStateCount };

  void Accept();
  bool EvictOne();
  void SetListening(bool on);
  void Enter(Connection* c, State state);
  void Close(Connection* c);
  void OnReadable(Connection* c);
  void OnHead(Connection* c);
  void StartAnswer(Connection* c, const HttpAnswer& answer);
  void Write(Connection* c);
  void TakeReplies();
  void Expire(int64_t now);
  int WaitMs(int64_t now) const;

  HttpHandler handler_;
  const HttpServerOptions options_;
  size_t max_connections_;
  int listen_fd_ = -1;
  std::unique_ptr<ServerPollSet> poll_set_;
  uint16_t port_ = 0;
  std::shared_ptr<HttpMailbox> mailbox_;
  std::atomic<bool> stopping_{false};
  std::atomic<size_t> open_{0};
  bool listening_ = false;
  int64_t accept_paused_until_ = 0;  // after the system ran out of descriptors
  uint64_t next_id_ = 2;             // 0 and 1 mark the listening socket and the mailbox
  std::unordered_map<uint64_t, std::unique_ptr<Connection>> connections_;
  // By state, oldest first. Each state has one time bound, so the front is due first.
  std::list<Connection*> by_state_[kStateCount];
  // Connections still sending their head, by client address, oldest first.
  std::unordered_map<uint32_t, std::list<Connection*>> heads_by_address_;
};

}  // namespace tessaron

#endif  // TESSARON_SERVICE_HTTP_SERVER_H_
