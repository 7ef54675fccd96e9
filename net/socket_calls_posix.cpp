// The socket calls on POSIX sockets.
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/socket.h"
#include "net/socket_calls.h"

namespace tessaron {

bool NetStart() { return true; }

void NetStop() {}

void CloseSocket(int socket) {
  // Negative values mean no socket, so nothing is closed.
  if (socket >= 0) close(socket);
}

// SOCK_CLOEXEC sets close-on-exec at creation, leaving no moment when a started program could
// inherit the socket.
int OpenStreamSocket() { return socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP); }

bool SetBlocking(int socket, bool blocking) {
  int flags = fcntl(socket, F_GETFL);
  if (flags < 0) return false;
  // Only O_NONBLOCK changes; the other status flags are written back as read.
  flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
  return fcntl(socket, F_SETFL, flags) == 0;
}

bool PollFor(int socket, Readiness readiness, int64_t wait_us) {
  const short events = readiness == Readiness::kReadable ? POLLIN : POLLOUT;
  pollfd p = {socket, events, 0};
  // ppoll takes a timespec, so microseconds split into seconds and nanoseconds: 1500000 us gives
  // {1, 500000000}.
  timespec wait = {static_cast<time_t>(wait_us / 1000000),
                   static_cast<long>(wait_us % 1000000) * 1000};
  int r;
  do {
    r = ppoll(&p, 1, &wait, nullptr);
  } while (r < 0 && errno == EINTR);
  // POLLHUP and POLLERR count as ready, so an ended or failed connection is reported and the
  // following read or connect check meets the failure.
  return r > 0 && (p.revents & (events | POLLHUP | POLLERR)) != 0;
}

ConnectStart StartConnect(int socket, uint32_t address, uint16_t port) {
  sockaddr_in remote = {};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(port);
  remote.sin_addr.s_addr = address;
  if (connect(socket, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0) {
    return ConnectStart::kConnected;
  }
  // EINPROGRESS is how a non-blocking connect says it has started; any other error means it
  // failed.
  return errno == EINPROGRESS ? ConnectStart::kPending : ConnectStart::kFailed;
}

bool ConnectSucceeded(int socket) {
  int error = 0;
  socklen_t length = sizeof error;
  // SO_ERROR holds the pending connect's outcome; 0 means it connected.
  return getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

int64_t SendNow(int socket, std::string_view bytes) {
  for (;;) {
    // MSG_NOSIGNAL turns a send to a closed peer into an EPIPE error instead of SIGPIPE.
    // MSG_DONTWAIT keeps the send from waiting, even on a blocking socket.
    const ssize_t sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent > 0) return sent;
    if (sent < 0 && errno == EINTR) continue;
    return sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
  }
}

int64_t ReceiveNow(int socket, char* buffer, size_t size) {
  for (;;) {
    const ssize_t n = recv(socket, buffer, size, MSG_DONTWAIT);
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
  }
}

int AcceptNow(int listener) {
  // SOCK_NONBLOCK makes the accepted socket non-blocking, and the null arguments mean the peer's
  // address is not returned.
  return accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
}

}  // namespace tessaron
