// The server's system calls on Winsock: WSAPoll over the sockets of the set, and a
// connected pair of loopback sockets to wake it.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <unordered_map>

#include "net/socket.h"
#include "service/server_socket_calls.h"

namespace tessaron {
namespace {

SOCKET Handle(int socket) { return static_cast<SOCKET>(socket); }

// At most this much per send(), whose length is an int.
constexpr size_t kMaxSend = 1 << 20;

// Winsock is started once, before the first socket, and stays for the process.
bool SocketsStarted() {
  static const bool started = NetStart();
  return started;
}

int NewSocket() {
  if (!SocketsStarted()) return -1;
  // Not inherited by the programs the process starts.
  const SOCKET handle =
      WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  return handle == INVALID_SOCKET ? -1 : static_cast<int>(handle);
}

bool SetNonBlocking(int socket) {
  u_long on = 1;
  return ioctlsocket(Handle(socket), FIONBIO, &on) == 0;
}

std::string ErrorText(int code) { return "Winsock error " + std::to_string(code); }

}  // namespace

ServerWaker::ServerWaker() {
  std::string error;
  uint16_t port = 0;
  const int listener = ListenOn("127.0.0.1", 0, &port, &error);
  if (listener < 0) return;
  write_end_ = NewSocket();
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (write_end_ >= 0 &&
      connect(Handle(write_end_), reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    // The listener is non-blocking: wait for the connection to be there to accept.
    WSAPOLLFD waiting = {Handle(listener), POLLRDNORM, 0};
    if (WSAPoll(&waiting, 1, 5000) == 1) {
      const SOCKET accepted = accept(Handle(listener), nullptr, nullptr);
      if (accepted != INVALID_SOCKET) read_end_ = static_cast<int>(accepted);
    }
  }
  closesocket(Handle(listener));
  if (read_end_ >= 0) SetNonBlocking(read_end_);
  if (write_end_ >= 0) SetNonBlocking(write_end_);
}

ServerWaker::~ServerWaker() {
  if (read_end_ >= 0) closesocket(Handle(read_end_));
  if (write_end_ >= 0) closesocket(Handle(write_end_));
}

void ServerWaker::Wake() {
  // A byte already waiting wakes the loop as well: a full pair loses nothing.
  const char one = 1;
  send(Handle(write_end_), &one, 1, 0);
}

void ServerWaker::Drain() {
  char bytes[256];
  while (recv(Handle(read_end_), bytes, sizeof bytes, 0) > 0) {
  }
}

struct ServerPollSet::Impl {
  std::vector<WSAPOLLFD> sockets;
  std::vector<uint64_t> ids;
  std::unordered_map<int, size_t> index;  // socket -> its place in both vectors
};

namespace {

SHORT EventsOf(ServerInterest interest) {
  switch (interest) {
    case ServerInterest::kRead:
      return POLLRDNORM;
    case ServerInterest::kWrite:
      return POLLWRNORM;
    case ServerInterest::kNone:
      break;
  }
  return 0;
}

}  // namespace

ServerPollSet::ServerPollSet() : impl_(std::make_unique<Impl>()) {}

ServerPollSet::~ServerPollSet() = default;

void ServerPollSet::Add(int socket, uint64_t id, ServerInterest interest) {
  if (socket < 0) return;
  impl_->index[socket] = impl_->sockets.size();
  impl_->sockets.push_back({Handle(socket), EventsOf(interest), 0});
  impl_->ids.push_back(id);
}

void ServerPollSet::Change(int socket, uint64_t id, ServerInterest interest) {
  auto it = impl_->index.find(socket);
  if (it == impl_->index.end()) return;
  impl_->sockets[it->second].events = EventsOf(interest);
  impl_->ids[it->second] = id;
}

void ServerPollSet::Remove(int socket) {
  auto it = impl_->index.find(socket);
  if (it == impl_->index.end()) return;
  // The last entry takes the removed one's place.
  const size_t place = it->second;
  const size_t last = impl_->sockets.size() - 1;
  impl_->index.erase(it);
  if (place != last) {
    impl_->sockets[place] = impl_->sockets[last];
    impl_->ids[place] = impl_->ids[last];
    impl_->index[static_cast<int>(impl_->sockets[place].fd)] = place;
  }
  impl_->sockets.pop_back();
  impl_->ids.pop_back();
}

bool ServerPollSet::Wait(int wait_ms, std::vector<ServerEvent>* events) {
  events->clear();
  if (impl_->sockets.empty()) {
    Sleep(static_cast<DWORD>(wait_ms));
    return true;
  }
  for (WSAPOLLFD& entry : impl_->sockets) entry.revents = 0;
  const int n = WSAPoll(impl_->sockets.data(), static_cast<ULONG>(impl_->sockets.size()), wait_ms);
  if (n < 0) return false;
  for (size_t i = 0; i < impl_->sockets.size(); ++i) {
    const SHORT ready = impl_->sockets[i].revents;
    if (ready == 0) continue;
    // A hang-up is reported whatever the interest; a socket that waits for nothing must
    // hear of it as a failure, or the set would wake at once again and again.
    events->push_back({impl_->ids[i], (ready & (POLLERR | POLLHUP | POLLNVAL)) != 0});
  }
  return true;
}

int ListenOn(const std::string& address, uint16_t port, uint16_t* bound, std::string* error) {
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  if (inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1) {
    *error = "not an IPv4 address: " + address;
    return -1;
  }
  const int fd = NewSocket();
  if (fd < 0) {
    *error = "socket: " + ErrorText(WSAGetLastError());
    return -1;
  }
  // Another program must not be able to take the port over while we listen.
  BOOL on = TRUE;
  setsockopt(Handle(fd), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on),
             sizeof on);
  if (bind(Handle(fd), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(Handle(fd), SOMAXCONN) != 0 || !SetNonBlocking(fd)) {
    *error = address + ":" + std::to_string(port) + ": " + ErrorText(WSAGetLastError());
    closesocket(Handle(fd));
    return -1;
  }
  int length = sizeof addr;
  getsockname(Handle(fd), reinterpret_cast<sockaddr*>(&addr), &length);
  *bound = ntohs(addr.sin_port);
  return fd;
}

AcceptStatus AcceptClient(int listener, int* socket, uint32_t* address, std::string* text) {
  sockaddr_in addr = {};
  int length = sizeof addr;
  const SOCKET handle = accept(Handle(listener), reinterpret_cast<sockaddr*>(&addr), &length);
  if (handle == INVALID_SOCKET) {
    const int code = WSAGetLastError();
    if (code == WSAEMFILE || code == WSAENOBUFS) return AcceptStatus::kOutOfHandles;
    return code == WSAEWOULDBLOCK ? AcceptStatus::kNoneWaiting : AcceptStatus::kFailed;
  }
  SetHandleInformation(reinterpret_cast<HANDLE>(handle), HANDLE_FLAG_INHERIT, 0);
  *socket = static_cast<int>(handle);
  SetNonBlocking(*socket);
  *address = addr.sin_addr.s_addr;
  char dotted[INET_ADDRSTRLEN] = "";
  inet_ntop(AF_INET, &addr.sin_addr, dotted, sizeof dotted);
  *text = dotted;
  return AcceptStatus::kAccepted;
}

int64_t ReceiveSome(int socket, char* buffer, size_t size) {
  const int n = recv(Handle(socket), buffer, static_cast<int>(std::min(size, kMaxSend)), 0);
  if (n >= 0) return n;
  return WSAGetLastError() == WSAEWOULDBLOCK ? kWouldBlock : -1;
}

int64_t SendSome(int socket, std::string_view bytes) {
  const int n =
      send(Handle(socket), bytes.data(), static_cast<int>(std::min(bytes.size(), kMaxSend)), 0);
  if (n >= 0) return n;
  return WSAGetLastError() == WSAEWOULDBLOCK ? kWouldBlock : -1;
}

void ShutdownSend(int socket) { shutdown(Handle(socket), SD_SEND); }

void CloseClient(int socket) { closesocket(Handle(socket)); }

// Windows has no small per-process limit on sockets; WSAPoll's cost grows with the set.
size_t SocketLimit() { return 4096; }

}  // namespace tessaron
