// The socket calls on Winsock. Sockets stay blocking between calls (Winsock cannot tell a
// socket's mode); a call that must not wait looks first or switches the mode for itself.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>

#include "net/socket.h"
#include "net/socket_calls.h"

namespace tessaron {
namespace {

SOCKET Handle(int socket) { return static_cast<SOCKET>(socket); }

// At most this much per send(), whose length is an int.
constexpr size_t kMaxSend = 1 << 20;

}  // namespace

bool NetStart() {
  WSADATA data;
  return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

void NetStop() { WSACleanup(); }

void CloseSocket(int socket) {
  if (socket >= 0) closesocket(Handle(socket));
}

int OpenStreamSocket() {
  // Not inherited by the programs OpenWord starts.
  const SOCKET handle =
      WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  return handle == INVALID_SOCKET ? -1 : static_cast<int>(handle);
}

bool SetBlocking(int socket, bool blocking) {
  u_long non_blocking = blocking ? 0 : 1;
  return ioctlsocket(Handle(socket), FIONBIO, &non_blocking) == 0;
}

// select() keeps the microseconds a wait of WSAPoll would round to milliseconds.
bool PollFor(int socket, Readiness readiness, int64_t wait_us) {
  const bool write = readiness == Readiness::kWritable;
  fd_set ready, failed;
  FD_ZERO(&ready);
  FD_ZERO(&failed);
  FD_SET(Handle(socket), &ready);
  FD_SET(Handle(socket), &failed);
  timeval wait = {static_cast<long>(wait_us / 1000000), static_cast<long>(wait_us % 1000000)};
  return select(0, write ? nullptr : &ready, write ? &ready : nullptr, &failed, &wait) > 0;
}

ConnectStart StartConnect(int socket, uint32_t address, uint16_t port) {
  sockaddr_in remote = {};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(port);
  remote.sin_addr.s_addr = address;
  if (connect(Handle(socket), reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0) {
    return ConnectStart::kConnected;
  }
  return WSAGetLastError() == WSAEWOULDBLOCK ? ConnectStart::kPending : ConnectStart::kFailed;
}

bool ConnectSucceeded(int socket) {
  int error = 0;
  int length = sizeof error;
  return getsockopt(Handle(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error),
                    &length) == 0 &&
         error == 0;
}

int64_t SendNow(int socket, std::string_view bytes) {
  if (!SetBlocking(socket, false)) return -1;
  const int sent =
      send(Handle(socket), bytes.data(), static_cast<int>(std::min(bytes.size(), kMaxSend)), 0);
  const bool no_room = sent < 0 && WSAGetLastError() == WSAEWOULDBLOCK;
  if (!SetBlocking(socket, true)) return -1;
  if (sent > 0) return sent;
  return no_room ? 0 : -1;
}

int64_t ReceiveNow(int socket, char* buffer, size_t size) {
  // Readable: recv returns at once, with data, the end (0) or a failure.
  if (!PollFor(socket, Readiness::kReadable, 0)) return 0;
  const int n = recv(Handle(socket), buffer, static_cast<int>(std::min(size, kMaxSend)), 0);
  return n < 0 ? -1 : n;
}

int AcceptNow(int listener) {
  if (!PollFor(listener, Readiness::kReadable, 0)) return -1;
  const SOCKET handle = accept(Handle(listener), nullptr, nullptr);
  if (handle == INVALID_SOCKET) return -1;
  // Inherited from the listener on Windows, but said again for the socket it gives.
  SetHandleInformation(reinterpret_cast<HANDLE>(handle), HANDLE_FLAG_INHERIT, 0);
  return static_cast<int>(handle);
}

}  // namespace tessaron
