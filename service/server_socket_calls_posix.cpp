/*
 * Implements the server's socket calls on Linux. An eventfd serves as both ends of the waker. An
 * epoll set carries each socket's id in the event data and reports up to 256 ready sockets per
 * wait. Listening and accepted sockets are created non-blocking and close-on-exec. Receive and
 * send retry on EINTR and turn EAGAIN into kWouldBlock.
 */
#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "service/server_socket_calls.h"

namespace tessaron {

// One eventfd is both the read end and the write end. Its counter adds up every Wake and stays
// readable while non-zero, and a single read resets it to zero, so Drain needs only one read.
ServerWaker::ServerWaker() { read_end_ = write_end_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); }

ServerWaker::~ServerWaker() {
  // Closed once, because write_end_ is the same descriptor.
  if (read_end_ >= 0) close(read_end_);
}

void ServerWaker::Wake() {
  uint64_t one = 1;
  ssize_t ignored = write(write_end_, &one, sizeof one);
  (void)ignored;
}

void ServerWaker::Drain() {
  uint64_t count;
  ssize_t ignored = read(read_end_, &count, sizeof count);
  (void)ignored;
}

struct ServerPollSet::Impl {
  int epoll_fd = -1;
};

namespace {

uint32_t EventsOf(ServerInterest interest) {
  switch (interest) {
    case ServerInterest::kRead:
      return EPOLLIN;
    case ServerInterest::kWrite:
      return EPOLLOUT;
    case ServerInterest::kNone:
      break;
  }
  // With no interest, epoll still reports EPOLLERR and EPOLLHUP, which epoll_ctl always adds.
  return 0;
}

void Control(int epoll_fd, int op, int socket, uint64_t id, ServerInterest interest) {
  epoll_event event = {};
  event.events = EventsOf(interest);
  event.data.u64 = id;
  epoll_ctl(epoll_fd, op, socket, &event);
}

}  // namespace

ServerPollSet::ServerPollSet() : impl_(std::make_unique<Impl>()) {
  impl_->epoll_fd = epoll_create1(EPOLL_CLOEXEC);
}

ServerPollSet::~ServerPollSet() {
  if (impl_->epoll_fd >= 0) close(impl_->epoll_fd);
}

void ServerPollSet::Add(int socket, uint64_t id, ServerInterest interest) {
  Control(impl_->epoll_fd, EPOLL_CTL_ADD, socket, id, interest);
}

void ServerPollSet::Change(int socket, uint64_t id, ServerInterest interest) {
  Control(impl_->epoll_fd, EPOLL_CTL_MOD, socket, id, interest);
}

void ServerPollSet::Remove(int) {}  // closing the socket takes it out of the epoll set

bool ServerPollSet::Wait(int wait_ms, std::vector<ServerEvent>* events) {
  epoll_event ready[256];
  events->clear();
  // At most 256 events per call. Epoll is level-triggered here, so any ready sockets beyond that
  // are reported by the next call.
  const int n = epoll_wait(impl_->epoll_fd, ready, 256, wait_ms);
  // An interrupted wait counts as success with no events; any other failure returns false.
  if (n < 0) return errno == EINTR;
  for (int i = 0; i < n; ++i) {
    events->push_back({ready[i].data.u64, (ready[i].events & (EPOLLERR | EPOLLHUP)) != 0});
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
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    *error = std::string("socket: ") + strerror(errno);
    return -1;
  }
  int on = 1;
  // Allows binding the port again while connections from an earlier listener are still in
  // TIME_WAIT.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 1024) != 0) {
    *error = address + ":" + std::to_string(port) + ": " + strerror(errno);
    close(fd);
    return -1;
  }
  socklen_t len = sizeof addr;
  // Reads back the port the system chose, which is how a port of 0 gives a real number in *bound.
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  *bound = ntohs(addr.sin_port);
  return fd;
}

AcceptStatus AcceptClient(int listener, int* socket, uint32_t* address, std::string* text) {
  sockaddr_in addr = {};
  socklen_t len = sizeof addr;
  const int fd =
      accept4(listener, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) {
    // Running out of descriptors or memory is reported apart from other failures, so the caller
    // can tell a full process from a broken listener.
    if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
      return AcceptStatus::kOutOfHandles;
    }
    return errno == EAGAIN ? AcceptStatus::kNoneWaiting : AcceptStatus::kFailed;
  }
  *socket = fd;
  *address = addr.sin_addr.s_addr;
  char dotted[INET_ADDRSTRLEN] = "";
  inet_ntop(AF_INET, &addr.sin_addr, dotted, sizeof dotted);
  *text = dotted;
  return AcceptStatus::kAccepted;
}

int64_t ReceiveSome(int socket, char* buffer, size_t size) {
  for (;;) {
    const ssize_t n = recv(socket, buffer, size, 0);
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    return errno == EAGAIN ? kWouldBlock : -1;
  }
}

int64_t SendSome(int socket, std::string_view bytes) {
  for (;;) {
    const ssize_t n = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    return errno == EAGAIN ? kWouldBlock : -1;
  }
}

void ShutdownSend(int socket) { shutdown(socket, SHUT_WR); }

void CloseClient(int socket) { close(socket); }

size_t SocketLimit() {
  // Descriptors kept for the pipelines and everything else the process opens.
  constexpr size_t kReservedDescriptors = 256;
  rlimit limit = {};
  // A failed query or an unlimited soft limit gives 4096.
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 4096;
  size_t soft = static_cast<size_t>(limit.rlim_cur);
  // With a soft limit of 1024, this gives 768. At 272 or below, the result is 16.
  return soft > kReservedDescriptors + 16 ? soft - kReservedDescriptors : 16;
}

}  // namespace tessaron
