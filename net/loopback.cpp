#include "net/loopback.h"

#include "net/socket.h"
#include "net/socket_calls.h"
#include "socket_headers.h"

namespace tessaron {
namespace {

// Started once for the whole test program and never stopped: Winsock wants it before any
// socket call, and tests make servers and connect before (or without) the program's own
// start-up. Nothing to start on POSIX.
[[maybe_unused]] const bool net_started = NetStart();

}  // namespace

LoopbackListener::LoopbackListener(int backlog) {
  fd_ = OpenStreamSocket();
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof addr;
  if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&addr), length) != 0 ||
      !SetBlocking(fd_, false) || listen(fd_, backlog) != 0 ||
      getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
    return;
  }
  port_ = ntohs(addr.sin_port);
}

LoopbackListener::~LoopbackListener() { CloseSocket(fd_); }

int LoopbackListener::Accept() { return fd_ < 0 ? -1 : AcceptNow(fd_); }

std::string ReadAvailable(int fd) {
  std::string out;
  char chunk[4096];
  for (;;) {
    const int64_t n = ReceiveNow(fd, chunk, sizeof chunk);
    if (n <= 0) break;
    out.append(chunk, static_cast<size_t>(n));
  }
  return out;
}

size_t WriteSome(int fd, std::string_view data) {
  size_t written = 0;
  while (written < data.size()) {
    const int64_t n = SendNow(fd, data.substr(written));
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  return written;
}

int ConnectLoopback(uint16_t port) {
  int fd = OpenStreamSocket();
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    CloseSocket(fd);
    fd = -1;
  }
  return fd;
}

void CloseWithReset(int fd) {
  linger reset = {1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&reset), sizeof reset);
  CloseSocket(fd);
}

}  // namespace tessaron
