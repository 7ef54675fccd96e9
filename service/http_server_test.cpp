#include "service/http_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace tessaron {
namespace {

// A server on a free loopback port whose handler echoes the target, or fails for "/fail".
class HttpServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<HttpServer>([](std::string_view, std::string_view target) {
      if (target == "/fail") return ErrorAnswer(501, "Par de línguas não disponível");
      HttpAnswer answer;
      answer.reason = "OK";
      answer.body = "alvo " + std::string(target);
      return answer;
    });
    std::string error;
    ASSERT_TRUE(server_->Listen("127.0.0.1", 0, &error)) << error;
    serving_ = std::thread([this] { server_->Serve(); });
  }
  void TearDown() override {
    server_->Stop();
    serving_.join();
  }

  // Sends `request` and reads until the server closes (at most 5 s).
  std::string Exchange(const std::string& request) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(server_->port());
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval tv = {5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string answer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
      send(fd, request.data(), request.size(), MSG_NOSIGNAL);
      shutdown(fd, SHUT_WR);
      char buf[4096];
      ssize_t n;
      while ((n = recv(fd, buf, sizeof buf, 0)) > 0) answer.append(buf, n);
    }
    close(fd);
    return answer;
  }

  std::unique_ptr<HttpServer> server_;
  std::thread serving_;
};

TEST_F(HttpServerTest, AnswersOneRequestAndCloses) {
  std::string answer = Exchange("GET /a?b=c HTTP/1.0\r\nHost: x\r\n\r\n");
  EXPECT_EQ(answer,
            "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=UTF-8\r\n"
            "Content-Length: 11\r\nConnection: close\r\n\r\nalvo /a?b=c");
  // Lines ended by LF alone are accepted too.
  EXPECT_EQ(Exchange("GET /lf HTTP/1.1\nHost: x\n\n").substr(0, 17), "HTTP/1.0 200 OK\r\n");
}

TEST_F(HttpServerTest, ReasonIsPortugueseInLatin1) {
  std::string answer = Exchange("GET /fail HTTP/1.0\r\n\r\n");
  EXPECT_EQ(answer.substr(0, answer.find("\r\n")),
            "HTTP/1.0 501 Par de l\xEDnguas n\xE3o dispon\xEDvel");
  EXPECT_NE(answer.find("<p>Par de línguas não disponível</p>"), std::string::npos);
}

TEST_F(HttpServerTest, BadRequestsGetAnErrorAndServingGoesOn) {
  static const struct {
    std::string request;
    const char* status_line;
  } kCases[] = {
      {"GET /" + std::string(9000, 'a') + " HTTP/1.0\r\n\r\n", "HTTP/1.0 414 "},
      {"GET /a HTTP/1.0\r\n" + std::string(20000, 'h') + "\r\n\r\n", "HTTP/1.0 431 "},
      {"POST /a HTTP/1.0\r\n\r\n", "HTTP/1.0 405 "},
      {"GET /a\r\n\r\n", "HTTP/1.0 400 "},
      {"GET /a b HTTP/1.0\r\n\r\n", "HTTP/1.0 400 "},
      {std::string("\0\xff\r\n\r\n", 6), "HTTP/1.0 400 "},
  };
  for (const auto& c : kCases) {
    std::string answer = Exchange(c.request);
    EXPECT_EQ(answer.substr(0, 13), c.status_line) << c.request.substr(0, 40);
  }
  EXPECT_EQ(Exchange("GET /ok HTTP/1.0\r\n\r\n").substr(0, 17), "HTTP/1.0 200 OK\r\n");
}

TEST_F(HttpServerTest, AClientThatLeavesEarlyDoesNotStopTheServer) {
  EXPECT_EQ(Exchange(""), "");
  EXPECT_EQ(Exchange("GET /half"), "");
  EXPECT_EQ(Exchange("GET /ok HTTP/1.0\r\n\r\n").substr(0, 17), "HTTP/1.0 200 OK\r\n");
}

}  // namespace
}  // namespace tessaron
