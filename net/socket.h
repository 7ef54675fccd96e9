// Outgoing TCP connections (IPv4) for a program whose one thread also runs the console:
// every wait here is short and serves the console's events, so keys are noticed while the
// program waits for the network.
#ifndef TESSARON_NET_SOCKET_H_
#define TESSARON_NET_SOCKET_H_

#include <cstdint>
#include <string_view>

namespace tessaron {

// The default readiness wait, in microseconds.
inline constexpr int32_t kDefaultNetTimeout = 20000;
// Longer settings are cut to this, so that one wait never keeps keys unanswered for long
// and a line's idle limit stays close to the seconds it was given.
inline constexpr int32_t kMaxNetWait = 100000;
// How long ConnectTcp waits for a host that does not answer.
inline constexpr int kConnectLimitMs = 10000;
// One idle turn of a read that found no data.
inline constexpr int kIdleTurnMs = 100;

// Starts and stops the socket layer; once each, at start-up and at the end. On this system
// there is nothing to start: NetStart is always true.
bool NetStart();
void NetStop();

// IPv4 address in network byte order, 0 when the name cannot be resolved. A host that begins
// with a digit is taken as a dotted address as written (a malformed one gives the all-ones
// address, which no connection reaches). Names longer than 128 characters give 0.
uint32_t ResolveHost(std::string_view host);

// A connected socket, or -1. Reads the readiness wait (NetTimeout) from the setting
// KORVAL/TIMEOUT_REDE first. A host that does not answer is given up after kConnectLimitMs,
// the console's events being served meanwhile. The socket of a failed attempt is released.
// The caller closes the socket with CloseSocket.
int ConnectTcp(std::string_view host, uint16_t port);
void CloseSocket(int socket);

// The readiness wait read by the last ConnectTcp, in microseconds, as the setting gave it:
// kDefaultNetTimeout when the setting is empty or not an integer. Waits use it cut to
// 0..kMaxNetWait.
int32_t NetTimeout();

// True when data (or the end of the connection) can be read now. Waits at most NetTimeout,
// then serves the console's pending events (KeyPressed).
bool WaitReadable(int socket);

// Sends text + CR LF in one send call. True when the call sent more than 0 bytes. A peer
// that has gone away gives false, never a signal.
bool SendLine(int socket, std::string_view text);

// Lets kIdleTurnMs of clock time pass with the console's events served (Delay), looking at
// the socket now and then: the turn ends early when data can be read. Returns the
// milliseconds of clock time that passed.
int64_t IdleTurn(int socket);

}  // namespace tessaron

#endif  // TESSARON_NET_SOCKET_H_
