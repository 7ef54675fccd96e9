#include "app/threaded_translator.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "base/cp1252.h"
#include "base/percent_decode.h"

namespace tessaron {
namespace {

// The value of one query parameter of the request line, decoded.
std::string Parameter(std::string_view line, std::string_view name) {
  const std::string key = "&" + std::string(name) + "=";
  size_t at = line.find(key);
  if (at == std::string_view::npos) {
    const std::string first = "?" + std::string(name) + "=";
    at = line.find(first);
    if (at == std::string_view::npos) return "";
  }
  at += key.size();
  size_t end = line.find_first_of("& ", at);
  if (end == std::string_view::npos) end = line.size();
  return PercentDecode(line.substr(at, end - at)).value_or("");
}

void WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n <= 0) return;
    data.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

ThreadedTranslator::ThreadedTranslator() {
  listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      listen(listen_fd_, 16) == 0 &&
      getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port_ = ntohs(address.sin_port);
  }
  thread_ = std::thread([this] { Serve(); });
}

ThreadedTranslator::~ThreadedTranslator() {
  stop_ = true;
  thread_.join();
  close(listen_fd_);
}

void ThreadedTranslator::Translate(const std::string& phrase, const std::string& translation) {
  std::lock_guard<std::mutex> lock(mu_);
  table_[phrase] = translation;
}

void ThreadedTranslator::SetStatus(const std::string& status_line) {
  std::lock_guard<std::mutex> lock(mu_);
  status_ = status_line;
}

std::vector<ThreadedTranslator::Request> ThreadedTranslator::requests() const {
  std::lock_guard<std::mutex> lock(mu_);
  return requests_;
}

void ThreadedTranslator::Serve() {
  while (!stop_) {
    pollfd p = {listen_fd_, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    Answer(fd);
    close(fd);
  }
}

void ThreadedTranslator::Answer(int fd) {
  // The request ends with an empty line; a client that sends none is given up after 2 s.
  std::string request;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (request.find("\r\n\r\n") == std::string::npos &&
         std::chrono::steady_clock::now() < give_up && !stop_) {
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    char buffer[4096];
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
  }
  const std::string line = request.substr(0, request.find("\r\n"));
  std::string phrase = Parameter(line, "text");
  if (phrase.starts_with("@#@")) phrase.erase(0, 3);
  Request r{Utf8ToCp1252(phrase), Parameter(line, "sl"), Parameter(line, "tl")};
  std::string status, translation;
  {
    std::lock_guard<std::mutex> lock(mu_);
    requests_.push_back(r);
    status = status_;
    auto it = table_.find(r.phrase);
    translation = it != table_.end() ? it->second : r.target + ": " + r.phrase;
  }
  WriteAll(fd, status + "\r\nContent-Type: text/html; charset=UTF-8\r\n\r\n<span>@ # @ " +
                   Cp1252ToUtf8(translation) + "</span>");
}

}  // namespace tessaron
