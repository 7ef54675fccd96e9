// The system calls under the translation service's HTTP server: a listening socket, the
// clients' sockets, and a set that waits until some of them are ready (epoll on Linux,
// WSAPoll on Windows). The server's logic (http_server.cpp) is written once over these; each
// system has its own file. Sockets are ints, -1 for none, as in net/socket_calls.h.
#ifndef TESSARON_SERVICE_SERVER_SOCKET_CALLS_H_
#define TESSARON_SERVICE_SERVER_SOCKET_CALLS_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessaron {

// Wakes a waiting ServerPollSet from any thread. Outlives the server when answers are still
// being prepared, so it is owned apart from it.
class ServerWaker final {
 public:
  ServerWaker();
  ~ServerWaker();
  ServerWaker(const ServerWaker&) = delete;
  ServerWaker& operator=(const ServerWaker&) = delete;

  int socket() const { return read_end_; }  // readable after Wake, until Drain
  void Wake();
  void Drain();

 private:
  int read_end_ = -1;
  int write_end_ = -1;
};

enum class ServerInterest { kNone, kRead, kWrite };

struct ServerEvent {
  uint64_t id;
  bool failed;  // an error or hang-up on the socket
};

class ServerPollSet final {
 public:
  ServerPollSet();
  ~ServerPollSet();
  ServerPollSet(const ServerPollSet&) = delete;
  ServerPollSet& operator=(const ServerPollSet&) = delete;

  // A socket joins the set under `id`, or changes what it waits for. Errors and hang-ups
  // are reported whatever the interest.
  void Add(int socket, uint64_t id, ServerInterest interest);
  void Change(int socket, uint64_t id, ServerInterest interest);
  // Before the socket is closed.
  void Remove(int socket);
  // The sockets ready within `wait_ms`; false when the wait itself failed.
  bool Wait(int wait_ms, std::vector<ServerEvent>* events);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A listening socket on an IPv4 address (port 0: a free one), non-blocking; -1 with the
// reason in *error.
int ListenOn(const std::string& address, uint16_t port, uint16_t* bound, std::string* error);

enum class AcceptStatus { kAccepted, kNoneWaiting, kOutOfHandles, kFailed };
// A waiting client's socket, non-blocking and not inherited, with its IPv4 address in
// network byte order and dotted text.
AcceptStatus AcceptClient(int listener, int* socket, uint32_t* address, std::string* text);

inline constexpr int64_t kWouldBlock = -2;
// Bytes now: the count; 0 at the end of the client's data; kWouldBlock; -1 on failure.
int64_t ReceiveSome(int socket, char* buffer, size_t size);
// The count sent; kWouldBlock when no room; -1 on failure (never a signal).
int64_t SendSome(int socket, std::string_view bytes);
void ShutdownSend(int socket);
void CloseClient(int socket);

// How many connections the process may hold, before what the rest of it needs.
size_t SocketLimit();

}  // namespace tessaron

#endif  // TESSARON_SERVICE_SERVER_SOCKET_CALLS_H_
