// Test fixtures for code that talks to servers: a listening socket on 127.0.0.1 that the
// test scripts by hand (usually from FakeClock alarms, so the "server" acts while the code
// under test waits and no thread is needed). Sockets are closed with CloseSocket
// (net/socket.h), on every system.
#ifndef TESSARON_NET_LOOPBACK_H_
#define TESSARON_NET_LOOPBACK_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessaron {

class LoopbackListener final {
 public:
  // Listens on a free port of 127.0.0.1. With backlog 0 the system completes at most one
  // handshake nobody accepted; later connection attempts get no answer.
  explicit LoopbackListener(int backlog = 16);
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  uint16_t port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  // An accepted connection waiting in the queue, or -1 when none is (never blocks).
  int Accept();

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

// What the peer has sent so far (never blocks).
std::string ReadAvailable(int fd);
// Writes as much of `data` as the socket takes now (never blocks); the count written.
size_t WriteSome(int fd, std::string_view data);
// A connected client socket to 127.0.0.1:port made without the code under test; -1 on error.
int ConnectLoopback(uint16_t port);
// Closes a connection with a reset, not an orderly end: the peer's next call fails.
void CloseWithReset(int fd);
// How many files and sockets the process holds open (to see that none was left behind).
int OpenHandleCount();

}  // namespace tessaron

#endif  // TESSARON_NET_LOOPBACK_H_
