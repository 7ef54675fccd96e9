#include "service/http_server.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "base/cp1252.h"
#include "base/monotonic_time.h"

namespace tessaron {
namespace {

constexpr size_t kMaxRequestLine = 8192;
constexpr size_t kMaxHead = 16384;
constexpr int kHeadTimeoutMs = 10000;
constexpr int kWriteTimeoutMs = 10000;
constexpr int kDrainTimeoutMs = 2000;
constexpr size_t kMaxQueued = 256;

// Waits until fd is ready for `events` or the deadline passes.
bool WaitFor(int fd, short events, int64_t deadline) {
  for (;;) {
    int64_t left = deadline - MonotonicMs();
    if (left <= 0) return false;
    pollfd p = {fd, events, 0};
    int r = poll(&p, 1, static_cast<int>(left));
    if (r > 0) return true;
    if (r < 0 && errno != EINTR) return false;
  }
}

bool WriteAll(int fd, std::string_view data) {
  const int64_t deadline = MonotonicMs() + kWriteTimeoutMs;
  while (!data.empty()) {
    if (!WaitFor(fd, POLLOUT, deadline)) return false;
    ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      data.remove_prefix(n);
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      return false;
    }
  }
  return true;
}

std::string StatusLine(const HttpAnswer& answer) {
  std::string reason;
  for (char c : Utf8ToCp1252(answer.reason)) {
    if (static_cast<unsigned char>(c) >= 32 && c != 127) reason += c;
  }
  return "HTTP/1.0 " + std::to_string(answer.status) + " " + reason + "\r\n";
}

void Send(int fd, const HttpAnswer& answer) {
  std::string head = StatusLine(answer);
  head += "Content-Type: " + answer.content_type + "\r\n";
  head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
  head += "Connection: close\r\n\r\n";
  if (WriteAll(fd, head)) WriteAll(fd, answer.body);
}

// Closing a socket with unread input makes the system reset the connection, which can
// destroy the answer before the client reads it; so the rest of the input is read first.
void CloseGracefully(int fd) {
  shutdown(fd, SHUT_WR);
  const int64_t deadline = MonotonicMs() + kDrainTimeoutMs;
  char sink[4096];
  size_t drained = 0;
  while (drained < (1 << 20) && WaitFor(fd, POLLIN, deadline)) {
    ssize_t n = recv(fd, sink, sizeof sink, MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
    if (n > 0) drained += n;
  }
  close(fd);
}

enum class HeadResult { kOk, kTimedOut, kClosed, kLineTooLong, kHeadTooLong };

// Reads up to the blank line that ends the request head; `line` gets the request line.
HeadResult ReadHead(int fd, std::string* line) {
  const int64_t deadline = MonotonicMs() + kHeadTimeoutMs;
  std::string head;
  char chunk[4096];
  for (;;) {
    size_t first_lf = head.find('\n');
    if (first_lf == std::string::npos && head.size() > kMaxRequestLine + 1) {
      return HeadResult::kLineTooLong;
    }
    if (first_lf != std::string::npos) {
      if (first_lf > kMaxRequestLine + 1) return HeadResult::kLineTooLong;
      size_t end = std::min(head.find("\n\r\n"), head.find("\n\n"));
      if (end > kMaxHead && head.size() > kMaxHead) return HeadResult::kHeadTooLong;
      if (end != std::string::npos) {
        *line = head.substr(0, first_lf);
        if (!line->empty() && line->back() == '\r') line->pop_back();
        return HeadResult::kOk;
      }
    }
    if (!WaitFor(fd, POLLIN, deadline)) return HeadResult::kTimedOut;
    ssize_t n = recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n == 0) return HeadResult::kClosed;
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      return HeadResult::kClosed;
    }
    head.append(chunk, n);
  }
}

}  // namespace

std::string HtmlEscape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

HttpAnswer ErrorAnswer(int status, std::string reason) {
  HttpAnswer answer;
  answer.status = status;
  answer.body = "<!DOCTYPE html>\n<html><head><meta charset=\"UTF-8\"><title>" +
                std::to_string(status) + "</title></head>\n<body><p>" + HtmlEscape(reason) +
                "</p></body></html>\n";
  answer.reason = std::move(reason);
  return answer;
}

HttpServer::HttpServer(HttpHandler handler, int workers) : handler_(std::move(handler)) {
  for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

HttpServer::~HttpServer() {
  Stop();
  for (std::thread& t : workers_) t.join();
  for (int fd : queue_) close(fd);
  if (listen_fd_ >= 0) close(listen_fd_);
}

bool HttpServer::Listen(const std::string& address, uint16_t port, std::string* error) {
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  if (inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1) {
    *error = "not an IPv4 address: " + address;
    return false;
  }
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = std::string("socket: ") + strerror(errno);
    return false;
  }
  int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 128) != 0) {
    *error = address + ":" + std::to_string(port) + ": " + strerror(errno);
    close(fd);
    return false;
  }
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  listen_fd_ = fd;
  return true;
}

void HttpServer::Serve() {
  while (!stopping_) {
    int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (stopping_) break;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        continue;
      }
      break;
    }
    std::unique_lock<std::mutex> lock(mu_);
    if (queue_.size() >= kMaxQueued) {
      lock.unlock();
      Send(fd, ErrorAnswer(503, "Tradutor ocupado, tente de novo"));
      close(fd);
      continue;
    }
    queue_.push_back(fd);
    ready_.notify_one();
  }
}

void HttpServer::Stop() {
  stopping_ = true;
  if (listen_fd_ >= 0) shutdown(listen_fd_, SHUT_RDWR);  // wakes accept
  std::lock_guard<std::mutex> lock(mu_);
  ready_.notify_all();
}

void HttpServer::Work() {
  for (;;) {
    int fd;
    {
      std::unique_lock<std::mutex> lock(mu_);
      ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      fd = queue_.front();
      queue_.pop_front();
    }
    Answer(fd);
  }
}

void HttpServer::Answer(int fd) {
  std::string line;
  HttpAnswer answer;
  switch (ReadHead(fd, &line)) {
    case HeadResult::kClosed:
      close(fd);
      return;
    case HeadResult::kTimedOut:
      answer = ErrorAnswer(408, "Pedido incompleto");
      break;
    case HeadResult::kLineTooLong:
      answer = ErrorAnswer(414, "Pedido longo demais");
      break;
    case HeadResult::kHeadTooLong:
      answer = ErrorAnswer(431, "Cabeçalho longo demais");
      break;
    case HeadResult::kOk: {
      size_t a = line.find(' ');
      size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
      if (b == std::string::npos || line.find(' ', b + 1) != std::string::npos ||
          !line.substr(b + 1).starts_with("HTTP/1.")) {
        answer = ErrorAnswer(400, "Pedido malformado");
      } else if (line.substr(0, a) != "GET") {
        answer = ErrorAnswer(405, "Só o método GET é aceito");
      } else {
        answer = handler_(line.substr(0, a), std::string_view(line).substr(a + 1, b - a - 1));
      }
      break;
    }
  }
  Send(fd, answer);
  CloseGracefully(fd);
}

}  // namespace tessaron
