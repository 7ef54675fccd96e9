/*
 * A small threaded HTTP/1.1 server on loopback, plus handlers that answer over a phrase table. The
 * constructor binds port 0 and starts an acceptor thread. Accept polls in 50 ms slices and gives
 * each connection its own thread running Serve. Serve reads requests, records them, asks the
 * handler, waits the answer's delay and writes a JSON reply. mu_ guards stopping_, requests_ and
 * connections_. The destructor sets stopping_, wakes delayed answers through stopped_, then joins
 * the acceptor before the connection threads.
 */
#include "service/stand_in_server.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "net/socket.h"
#include "net/socket_calls.h"
#include "socket_headers.h"

namespace tessaron {
namespace {

using nlohmann::json;

std::string Lower(std::string s) {
  // ASCII only: 32 is the distance from 'A' to 'a'; other bytes pass through unchanged.
  for (char& c : s) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  return s;
}

// -1 marks a non-hex character, so Decode keeps such a "%" literally.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Decode(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && Hex(s[i + 1]) >= 0 && Hex(s[i + 2]) >= 0) {
      out += static_cast<char>(Hex(s[i + 1]) * 16 + Hex(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::map<std::string, std::string> ParseQuery(std::string_view query) {
  std::map<std::string, std::string> values;
  while (!query.empty()) {
    size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    // With no "&", the whole rest is one pair and the loop ends after it.
    query = amp == std::string_view::npos ? "" : query.substr(amp + 1);
    size_t eq = pair.find('=');
    // emplace keeps the first value of a repeated name; a name without "=" maps to "".
    values.emplace(Decode(pair.substr(0, eq)),
                   eq == std::string_view::npos ? "" : Decode(pair.substr(eq + 1)));
  }
  return values;
}

// How long a wait for a socket lasts before the server looks whether it is stopping.
constexpr int64_t kLookUs = 50000;

// Some bytes from `fd`; 0 or less when the client went away or `stopping` said so.
int64_t Receive(int fd, char* buffer, size_t size, const std::function<bool()>& stopping) {
  for (;;) {
    // Stopping is checked before each wait, so shutdown is noticed within one kLookUs slice.
    if (stopping()) return 0;
    if (PollFor(fd, Readiness::kReadable, kLookUs)) return ReceiveNow(fd, buffer, size);
  }
}

// The request head and body from `fd`; false when the client went away first.
bool ReadRequest(int fd, StandInRequest* request, const std::function<bool()>& stopping) {
  std::string data;
  char chunk[4096];
  size_t head_end;
  while ((head_end = data.find("\r\n\r\n")) == std::string::npos) {
    int64_t n = Receive(fd, chunk, sizeof chunk, stopping);
    if (n <= 0) return false;
    data.append(chunk, n);
  }
  std::istringstream head(data.substr(0, head_end));
  std::string line, target;
  std::getline(head, line);
  // Example: "GET /translate?q=x HTTP/1.1" gives method "GET" and target "/translate?q=x".
  std::istringstream(line) >> request->method >> target;
  while (std::getline(head, line)) {
    // getline splits only on '\n', so the '\r' of each header line is cut here. Names are lowered
    // and a repeated header keeps its last value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    size_t value = line.find_first_not_of(' ', colon + 1);
    request->headers[Lower(line.substr(0, colon))] =
        value == std::string::npos ? "" : line.substr(value);
  }
  size_t question = target.find('?');
  // With no '?', substr(0, npos) keeps the whole target as the path.
  request->path = target.substr(0, question);
  if (question != std::string::npos) request->query = ParseQuery(target.substr(question + 1));
  // Bytes that arrived with the head count as the start of the body; without Content-Length,
  // nothing more is read.
  request->body = data.substr(head_end + 4);
  auto length = request->headers.find("content-length");
  const size_t wanted = length == request->headers.end() ? 0 : std::stoul(length->second);
  while (request->body.size() < wanted) {
    int64_t n = Receive(fd, chunk, sizeof chunk, stopping);
    if (n <= 0) return false;
    request->body.append(chunk, n);
  }
  return true;
}

void SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    const int64_t n = SendNow(fd, std::string_view(data).substr(sent));
    if (n < 0) return;
    // A send of 0 bytes waits up to one slice for the socket to become writable before trying
    // again; a negative result gives up silently.
    if (n == 0) PollFor(fd, Readiness::kWritable, kLookUs);
    sent += static_cast<size_t>(n);
  }
}

StandInAnswer Json(int status, const json& value) { return {status, value.dump()}; }

const std::string* Find(const std::vector<Phrase>& phrases, std::string_view source,
                        std::string_view target, std::string_view text) {
  for (const Phrase& p : phrases) {
    // All three of source, target and text must match exactly.
    if (p.source == source && p.target == target && p.text == text) return &p.translation;
  }
  return nullptr;
}

}  // namespace

StandInServer::StandInServer(StandInHandler handler) : handler_(std::move(handler)) {
  // Winsock wants starting before the first socket; the count it keeps makes this harmless
  // when the test program has started it already. Nothing to start on POSIX.
  static const bool net_started = NetStart();
  // The static runs NetStart once per process. If it failed, no socket is opened and port() stays
  // 0.
  if (!net_started) return;
  listen_fd_ = OpenStreamSocket();
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof addr;
  if (listen_fd_ < 0 || bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listen_fd_, 64) != 0 ||
      getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
    return;  // port() stays 0
  }
  port_ = ntohs(addr.sin_port);
  // The thread starts only after port_ is set, so url() is already valid for the caller.
  acceptor_ = std::thread([this] { Accept(); });
}

