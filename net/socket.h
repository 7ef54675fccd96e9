// Outgoing TCP connections (IPv4) for a program whose one thread also runs the console:
// every wait here is short and serves the console's events, so keys are noticed while the
// program waits for the network.
#ifndef TESSARON_NET_SOCKET_H_
#define TESSARON_NET_SOCKET_H_

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/current.h"
#include "net/name_resolver.h"
#include "net/wait_bound.h"

namespace tessaron {

// The default readiness wait, in microseconds.
inline constexpr int32_t kDefaultNetTimeout = 20000;
// Longer settings are cut to this, so that one wait never keeps keys unanswered for long
// and a line's idle limit stays close to the seconds it was given.
inline constexpr int32_t kMaxNetWait = 100000;
// How long ConnectTcp waits for a name to be looked up and its host to answer.
inline constexpr int kConnectLimitMs = 10000;
// How long SendLine may wait, in all, for a peer to take what it sends.
inline constexpr int kSendLimitMs = 10000;
// One idle turn of a read that found no data.
inline constexpr int kIdleTurnMs = 100;

// The owner of the socket layer's state: the readiness wait the last ConnectTcp read
// (kDefaultNetTimeout at first). Current from creation to destruction (base/current.h); the
// program's runtime makes one (app/program_runtime.h), so does each test that connects.
// Using a socket operation while none exists stops the program naming it. Main thread only.
class SocketLayer final {
 public:
  SocketLayer() : current_(this) {}
  SocketLayer(const SocketLayer&) = delete;
  SocketLayer& operator=(const SocketLayer&) = delete;

  int32_t timeout() const { return timeout_; }
  void set_timeout(int32_t microseconds) { timeout_ = microseconds; }

 private:
  int32_t timeout_ = kDefaultNetTimeout;
  Current<SocketLayer>::Scope current_;
};

// Starts and stops the socket layer; once each, at start-up and at the end. On this system
// there is nothing to start: NetStart is always true.
bool NetStart();
void NetStop();

// IPv4 address in network byte order, 0 when the name cannot be resolved. A host that begins
// with a digit is taken as a dotted address as written (a malformed one gives the all-ones
// address, which no connection reaches). Names longer than 128 characters give 0. Blocks
// for as long as the system's lookup takes: ConnectTcp uses ResolveHostWithin instead.
uint32_t ResolveHost(std::string_view host);

// A connected socket, or -1. Reads the readiness wait (NetTimeout) from the setting
// KORVAL/TIMEOUT_REDE first. The name is looked up by `resolver` (null: the system's, see
// ResolveHostWithin); lookup and connection together are given up after kConnectLimitMs or
// when `bound` (may be null) ends, the console's events being served meanwhile. After a -1,
// bound->end() tells whether the bound cut it short. The socket of a failed attempt is
// released. The caller closes the socket with CloseSocket.
int ConnectTcp(std::string_view host, uint16_t port);
int ConnectTcp(std::string_view host, uint16_t port, WaitBound* bound,
               std::shared_ptr<NameResolver> resolver = nullptr);
void CloseSocket(int socket);

// The readiness wait read by the last ConnectTcp, in microseconds, as the setting gave it:
// kDefaultNetTimeout when the setting is empty or not an integer. Waits use it cut to
// 0..kMaxNetWait.
int32_t NetTimeout();

// True when data (or the end of the connection) can be read now. Waits at most NetTimeout,
// then serves the console's pending events (KeyPressed).
bool WaitReadable(int socket);

// Sends text + CR LF, all of it. While the connection has no room the console's events are
// served. True when everything was sent; false at once when a send fails (a peer that has
// gone away gives false, never a signal), and false when the peer has not taken all of it
// within kSendLimitMs or `bound` (may be null) ends first.
bool SendLine(int socket, std::string_view text, WaitBound* bound = nullptr);

// Lets kIdleTurnMs of clock time pass with the console's events served (Delay), looking at
// the socket now and then: the turn ends early when data can be read or when `bound` (may
// be null) has ended. Returns the milliseconds of clock time that passed.
int64_t IdleTurn(int socket, WaitBound* bound = nullptr);

}  // namespace tessaron

#endif  // TESSARON_NET_SOCKET_H_
