#include "net/socket.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/config.h"
#include "base/setting_number.h"
#include "console/clock.h"
#include "console/console.h"
#include "net/socket_calls.h"
#include "socket_headers.h"

namespace tessaron {
namespace {

// An idle turn looks at the socket (and the bound) this often.
constexpr int kIdleSliceMs = 20;

SocketLayer& Layer() { return Current<SocketLayer>::Required("socket layer"); }

int32_t EffectiveWaitUs() { return std::clamp<int32_t>(Layer().timeout(), 0, kMaxNetWait); }

// An integer as the setting holds it (an optional sign and decimal digits, within 32 bits);
// anything else is the default.
int32_t ReadNetTimeout() {
  return ParseDecimalSetting(ConfigValue("KORVAL", "TIMEOUT_REDE")).value_or(kDefaultNetTimeout);
}

// Returns the milliseconds that passed: the turn ends early when the socket becomes ready
// or the bound ends.
int64_t IdleTurnFor(int socket, Readiness readiness, WaitBound* bound) {
  Clock& clock = GetClock();
  const int64_t start = clock.NowMs();
  const int64_t end = start + kIdleTurnMs;
  for (int64_t now = start; now < end; now = clock.NowMs()) {
    Delay(static_cast<uint16_t>(std::min<int64_t>(kIdleSliceMs, end - now)));
    if ((bound != nullptr && bound->Expired()) || PollFor(socket, readiness, 0)) break;
  }
  return clock.NowMs() - start;
}

// Waits for a non-blocking connect to finish, serving events, until the bound ends.
bool FinishConnect(int socket, WaitBound& bound) {
  for (;;) {
    if (PollFor(socket, Readiness::kWritable, EffectiveWaitUs())) return ConnectSucceeded(socket);
    KeyPressed();
    if (bound.Expired()) return false;
    IdleTurnFor(socket, Readiness::kWritable, &bound);
  }
}

}  // namespace

int ConnectTcp(std::string_view host, uint16_t port) { return ConnectTcp(host, port, nullptr); }

int ConnectTcp(std::string_view host, uint16_t port, WaitBound* outer,
               std::shared_ptr<NameResolver> resolver) {
  Layer().set_timeout(ReadNetTimeout());
  WaitBound bound(kConnectLimitMs, outer);
  const int fd = OpenStreamSocket();
  if (fd < 0) return -1;
  sockaddr_in local = {};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  bool ok = bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
  uint32_t address = 0;
  if (ok) {
    address = ResolveHostWithin(host, bound, std::move(resolver));
    ok = address != 0;
  }
  if (ok) ok = SetBlocking(fd, false);
  if (ok) {
    const ConnectStart start = StartConnect(fd, address, port);
    ok = start == ConnectStart::kConnected ||
         (start == ConnectStart::kPending && FinishConnect(fd, bound));
  }
  if (ok) ok = SetBlocking(fd, true);
  if (!ok) {
    CloseSocket(fd);
    return -1;
  }
  return fd;
}

int32_t NetTimeout() { return Layer().timeout(); }

bool WaitReadable(int socket) {
  bool ready = PollFor(socket, Readiness::kReadable, EffectiveWaitUs());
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
    const int64_t sent = SendNow(socket, rest);
    if (sent > 0) {
      rest.remove_prefix(static_cast<size_t>(sent));
      continue;
    }
    if (sent < 0 || bound.Expired()) return false;
    IdleTurnFor(socket, Readiness::kWritable, &bound);
  }
  return true;
}

int64_t IdleTurn(int socket, WaitBound* bound) {
  return IdleTurnFor(socket, Readiness::kReadable, bound);
}

}  // namespace tessaron
