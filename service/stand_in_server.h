// Stand-ins for the translation servers the service can forward to, on 127.0.0.1, for tests:
// a small HTTP server that hands each request to a handler, and handlers that speak the
// LibreTranslate and APY APIs over a table of phrases. A test wraps a handler to make the
// server slow, failing or wrong.
#ifndef TESSARON_SERVICE_STAND_IN_SERVER_H_
#define TESSARON_SERVICE_STAND_IN_SERVER_H_

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tessaron {

struct StandInRequest {
  std::string method;
  std::string path;
  std::map<std::string, std::string> query;    // decoded
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

struct StandInAnswer {
  int status = 200;
  std::string body;      // sent as application/json
  int delay_ms = 0;      // waited before answering (cut short when the server stops)
  bool hang_up = false;  // close the connection without answering
};

using StandInHandler = std::function<StandInAnswer(const StandInRequest&)>;

class StandInServer final {
 public:
  explicit StandInServer(StandInHandler handler);  // listens on a free loopback port
  ~StandInServer();
  StandInServer(const StandInServer&) = delete;
  StandInServer& operator=(const StandInServer&) = delete;

  uint16_t port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // The requests received so far, oldest first.
  std::vector<StandInRequest> requests() const;

 private:
  void Accept();
  void Serve(int fd);

  StandInHandler handler_;
  int listen_fd_ = -1;
  uint16_t port_ = 0;
  mutable std::mutex mu_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::vector<StandInRequest> requests_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

// One entry of a stand-in's phrase table. Languages as the server names them.
struct Phrase {
  std::string source, target, text, translation;
};

// POST /translate with a JSON body {q, source, target, format[, api_key]}: 200
// {"translatedText": ...}, or {"error": ...} with 400 (missing field, unsupported language),
// 403 (key missing or wrong, when `required_key` is not empty) or 404 (other paths). Any
// language of the table is supported; a text not in the table comes back unchanged.
StandInHandler LibreTranslateStandIn(std::vector<Phrase> phrases, std::string required_key = "");

// GET /translate?langpair=SRC|DST&q=...[&markUnknown=no]: 200 {"responseData":
// {"translatedText": ...}, "responseDetails": null, "responseStatus": 200}, or 400 for a pair
// not in the table. A text not in the table is translated word by word; words not in the
// table come back marked with "*" unless markUnknown is "no".
StandInHandler ApyStandIn(std::vector<Phrase> phrases);

// The members of a JSON object, each string member decoded and any other value as its JSON
// text; nothing when `body` is not a JSON object. Tests check what a request carried with it,
// so that one file here, not every test, compiles the JSON library.
std::optional<std::map<std::string, std::string>> JsonMembers(std::string_view body);

}  // namespace tessaron

#endif  // TESSARON_SERVICE_STAND_IN_SERVER_H_
