#include "service/http_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace tessaron {
namespace {

using Clock = std::chrono::steady_clock;

// A connection to 127.0.0.1:port from the loopback address `from` (all of 127/8 is this
// machine), so that tests can play several clients. -1 on failure.
int Connect(uint16_t port, const char* from = "127.0.0.1") {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in local = {};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, from, &local.sin_addr);
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Reads until the server closes (at most 5 s).
std::string ReadAll(int fd) {
  timeval tv = {5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  std::string answer;
  char buf[4096];
  ssize_t n;
  while ((n = recv(fd, buf, sizeof buf, 0)) > 0) answer.append(buf, n);
  return answer;
}

// True when the server has closed the connection (within `ms`).
bool ClosedByServer(int fd, int ms) {
  pollfd p = {fd, POLLIN, 0};
  if (poll(&p, 1, ms) <= 0) return false;
  char c;
  return recv(fd, &c, 1, MSG_DONTWAIT) <= 0;
}

// A server on a free loopback port. Its handler echoes the target, fails for "/fail",
// answers "/late" from another thread after 50 ms, and never answers "/never".
class HttpServerTest : public ::testing::Test {
 protected:
  void Start(HttpServerOptions options = {}) {
    server_ = std::make_unique<HttpServer>(
        [this](const HttpRequest& request, HttpReply reply) {
          if (request.target == "/fail") {
            reply.Send(ErrorAnswer(501, "Par de línguas não disponível"));
          } else if (request.target == "/never") {
            never_ = std::make_unique<HttpReply>(reply);
          } else if (request.target == "/late") {
            std::thread([reply] {
              std::this_thread::sleep_for(std::chrono::milliseconds(50));
              reply.Send(HttpAnswer{200, "OK", "text/plain", "tarde"});
            }).detach();
          } else {
            reply.Send(HttpAnswer{200, "OK", "text/html; charset=UTF-8",
                                  "alvo " + request.target + " de " + request.client});
          }
        },
        options);
    std::string error;
    ASSERT_TRUE(server_->Listen("127.0.0.1", 0, &error)) << error;
    serving_ = std::thread([this] { server_->Serve(); });
  }
  void TearDown() override {
    if (server_ == nullptr) return;
    server_->Stop();
    serving_.join();
  }

  // Sends `request` and reads until the server closes (at most 5 s).
  std::string Exchange(const std::string& request, const char* from = "127.0.0.1") {
    int fd = Connect(server_->port(), from);
    if (fd < 0) return "<no connection>";
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    shutdown(fd, SHUT_WR);
    std::string answer = ReadAll(fd);
    close(fd);
    return answer;
  }
  std::string StatusOf(const std::string& target, const char* from = "127.0.0.1") {
    std::string answer = Exchange("GET " + target + " HTTP/1.0\r\n\r\n", from);
    return answer.substr(0, answer.find("\r\n"));
  }

  std::unique_ptr<HttpServer> server_;
  std::thread serving_;
  std::unique_ptr<HttpReply> never_;
};

TEST_F(HttpServerTest, AnswersOneRequestAndCloses) {
  Start();
  std::string answer = Exchange("GET /a?b=c HTTP/1.0\r\nHost: x\r\n\r\n");
  EXPECT_EQ(answer,
            "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=UTF-8\r\n"
            "Content-Length: 24\r\nConnection: close\r\n\r\nalvo /a?b=c de 127.0.0.1");
  // Lines ended by LF alone are accepted too.
  EXPECT_EQ(Exchange("GET /lf HTTP/1.1\nHost: x\n\n").substr(0, 17), "HTTP/1.0 200 OK\r\n");
  // The client's address is the one it connects from.
  EXPECT_NE(Exchange("GET /a HTTP/1.0\r\n\r\n", "127.0.0.9").find("de 127.0.0.9"),
            std::string::npos);
}

TEST_F(HttpServerTest, ReasonIsPortugueseInLatin1) {
  Start();
  std::string answer = Exchange("GET /fail HTTP/1.0\r\n\r\n");
  EXPECT_EQ(answer.substr(0, answer.find("\r\n")),
            "HTTP/1.0 501 Par de l\xEDnguas n\xE3o dispon\xEDvel");
  EXPECT_NE(answer.find("<p>Par de línguas não disponível</p>"), std::string::npos);
}

TEST_F(HttpServerTest, BadRequestsGetAnErrorAndServingGoesOn) {
  Start();
  static const struct {
    std::string request;
    const char* status_line;
  } kCases[] = {
      {"GET /" + std::string(9000, 'a') + " HTTP/1.0\r\n\r\n", "HTTP/1.0 414 "},
      {"GET /a HTTP/1.0\r\n" + std::string(20000, 'h') + "\r\n\r\n", "HTTP/1.0 431 "},
      {"GET /a HTTP/1.0\r\n" + std::string(40000, 'h'), "HTTP/1.0 431 "},
      {"POST /a HTTP/1.0\r\n\r\n", "HTTP/1.0 405 "},
      {"GET /a\r\n\r\n", "HTTP/1.0 400 "},
      {"GET /a b HTTP/1.0\r\n\r\n", "HTTP/1.0 400 "},
      {std::string("\0\xff\r\n\r\n", 6), "HTTP/1.0 400 "},
  };
  for (const auto& c : kCases) {
    std::string answer = Exchange(c.request);
    EXPECT_EQ(answer.substr(0, 13), c.status_line) << c.request.substr(0, 40);
  }
  EXPECT_EQ(StatusOf("/ok"), "HTTP/1.0 200 OK");
}

TEST_F(HttpServerTest, AClientThatLeavesEarlyDoesNotStopTheServer) {
  Start();
  EXPECT_EQ(Exchange(""), "");
  EXPECT_EQ(Exchange("GET /half"), "");
  EXPECT_EQ(StatusOf("/ok"), "HTTP/1.0 200 OK");
}

TEST_F(HttpServerTest, AnswersFromAnotherThreadAndInTime) {
  HttpServerOptions options;
  options.answer_timeout_ms = 300;
  Start(options);
  EXPECT_NE(Exchange("GET /late HTTP/1.0\r\n\r\n").find("\r\n\r\ntarde"), std::string::npos);
  // Not answered in time: the client gets a reason, after its request was read, not a reset.
  auto start = Clock::now();
  std::string answer = Exchange("GET /never HTTP/1.0\r\nHost: x\r\n\r\n");
  EXPECT_EQ(answer.substr(0, answer.find("\r\n")), "HTTP/1.0 503 Tradutor ocupado, tente de novo");
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  ASSERT_NE(never_, nullptr);
  EXPECT_TRUE(never_->Abandoned());
  never_->Send(HttpAnswer{});  // too late: dropped
  EXPECT_EQ(StatusOf("/ok"), "HTTP/1.0 200 OK");
}

TEST_F(HttpServerTest, ARequestHeadHasADeadline) {
  HttpServerOptions options;
  options.head_timeout_ms = 200;
  Start(options);
  int idle = Connect(server_->port());
  int trickling = Connect(server_->port());
  ASSERT_GE(idle, 0);
  ASSERT_GE(trickling, 0);
  auto start = Clock::now();
  for (char c : std::string("GET /a")) {
    send(trickling, &c, 1, MSG_NOSIGNAL);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(ReadAll(idle).substr(0, 13), "HTTP/1.0 408 ");
  EXPECT_EQ(ReadAll(trickling).substr(0, 13), "HTTP/1.0 408 ");
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  close(idle);
  close(trickling);
}

// The service must stay available while many clients hold connections without finishing
// their requests: 2 000 idle ones and 300 that send their head a byte at a time.
TEST_F(HttpServerTest, IdleAndTricklingConnectionsDoNotDelayARequest) {
  rlimit limit = {};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
  if (limit.rlim_cur < 5000) GTEST_SKIP() << "needs 5 000 descriptors";
  Start();
  std::vector<int> idle, trickling;
  for (int i = 0; i < 2000; ++i) {
    std::string from = "127.0.1." + std::to_string(1 + i / 200);  // 200 from each of ten
    idle.push_back(Connect(server_->port(), from.c_str()));
    ASSERT_GE(idle.back(), 0) << i;
  }
  for (int i = 0; i < 300; ++i) {
    std::string from = "127.0.2." + std::to_string(1 + i / 150);
    trickling.push_back(Connect(server_->port(), from.c_str()));
    ASSERT_GE(trickling.back(), 0) << i;
  }
  std::atomic<bool> done{false};
  std::thread trickler([&] {
    const std::string head = "GET /slow HTTP/1.0\r\n";
    for (size_t k = 0; !done; k = (k + 1) % head.size()) {
      for (int fd : trickling) send(fd, &head[k], 1, MSG_NOSIGNAL);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_GE(server_->open_connections(), 2300u);
  for (int round = 0; round < 5; ++round) {
    auto start = Clock::now();
    EXPECT_EQ(StatusOf("/normal"), "HTTP/1.0 200 OK");
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100)) << "round " << round;
  }
  done = true;
  trickler.join();
  for (int fd : idle) close(fd);
  for (int fd : trickling) close(fd);
}

// One address cannot hold more than its share: its oldest connection that has not sent a
// request yet is closed for a new one, and a client that sends its request is still served.
TEST_F(HttpServerTest, ConnectionsPerAddressAreCapped) {
  HttpServerOptions options;
  options.max_per_address = 5;
  Start(options);
  std::vector<int> fds;
  for (int i = 0; i < 8; ++i) fds.push_back(Connect(server_->port(), "127.0.3.1"));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(ClosedByServer(fds[i], 2000)) << i;
  for (int i = 3; i < 8; ++i) EXPECT_FALSE(ClosedByServer(fds[i], 0)) << i;
  EXPECT_EQ(StatusOf("/ok", "127.0.3.1"), "HTTP/1.0 200 OK");
  EXPECT_EQ(StatusOf("/ok", "127.0.3.2"), "HTTP/1.0 200 OK");
  for (int fd : fds) close(fd);
}

// With the descriptors it may use all taken, the server closes the oldest idle connection
// for a new one instead of failing to accept.
TEST_F(HttpServerTest, BeyondItsConnectionLimitTheOldestIdleConnectionGoes) {
  HttpServerOptions options;
  options.max_connections = 20;
  Start(options);
  std::vector<int> fds;
  for (int i = 0; i < 30; ++i) fds.push_back(Connect(server_->port()));
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(ClosedByServer(fds[i], 2000)) << i;
  EXPECT_LE(server_->open_connections(), 20u);
  EXPECT_EQ(StatusOf("/ok"), "HTTP/1.0 200 OK");
  for (int fd : fds) close(fd);
}

}  // namespace
}  // namespace tessaron
