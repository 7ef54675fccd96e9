/*
 * Serves a minimal HTTP translation endpoint from its own thread. The constructor starts Serve,
 * which handles one connection at a time: Answer reads the request head, records its text, sl and
 * tl parameters, and replies with the current status line and a span holding the translation. The
 * table, the status and the recorded requests are shared with the caller's thread under mu_.
 */
#include "app/threaded_translator.h"

#include <chrono>

#include "base/cp1252.h"
#include "base/percent_decode.h"
#include "net/socket.h"
#include "net/socket_calls.h"

namespace tessaron {
namespace {

// The value of one query parameter of the request line, decoded.
std::string Parameter(std::string_view line, std::string_view name) {
  // Looks for "&name=" first and only then for "?name="; both keys have the same length, so one
  // skip serves both. The value ends at the next '&' or at the space before the HTTP version; a
  // value that cannot be decoded gives an empty string.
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

// The thread waits for the socket this long at a time, and looks at stop_ between waits.
constexpr int64_t kWaitUs = 20000;

void WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const int64_t n = SendNow(fd, data);
    if (n < 0) return;
    // Nothing was taken, so this waits up to kWaitUs for room before retrying; a send error drops
    // the rest of the answer.
    if (n == 0) PollFor(fd, Readiness::kWritable, kWaitUs);
    data.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

ThreadedTranslator::ThreadedTranslator() {
  thread_ = std::thread([this] { Serve(); });
}

ThreadedTranslator::~ThreadedTranslator() {
  // Serve and Answer look at stop_ at least once per kWaitUs, so the join does not hang on a
  // silent client.
  stop_ = true;
  thread_.join();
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
    const int fd = listener_.Accept();
    if (fd < 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(kWaitUs));
      continue;
    }
    Answer(fd);
    CloseSocket(fd);
  }
}

void ThreadedTranslator::Answer(int fd) {
  // The request ends with an empty line; a client that sends none is given up after 2 s.
  std::string request;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (request.find("\r\n\r\n") == std::string::npos &&
         std::chrono::steady_clock::now() < give_up && !stop_) {
    if (!PollFor(fd, Readiness::kReadable, kWaitUs)) continue;
    char buffer[4096];
    const int64_t n = ReceiveNow(fd, buffer, sizeof buffer);
    // A connection that closes or fails is neither recorded nor answered.
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
  }
  const std::string line = request.substr(0, request.find("\r\n"));
  std::string phrase = Parameter(line, "text");
  // The leading "@#@" is dropped and the phrase converted to cp1252 to match the table's keys.
  // With target "en" and no entry, "casa" is answered as "en: casa".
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
