/*
 * Builds the request targets tests send to the translation service and cuts the translated text
 * out of its HTML answer. Get joins HttpGet and PageTranslation into one call. UnusedLoopbackPort
 * binds port 0 and reads back the port the kernel chose.
 */
#include "service/service_testing.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tessaron {

std::string Query(std::string_view text_encoded, std::string_view sl, std::string_view tl) {
  // The marker goes right before the text so that PageTranslation can find the text's translation
  // in the page.
  return "/translate_t?hl=&ie=UTF-8&text=@%23@" + std::string(text_encoded) +
         "&sl=" + std::string(sl) + "&tl=" + std::string(tl);
}

std::string PageTranslation(const std::string& body) {
  size_t start = body.find("@ # @ ");
  if (start == std::string::npos) return "<no marker>";
  // 6 is the length of "@ # @ ". When no "</span>" follows, find gives npos and substr takes the
  // rest of the body.
  start += 6;
  return body.substr(start, body.find("</span>", start) - start);
}

std::pair<std::string, std::string> Get(const ServiceProcess& service, const std::string& target) {
  std::string status, body;
  if (!HttpGet(service.port(), target, &status, &body)) return {"<no answer>", ""};
  return {status, PageTranslation(body)};
}

uint16_t UnusedLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof addr;
  // Port 0 makes bind pick a free port; getsockname reads it back before the socket is closed.
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
  close(fd);
  return ntohs(addr.sin_port);
}

}  // namespace tessaron
