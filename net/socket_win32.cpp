// The connection on Windows: Winsock, with the same bounded waits as on Linux. A socket
// handle fits the interface's int, as Winsock's handles are small numbers.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <string>
#include <utility>

#include "base/config.h"
#include "base/setting_number.h"
#include "console/clock.h"
#include "console/console.h"
#include "net/socket.h"

namespace tessaron {
namespace {

// An idle turn looks at the socket (and the bound) this often.
constexpr int kIdleSliceMs = 20;

SocketLayer& Layer() { return Current<SocketLayer>::Required("socket layer"); }

int32_t EffectiveWaitUs() { return std::clamp<int32_t>(Layer().timeout(), 0, kMaxNetWait); }

SOCKET Handle(int socket) { return static_cast<SOCKET>(socket); }

// Whether the socket is readable (read) or writable (write), or the connection failed or
// ended, within wait_us. select() keeps the microseconds a wait of WSAPoll would round to
// milliseconds.
bool PollFor(int socket, bool write, int64_t wait_us) {
  fd_set ready, failed;
  FD_ZERO(&ready);
  FD_ZERO(&failed);
  FD_SET(Handle(socket), &ready);
  FD_SET(Handle(socket), &failed);
  timeval wait = {static_cast<long>(wait_us / 1000000), static_cast<long>(wait_us % 1000000)};
  const int r = select(0, write ? nullptr : &ready, write ? &ready : nullptr, &failed, &wait);
  return r > 0;
}

// An integer as the setting holds it (an optional sign and decimal digits, within 32 bits);
// anything else is the default.
int32_t ReadNetTimeout() {
  return ParseDecimalSetting(ConfigValue("KORVAL", "TIMEOUT_REDE")).value_or(kDefaultNetTimeout);
}

// Returns the milliseconds that passed: the turn ends early when the socket becomes ready
// or the bound ends.
int64_t IdleTurnFor(int socket, bool write, WaitBound* bound) {
  Clock& clock = GetClock();
  const int64_t start = clock.NowMs();
  const int64_t end = start + kIdleTurnMs;
  for (int64_t now = start; now < end; now = clock.NowMs()) {
    Delay(static_cast<uint16_t>(std::min<int64_t>(kIdleSliceMs, end - now)));
    if ((bound != nullptr && bound->Expired()) || PollFor(socket, write, 0)) break;
  }
  return clock.NowMs() - start;
}

bool SetBlocking(int socket, bool blocking) {
  u_long non_blocking = blocking ? 0 : 1;
  return ioctlsocket(Handle(socket), FIONBIO, &non_blocking) == 0;
}

// Waits for a non-blocking connect to finish, serving events, until the bound ends.
bool FinishConnect(int socket, WaitBound& bound) {
  for (;;) {
    if (PollFor(socket, true, EffectiveWaitUs())) {
      int error = 0;
      int length = sizeof error;
      return getsockopt(Handle(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error),
                        &length) == 0 &&
             error == 0;
    }
    KeyPressed();
    if (bound.Expired()) return false;
    IdleTurnFor(socket, true, &bound);
  }
}

}  // namespace

bool NetStart() {
  WSADATA data;
  return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

void NetStop() { WSACleanup(); }

int ConnectTcp(std::string_view host, uint16_t port) { return ConnectTcp(host, port, nullptr); }

int ConnectTcp(std::string_view host, uint16_t port, WaitBound* outer,
               std::shared_ptr<NameResolver> resolver) {
  Layer().set_timeout(ReadNetTimeout());
  WaitBound bound(kConnectLimitMs, outer);
  // Not inherited by the programs OpenWord starts.
  const SOCKET handle =
      WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (handle == INVALID_SOCKET) return -1;
  const int fd = static_cast<int>(handle);
  sockaddr_in local = {};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  sockaddr_in remote = {};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(port);
  bool ok = bind(handle, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
  if (ok) {
    remote.sin_addr.s_addr = ResolveHostWithin(host, bound, std::move(resolver));
    ok = remote.sin_addr.s_addr != 0;
  }
  if (ok) ok = SetBlocking(fd, false);
  if (ok && connect(handle, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
    ok = WSAGetLastError() == WSAEWOULDBLOCK && FinishConnect(fd, bound);
  }
  if (ok) ok = SetBlocking(fd, true);
  if (!ok) {
    closesocket(handle);
    return -1;
  }
  return fd;
}

void CloseSocket(int socket) {
  if (socket >= 0) closesocket(Handle(socket));
}

int32_t NetTimeout() { return Layer().timeout(); }

bool WaitReadable(int socket) {
  bool ready = PollFor(socket, false, EffectiveWaitUs());
  KeyPressed();
  return ready;
}

bool SendLine(int socket, std::string_view text, WaitBound* outer) {
  std::string line(text);
  line += "\r\n";
  std::string_view rest = line;
  WaitBound bound(kSendLimitMs, outer);
  // Never blocks: a peer that takes nothing must not keep the console's events waiting.
  if (!SetBlocking(socket, false)) return false;
  bool ok = true;
  while (ok && !rest.empty()) {
    const int sent = send(Handle(socket), rest.data(),
                          static_cast<int>(std::min<size_t>(rest.size(), 1 << 20)), 0);
    if (sent > 0) {
      rest.remove_prefix(static_cast<size_t>(sent));
      continue;
    }
    if (sent == 0 || WSAGetLastError() != WSAEWOULDBLOCK || bound.Expired()) {
      ok = false;
      break;
    }
    IdleTurnFor(socket, true, &bound);
  }
  return SetBlocking(socket, true) && ok;
}

int64_t IdleTurn(int socket, WaitBound* bound) { return IdleTurnFor(socket, false, bound); }

}  // namespace tessaron
