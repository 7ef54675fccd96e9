// The socket calls that differ between POSIX sockets and Winsock, each a small step that
// never blocks longer than it is told. The connection logic (net/socket.cpp) and the test
// servers (net/loopback.cpp) are written once over these; each system has its own file.
// A socket is an int, -1 for none (Winsock's handles are small numbers and fit).
#ifndef TESSARON_NET_SOCKET_CALLS_H_
#define TESSARON_NET_SOCKET_CALLS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tessaron {

// A TCP socket for IPv4, blocking, not inherited by the programs the process starts; -1
// when the system gives none.
int OpenStreamSocket();

bool SetBlocking(int socket, bool blocking);

enum class Readiness { kReadable, kWritable };
// Whether the socket is ready as asked, or its connection has ended or failed, within
// wait_us microseconds (0: look only).
bool PollFor(int socket, Readiness readiness, int64_t wait_us);

enum class ConnectStart { kConnected, kPending, kFailed };
// Starts connecting a non-blocking socket to an IPv4 address (network byte order).
ConnectStart StartConnect(int socket, uint32_t address, uint16_t port);
// After a pending connect has become writable: whether it succeeded.
bool ConnectSucceeded(int socket);

// Sends what the connection takes now, never waiting for room: the count sent, 0 when it
// has no room now, -1 when the connection has failed or gone (never a signal).
int64_t SendNow(int socket, std::string_view bytes);
// Receives what has come, never waiting: the count, 0 at the end of the connection or when
// nothing has come, -1 on failure.
int64_t ReceiveNow(int socket, char* buffer, size_t size);

// A connection waiting on a listening socket, not inherited; -1 when none is waiting
// (never blocks). Its mode is the system's: use it with the calls here, which never wait.
int AcceptNow(int listener);

}  // namespace tessaron

#endif  // TESSARON_NET_SOCKET_CALLS_H_
