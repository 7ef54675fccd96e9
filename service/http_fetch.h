// One HTTP or HTTPS request to a translation server, bounded in time and size and cut short
// when nobody waits for the answer any more. Made through libcurl (http_fetch.cpp) or, on
// Windows, through WinHTTP (http_fetch_win32.cpp).
#ifndef TESSARON_SERVICE_HTTP_FETCH_H_
#define TESSARON_SERVICE_HTTP_FETCH_H_

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace tessaron {

struct FetchRequest {
  std::string url;
  std::string json_body;  // sent as a POST with this JSON body; a GET when empty
};

enum class FetchOutcome {
  kAnswered,     // a whole answer came: see status and body
  kUnreachable,  // no connection (name unknown, port closed, TLS refused)
  kTimedOut,     // the deadline passed first
  kBroken,       // the connection failed midway, or the answer was not HTTP
  kTooLarge,     // the answer was longer than kMaxAnswerBytes
  kAbandoned,    // `abandoned` said so
};

struct FetchResult {
  FetchOutcome outcome = FetchOutcome::kBroken;
  int status = 0;    // the HTTP status, with kAnswered
  std::string body;  // with kAnswered
};

inline constexpr size_t kMaxAnswerBytes = 1 << 20;

// Keeps its connection to the server open between requests. One thread at a time.
class HttpFetcher final {
 public:
  HttpFetcher();
  ~HttpFetcher();
  HttpFetcher(const HttpFetcher&) = delete;
  HttpFetcher& operator=(const HttpFetcher&) = delete;

  // `abandoned` (may be empty) is asked about once a second and ends the request when true.
  FetchResult Fetch(const FetchRequest& request, std::chrono::steady_clock::time_point deadline,
                    const std::function<bool()>& abandoned);

 private:
  // The system's handle that keeps the connection: libcurl's CURL*, or a WinHTTP session.
  void* handle_;
};

// True when a connection to the URL's host and port (and, for https, a TLS handshake) can be
// made within `timeout_ms`; else false with the reason in *error.
bool CanConnect(const std::string& url, int timeout_ms, std::string* error);

}  // namespace tessaron

#endif  // TESSARON_SERVICE_HTTP_FETCH_H_