StandInServer::~StandInServer() {
  {
    // Set under mu_ so that waiters on stopped_ and the polling loops see it.
    std::lock_guard<std::mutex> lock(mu_);
    stopping_ = true;
  }
  stopped_.notify_all();
  // The acceptor is joined first, so connections_ can no longer grow while it is walked below.
  if (acceptor_.joinable()) acceptor_.join();
  for (std::thread& t : connections_) t.join();
  CloseSocket(listen_fd_);
}

std::vector<StandInRequest> StandInServer::requests() const {
  std::lock_guard<std::mutex> lock(mu_);
  // A copy is returned, so callers read it without holding mu_ while connection threads keep
  // appending.
  return requests_;
}

void StandInServer::Accept() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mu_);
      if (stopping_) return;
    }
    if (!PollFor(listen_fd_, Readiness::kReadable, kLookUs)) continue;
    const int fd = AcceptNow(listen_fd_);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(mu_);
    // Appended under mu_ because the destructor walks this vector; the new thread owns fd and
    // closes it in Serve.
    connections_.emplace_back([this, fd] { Serve(fd); });
  }
}

void StandInServer::Serve(int fd) {
  // HTTP/1.1 clients may send several requests on one connection; each is answered in turn.
  StandInRequest request;
  auto stopping = [this] {
    std::lock_guard<std::mutex> lock(mu_);
    return stopping_;
  };
  while (ReadRequest(fd, &request, stopping)) {
    {
      std::lock_guard<std::mutex> lock(mu_);
      // Recorded before the handler runs, so a test sees the request even when the answer is
      // delayed or the connection is hung up.
      requests_.push_back(request);
    }
    StandInAnswer answer = handler_(request);
    {
      std::unique_lock<std::mutex> lock(mu_);
      // The predicate ends the wait early once stopping_ is set; a delay of 0 returns at once.
      stopped_.wait_for(lock, std::chrono::milliseconds(answer.delay_ms),
                        [this] { return stopping_; });
      if (stopping_) break;
    }
    if (answer.hang_up) break;
    SendAll(fd, "HTTP/1.1 " + std::to_string(answer.status) +
                    " Stand-in\r\nContent-Type: application/json\r\nContent-Length: " +
                    std::to_string(answer.body.size()) + "\r\n\r\n" + answer.body);
    // Reset so that query values and headers of one request do not carry into the next on the same
    // connection.
    request = {};
  }
  CloseSocket(fd);
}

