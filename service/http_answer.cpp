// The answers' pages, apart from the server's sockets: the request and translation pages are
// made on every system, the server only where it runs.
#include <string>
#include <string_view>

#include "service/http_server.h"

namespace tessaron {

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

}  // namespace tessaron
