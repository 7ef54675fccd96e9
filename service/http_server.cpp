/*
 * Runs a single-threaded HTTP/1.0 event loop. Serve waits on one poll set holding the listening
 * socket (id 0), the mailbox waker (id 1) and every connection (ids from 2). Enter moves each
 * connection through kHead, kAwaiting, kWriting and kDraining, keeping it in a per-state list in
 * order of entry and, while in kHead, in a per-address list; Close undoes both. Handlers answer
 * from any thread through the mutex-guarded HttpMailbox, which TakeReplies empties on the loop
 * thread. After each round Expire handles overdue connections: late heads get 408, late handlers
 * get 503, and others are closed.
 */
#include "service/http_server.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "base/cp1252.h"
#include "base/monotonic_time.h"
#include "service/server_socket_calls.h"

namespace tessaron {

// Answers handed back from other threads, and what wakes the loop for them.
struct HttpMailbox {
  // mu guards answers and closed; once the destructor sets closed, every later Send drops its
  // answer.
  std::mutex mu;
  std::vector<std::pair<uint64_t, HttpAnswer>> answers;
  bool closed = false;
  // Its socket is polled under kMailboxId, so Wake makes the loop's Wait return and run
  // TakeReplies.
  ServerWaker waker;
  void Wake() { waker.Wake(); }
};

namespace http_internal {
// Shared by a connection and every copy of its HttpReply; sent lets only the first Send through,
// and abandoned is set by the loop when the connection closes or gets its 503.
struct ReplySlot {
  std::shared_ptr<HttpMailbox> mailbox;
  uint64_t id = 0;
  std::atomic<bool> sent{false};
  std::atomic<bool> abandoned{false};
};
}  // namespace http_internal

namespace {

constexpr size_t kMaxRequestLine = 8192;
constexpr size_t kMaxHead = 16384;
// Bytes read after the answer before the connection is closed anyway (1 MiB).
constexpr size_t kMaxDrained = 1 << 20;
constexpr int kAcceptPauseMs = 100;
// Connection ids start above these, so events can be told apart by id alone.
constexpr uint64_t kListenId = 0, kMailboxId = 1;

// Bytes below 32 and 127 are dropped from the converted reason, so a reason such as "A\r\nB"
// becomes "AB" and cannot end the status line early; bytes from 128 up are kept.
std::string StatusLine(const HttpAnswer& answer) {
  std::string reason;
  for (char c : Utf8ToCp1252(answer.reason)) {
    if (static_cast<unsigned char>(c) >= 32 && c != 127) reason += c;
  }
  return "HTTP/1.0 " + std::to_string(answer.status) + " " + reason + "\r\n";
}

// The body is sent unchanged; Content-Length counts its bytes, not characters.
std::string Serialize(const HttpAnswer& answer) {
  std::string out = StatusLine(answer);
  out += "Content-Type: " + answer.content_type + "\r\n";
  out += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
  out += "Connection: close\r\n\r\n";
  out += answer.body;
  return out;
}

enum class HeadResult { kIncomplete, kOk, kLineTooLong, kHeadTooLong };

// Looks for the blank line that ends the request head; `line` gets the request line.
HeadResult CheckHead(const std::string& head, std::string* line) {
  // The request line may be kMaxRequestLine + 1 bytes before its LF, leaving room for a CR: with
  // the LF at index 8193 the line still passes.
  size_t first_lf = head.find('\n');
  if (first_lf == std::string::npos) {
    return head.size() > kMaxRequestLine + 1 ? HeadResult::kLineTooLong : HeadResult::kIncomplete;
  }
  if (first_lf > kMaxRequestLine + 1) return HeadResult::kLineTooLong;
  // npos is the largest size_t, so min keeps whichever blank-line form was found first; end is the
  // offset of the LF that ends the last header line.
  size_t end = std::min(head.find("\n\r\n"), head.find("\n\n"));
  if (end == std::string::npos) {
    return head.size() > kMaxHead ? HeadResult::kHeadTooLong : HeadResult::kIncomplete;
  }
  if (end > kMaxHead) return HeadResult::kHeadTooLong;
  *line = head.substr(0, first_lf);
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return HeadResult::kOk;
}

size_t MaxConnections(const HttpServerOptions& options) {
  // Zero means the limit comes from SocketLimit.
  return options.max_connections != 0 ? options.max_connections : SocketLimit();
}

}  // namespace

struct HttpServer::Connection {
  uint64_t id = 0;
  int fd = -1;
  uint32_t address = 0;
  std::string client;
  State state = kHead;
  int64_t deadline = 0;
  std::string data;  // the request head as it arrives, then the answer being written
  size_t done = 0;   // bytes of the answer written, or bytes drained afterwards
  // List iterators stay valid while other entries come and go, so Enter and Close erase in
  // constant time; in_address is meaningful only in kHead.
  std::list<Connection*>::iterator in_state;
  std::list<Connection*>::iterator in_address;
  std::shared_ptr<http_internal::ReplySlot> slot;
};

void HttpReply::Send(HttpAnswer answer) const {
  // exchange makes the check-and-set atomic, so two threads calling Send together cannot both
  // pass.
  if (slot_->sent.exchange(true) || slot_->abandoned) return;
  HttpMailbox& mailbox = *slot_->mailbox;
  std::lock_guard<std::mutex> lock(mailbox.mu);
  // Checked under the lock, so no answer is queued once the destructor has cleared the queue.
  if (mailbox.closed) return;
  mailbox.answers.emplace_back(slot_->id, std::move(answer));
  mailbox.Wake();
}

bool HttpReply::Abandoned() const { return slot_->abandoned; }

HttpServer::HttpServer(HttpHandler handler, HttpServerOptions options)
    : handler_(std::move(handler)),
      options_(options),
      max_connections_(MaxConnections(options)),
      poll_set_(std::make_unique<ServerPollSet>()),
      mailbox_(std::make_shared<HttpMailbox>()) {
  poll_set_->Add(mailbox_->waker.socket(), kMailboxId, ServerInterest::kRead);
}

// Closing connections first marks their slots abandoned; then closed stops Sends still arriving
// from other threads.
HttpServer::~HttpServer() {
  while (!connections_.empty()) Close(connections_.begin()->second.get());
  {
    std::lock_guard<std::mutex> lock(mailbox_->mu);
    mailbox_->closed = true;
    mailbox_->answers.clear();
  }
  if (listen_fd_ >= 0) {
    poll_set_->Remove(listen_fd_);
    CloseClient(listen_fd_);
  }
  poll_set_->Remove(mailbox_->waker.socket());
}

bool HttpServer::Listen(const std::string& address, uint16_t port, std::string* error) {
  const int fd = ListenOn(address, port, &port_, error);
  if (fd < 0) return false;
  listen_fd_ = fd;
  // Registered with no interest, then switched to reading by SetListening, which also records
  // listening_.
  poll_set_->Add(listen_fd_, kListenId, ServerInterest::kNone);
  SetListening(true);
  return true;
}

void HttpServer::Stop() {
  stopping_ = true;
  // Wakes a Wait that might otherwise block for up to 60 s before seeing stopping_.
  mailbox_->Wake();
}

void HttpServer::Serve() {
  std::vector<ServerEvent> events;
  while (!stopping_) {
    // A failed Wait ends Serve.
    if (!poll_set_->Wait(WaitMs(MonotonicMs()), &events)) break;
    for (size_t i = 0; i < events.size() && !stopping_; ++i) {
      uint64_t id = events[i].id;
      if (id == kListenId) {
        Accept();
      } else if (id == kMailboxId) {
        TakeReplies();
      } else {
        auto it = connections_.find(id);
        // An earlier event in the same batch, such as an eviction or a per-address close, may have
        // freed it.
        if (it == connections_.end()) continue;  // closed earlier in this round
        Connection* c = it->second.get();
        if (c->state == kWriting) {
          Write(c);
        } else if (c->state == kAwaiting) {
          // Only errors are watched while the answer is prepared: the client is gone.
          if (events[i].failed) Close(c);
        } else {
          OnReadable(c);
        }
      }
    }
    int64_t now = MonotonicMs();
    Expire(now);
    // Listening resumes only once any descriptor pause has passed and there is room again.
    if (!listening_ && listen_fd_ >= 0 && now >= accept_paused_until_ &&
        connections_.size() < max_connections_) {
      SetListening(true);
    }
  }
}

// Each list is ordered by deadline, so fronts suffice: at now 1000, with the oldest head due at
// 1300 and accepts paused until 1100, it returns 100. The result lies between 0 and 60000.
int HttpServer::WaitMs(int64_t now) const {
  int64_t next = now + 60000;
  for (const auto& list : by_state_) {
    if (!list.empty()) next = std::min(next, list.front()->deadline);
  }
  if (!listening_ && accept_paused_until_ > now) next = std::min(next, accept_paused_until_);
  return static_cast<int>(std::clamp<int64_t>(next - now, 0, 60000));
}

void HttpServer::SetListening(bool on) {
  poll_set_->Change(listen_fd_, kListenId, on ? ServerInterest::kRead : ServerInterest::kNone);
  listening_ = on;
}

// Only connections that have answered or are still sending their head can be evicted, draining
// ones first; a request being answered is never dropped here.
bool HttpServer::EvictOne() {
  for (State state : {kDraining, kHead}) {
    if (!by_state_[state].empty()) {
      Close(by_state_[state].front());
      return true;
    }
  }
  return false;
}

void HttpServer::Accept() {
  // At most 64 accepts per readiness, so other connections' events are not starved.
  for (int round = 0; round < 64; ++round) {
    if (connections_.size() >= max_connections_) {
      // Room is made only for a connection known to wait: the readiness that called us
      // promises one. The next round of the loop finds any other.
      if (round > 0) return;
      if (!EvictOne()) {
        SetListening(false);  // resumed when a connection closes
        return;
      }
    }
    int fd = -1;
    uint32_t address = 0;
    std::string text;
    const AcceptStatus status = AcceptClient(listen_fd_, &fd, &address, &text);
    if (status != AcceptStatus::kAccepted) {
      if (status == AcceptStatus::kOutOfHandles) {
        SetListening(false);
        // Out of descriptors: accepting stops for 100 ms and Serve resumes it.
        accept_paused_until_ = MonotonicMs() + kAcceptPauseMs;
      }
      return;  // none left; other failures concern that one connection only
    }
    auto owned = std::make_unique<Connection>();
    Connection* c = owned.get();
    c->id = next_id_++;
    c->fd = fd;
    c->address = address;
    c->client = std::move(text);
    std::list<Connection*>& same_address = heads_by_address_[c->address];
    // With max_per_address 5, the sixth head from one address closes that address's oldest head.
    if (!same_address.empty() && same_address.size() >= options_.max_per_address) {
      Close(same_address.front());
    }
    poll_set_->Add(fd, c->id, ServerInterest::kNone);
    connections_.emplace(c->id, std::move(owned));
    ++open_;
    // A new connection is in no list yet; end() tells Enter to skip the erase.
    c->in_state = by_state_[kHead].end();
    Enter(c, kHead);
  }
}

void HttpServer::Enter(Connection* c, State state) {
  // Enter(kHead) happens only at accept, and it is the only entry into the address lists.
  if (c->in_state != by_state_[c->state].end()) by_state_[c->state].erase(c->in_state);
  if (c->state == kHead && state != kHead) {
    auto it = heads_by_address_.find(c->address);
    it->second.erase(c->in_address);
    if (it->second.empty()) heads_by_address_.erase(it);
  }
  if (state == kHead) {
    std::list<Connection*>& same_address = heads_by_address_[c->address];
    c->in_address = same_address.insert(same_address.end(), c);
  }
  c->state = state;
  // Every entry into a state restarts the clock with that state's own timeout.
  c->deadline = MonotonicMs() + (state == kHead       ? options_.head_timeout_ms
                                 : state == kAwaiting ? options_.answer_timeout_ms
                                 : state == kWriting  ? options_.write_timeout_ms
                                                      : options_.drain_timeout_ms);
  c->in_state = by_state_[state].insert(by_state_[state].end(), c);
  // While awaiting, no interest is set, so the poll set reports only errors.
  poll_set_->Change(c->fd, c->id,
                    state == kWriting    ? ServerInterest::kWrite
                    : state == kAwaiting ? ServerInterest::kNone
                                         : ServerInterest::kRead);
}

void HttpServer::Close(Connection* c) {
  by_state_[c->state].erase(c->in_state);
  if (c->state == kHead) {
    auto it = heads_by_address_.find(c->address);
    it->second.erase(c->in_address);
    if (it->second.empty()) heads_by_address_.erase(it);
  }
  // Makes Abandoned true and drops a late Send.
  if (c->slot) c->slot->abandoned = true;
  poll_set_->Remove(c->fd);
  CloseClient(c->fd);
  --open_;
  // Frees the Connection, so c dangles afterwards; callers that go on look it up again by id.
  connections_.erase(c->id);
}

void HttpServer::OnReadable(Connection* c) {
  char chunk[4096];
  bool ended = false;  // the client will send no more
  for (;;) {
    // Any result other than kWouldBlock that is not positive counts as the client's end.
    const int64_t n = ReceiveSome(c->fd, chunk, sizeof chunk);
    if (n == kWouldBlock) break;
    if (n <= 0) {
      ended = true;
      break;
    }
    if (c->state == kDraining) {
      c->done += n;
      if (c->done > kMaxDrained) break;
      continue;
    }
    c->data.append(chunk, n);
    // Reading stops past 24576 bytes; that is enough for CheckHead to give a verdict.
    if (c->data.size() > kMaxHead + kMaxRequestLine) break;  // enough to judge
  }
  if (c->state == kDraining) {
    if (ended || c->done > kMaxDrained) Close(c);
    return;
  }
  // A client may end its side once its request is sent; one that ends it earlier has left.
  const uint64_t id = c->id;
  OnHead(c);  // may close it
  auto it = connections_.find(id);
  // A client that ended its side before completing its head is closed without an answer.
  if (ended && it != connections_.end() && it->second->state == kHead) Close(it->second.get());
}

void HttpServer::OnHead(Connection* c) {
  std::string line;
  switch (CheckHead(c->data, &line)) {
    case HeadResult::kIncomplete:
      if (c->data.size() > kMaxHead + kMaxRequestLine) {
        StartAnswer(c, ErrorAnswer(431, "Cabeçalho longo demais"));
      }
      return;
    case HeadResult::kLineTooLong:
      StartAnswer(c, ErrorAnswer(414, "Pedido longo demais"));
      return;
    case HeadResult::kHeadTooLong:
      StartAnswer(c, ErrorAnswer(431, "Cabeçalho longo demais"));
      return;
    case HeadResult::kOk:
      break;
  }
  // Exactly two spaces and a version starting "HTTP/1." are required: "GET /a b HTTP/1.0" has
  // three spaces and gets 400.
  size_t a = line.find(' ');
  size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
  if (b == std::string::npos || line.find(' ', b + 1) != std::string::npos ||
      !line.substr(b + 1).starts_with("HTTP/1.")) {
    StartAnswer(c, ErrorAnswer(400, "Pedido malformado"));
    return;
  }
  if (line.substr(0, a) != "GET") {
    StartAnswer(c, ErrorAnswer(405, "Só o método GET é aceito"));
    return;
  }
  HttpRequest request{line.substr(0, a), line.substr(a + 1, b - a - 1), c->client};
  c->data.clear();
  c->slot = std::make_shared<http_internal::ReplySlot>();
  c->slot->mailbox = mailbox_;
  c->slot->id = c->id;
  // Entered before the handler runs, so an answer sent at once finds the connection awaiting when
  // TakeReplies runs.
  Enter(c, kAwaiting);
  handler_(request, HttpReply(c->slot));
}

void HttpServer::StartAnswer(Connection* c, const HttpAnswer& answer) {
  c->data = Serialize(answer);
  c->done = 0;
  Enter(c, kWriting);
  // Writes as much as the socket takes now; write readiness brings the rest.
  Write(c);
}

void HttpServer::Write(Connection* c) {
  while (c->done < c->data.size()) {
    const int64_t n = SendSome(c->fd, std::string_view(c->data).substr(c->done));
    if (n > 0) {
      c->done += n;
    } else if (n == kWouldBlock) {
      return;  // the rest when the socket takes more
    } else {
      Close(c);
      return;
    }
  }
  // Closing a socket with unread input makes the system reset the connection, which can
  // destroy the answer before the client reads it; so the rest of the input is read first.
  ShutdownSend(c->fd);
  // Frees the answer's memory; done now counts drained bytes.
  c->data.clear();
  c->data.shrink_to_fit();
  c->done = 0;
  Enter(c, kDraining);
}

void HttpServer::TakeReplies() {
  // Drained before taking the queue, so a Wake after this point raises a fresh event.
  mailbox_->waker.Drain();
  std::vector<std::pair<uint64_t, HttpAnswer>> answers;
  {
    std::lock_guard<std::mutex> lock(mailbox_->mu);
    // The swap keeps the lock short; StartAnswer runs outside it.
    answers.swap(mailbox_->answers);
  }
  for (auto& [id, answer] : answers) {
    auto it = connections_.find(id);
    // Answers for closed connections, or for those already given a 503, are skipped.
    if (it != connections_.end() && it->second->state == kAwaiting) {
      StartAnswer(it->second.get(), answer);
    }
  }
}

void HttpServer::Expire(int64_t now) {
  for (State state : {kHead, kAwaiting, kWriting, kDraining}) {
    // Each handled front leaves its list through StartAnswer or Close, so the loop moves on.
    while (!by_state_[state].empty() && by_state_[state].front()->deadline <= now) {
      Connection* c = by_state_[state].front();
      if (state == kHead) {
        StartAnswer(c, ErrorAnswer(408, "Pedido incompleto"));
      } else if (state == kAwaiting) {
        // Set before the 503, so the handler's later Send is dropped.
        c->slot->abandoned = true;
        StartAnswer(c, ErrorAnswer(503, "Tradutor ocupado, tente de novo"));
      } else {
        Close(c);
      }
    }
  }
}

}  // namespace tessaron