StandInHandler LibreTranslateStandIn(std::vector<Phrase> phrases, std::string required_key) {
  return [phrases = std::move(phrases), key = std::move(required_key)](const StandInRequest& r) {
    if (r.method != "POST" || r.path != "/translate") return Json(404, {{"error", "Not Found"}});
    // With no callback and exceptions off, bad JSON gives a discarded value, which is not an
    // object and so gets 400.
    json body = json::parse(r.body, nullptr, false);
    if (!body.is_object()) return Json(400, {{"error", "Invalid request: body is not JSON"}});
    for (const char* field : {"q", "source", "target"}) {
      if (!body.contains(field) || !body[field].is_string()) {
        return Json(400, {{"error", std::string("Invalid request: missing ") + field}});
      }
    }
    // When a key is required, a missing api_key compares "" with it and gets 403.
    if (!key.empty() && body.value("api_key", "") != key) {
      return Json(403, {{"error", "Invalid API key"}});
    }
    std::set<std::string> languages;
    // Codes are gathered from both sides of every phrase. With only en to de in the table, a de to
    // en request is still accepted and its text echoed.
    for (const Phrase& p : phrases) languages.insert({p.source, p.target});
    for (const char* field : {"source", "target"}) {
      const std::string code = body[field];
      if (!languages.contains(code)) return Json(400, {{"error", code + " is not supported"}});
    }
    const std::string text = body["q"];
    const std::string* found =
        Find(phrases, body["source"].get<std::string>(), body["target"].get<std::string>(), text);
    return Json(200, {{"translatedText", found ? *found : text}});
  };
}

StandInHandler ApyStandIn(std::vector<Phrase> phrases) {
  return [phrases = std::move(phrases)](const StandInRequest& r) {
    auto error = [](const std::string& why) {
      return Json(
          400,
          {{"status", "error"}, {"code", 400}, {"message", "Bad Request"}, {"explanation", why}});
    };
    if (r.method != "GET" || r.path != "/translate") return Json(404, {{"status", "error"}});
    auto pair = r.query.find("langpair");
    auto q = r.query.find("q");
    if (pair == r.query.end() || q == r.query.end()) return error("Missing argument");
    size_t bar = pair->second.find('|');
    const std::string source = pair->second.substr(0, bar);
    const std::string target = bar == std::string::npos ? "" : pair->second.substr(bar + 1);
    bool installed = false;
    for (const Phrase& p : phrases) installed |= p.source == source && p.target == target;
    if (!installed) return error("That pair is not installed");
    auto mark = r.query.find("markUnknown");
    // Marking is on unless markUnknown is exactly "no".
    const bool marking = mark == r.query.end() || mark->second != "no";
    std::string out;
    if (const std::string* found = Find(phrases, source, target, q->second)) {
      out = *found;
    } else {
      std::istringstream words(q->second);
      std::string word;
      while (words >> word) {
        const std::string* w = Find(phrases, source, target, word);
        // Each word gets a leading space. Example: with only "hello" to "hallo" in the table,
        // "hello world" gives " hallo *world".
        out += " " + (w ? *w : (marking ? "*" : "") + word);
      }
    }
    return Json(200, {{"responseData", {{"translatedText", out}}},
                      {"responseDetails", nullptr},
                      {"responseStatus", 200}});
  };
}

std::optional<std::map<std::string, std::string>> JsonMembers(std::string_view body) {
  json value = json::parse(body, nullptr, false);
  if (!value.is_object()) return std::nullopt;
  std::map<std::string, std::string> members;
  for (const auto& [name, member] : value.items()) {
    // Non-string members keep their JSON text: 3 becomes "3" and null becomes "null".
    members[name] = member.is_string() ? member.get<std::string>() : member.dump();
  }
  return members;
}

}  // namespace tessaron
