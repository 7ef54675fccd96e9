#include "net/socket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>

#include "base/config.h"
#include "base/setting_number.h"
#include "console/clock.h"
#include "console/console.h"

namespace tessaron {
namespace {

// An idle turn looks at the socket (and the bound) this often.
constexpr int kIdleSliceMs = 20;

SocketLayer& Layer() { return Current<SocketLayer>::Required("socket layer"); }

int32_t EffectiveWaitUs() { return std::clamp<int32_t>(Layer().timeout(), 0, kMaxNetWait); }

// Whether `events` (or the end or failure of the connection) are pending within wait_us.
bool PollFor(int socket, short events, int64_t wait_us) {
  pollfd p = {socket, events, 0};
  timespec wait = {static_cast<time_t>(wait_us / 1000000),
                   static_cast<long>(wait_us % 1000000) * 1000};
  int r;
  do {
    r = ppoll(&p, 1, &wait, nullptr);
  } while (r < 0 && errno == EINTR);
  return r > 0 && (p.revents & (events | POLLHUP | POLLERR)) != 0;
}

// An integer as the setting holds it (an optional sign and decimal digits, within 32 bits);
// anything else is the default.
int32_t ReadNetTimeout() {
  return ParseDecimalSetting(ConfigValue("KORVAL", "TIMEOUT_REDE")).value_or(kDefaultNetTimeout);
}

// Returns the milliseconds that passed: the turn ends early when the socket becomes ready
// for `events` or the bound ends.
int64_t IdleTurnFor(int socket, short events, WaitBound* bound) {
  Clock& clock = GetClock();
  const int64_t start = clock.NowMs();
  const int64_t end = start + kIdleTurnMs;
  for (int64_t now = start; now < end; now = clock.NowMs()) {
    Delay(static_cast<uint16_t>(std::min<int64_t>(kIdleSliceMs, end - now)));
    if ((bound != nullptr && bound->Expired()) || PollFor(socket, events, 0)) break;
  }
  return clock.NowMs() - start;
}

bool SetBlocking(int socket, bool blocking) {
  int flags = fcntl(socket, F_GETFL);
  if (flags < 0) return false;
  flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
  return fcntl(socket, F_SETFL, flags) == 0;
}

// Waits for a non-blocking connect to finish, serving events, until the bound ends.
bool FinishConnect(int socket, WaitBound& bound) {
  for (;;) {
    if (PollFor(socket, POLLOUT, EffectiveWaitUs())) {
      int error = 0;
      socklen_t length = sizeof error;
      return getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
    KeyPressed();
    if (bound.Expired()) return false;
    IdleTurnFor(socket, POLLOUT, &bound);
  }
}

}  // namespace

bool NetStart() { return true; }

void NetStop() {}

int ConnectTcp(std::string_view host, uint16_t port) { return ConnectTcp(host, port, nullptr); }

int ConnectTcp(std::string_view host, uint16_t port, WaitBound* outer,
               std::shared_ptr<NameResolver> resolver) {
  Layer().set_timeout(ReadNetTimeout());
  WaitBound bound(kConnectLimitMs, outer);
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0) return -1;
  sockaddr_in local = {};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  sockaddr_in remote = {};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(port);
  bool ok = bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
  if (ok) {
    remote.sin_addr.s_addr = ResolveHostWithin(host, bound, std::move(resolver));
    ok = remote.sin_addr.s_addr != 0;
  }
  if (ok) ok = SetBlocking(fd, false);
  if (ok) {
    if (connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
      ok = errno == EINPROGRESS && FinishConnect(fd, bound);
    }
  }
  if (ok) ok = SetBlocking(fd, true);
  if (!ok) {
    close(fd);
    return -1;
  }
  return fd;
}

void CloseSocket(int socket) {
  if (socket >= 0) close(socket);
}

int32_t NetTimeout() { return Layer().timeout(); }

bool WaitReadable(int socket) {
  bool ready = PollFor(socket, POLLIN, EffectiveWaitUs());
  KeyPressed();
  return ready;
}

bool SendLine(int socket, std::string_view text, WaitBound* outer) {
  std::string line(text);
  line += "\r\n";
  std::string_view rest = line;
  WaitBound bound(kSendLimitMs, outer);
  while (!rest.empty()) {
    // Never blocks: a peer that takes nothing must not keep the console's events waiting.
    const ssize_t sent = send(socket, rest.data(), rest.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent > 0) {
      rest.remove_prefix(static_cast<size_t>(sent));
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;
    if (bound.Expired()) return false;
    IdleTurnFor(socket, POLLOUT, &bound);
  }
  return true;
}

int64_t IdleTurn(int socket, WaitBound* bound) { return IdleTurnFor(socket, POLLIN, bound); }

}  // namespace tessaron
