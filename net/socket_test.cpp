#include "net/socket.h"

#include <gtest/gtest.h>

#include <chrono>

#include "base/temporary_config.h"
#include "console/console.h"
#include "console/headless.h"
#include "net/loopback.h"
#include "socket_headers.h"

namespace tessaron {
namespace {

// A fresh headless console (fake clock) and a KORVAL.INI whose readiness wait is 0, so
// idle turns take no real time.
class SocketTest : public ::testing::Test {
 protected:
  HeadlessConsole console_;
  SocketLayer sockets_;
  TemporaryConfig config_{"[KORVAL]\r\nTIMEOUT_REDE=0\r\n"};
};

TEST_F(SocketTest, ResolveHost) {
  static const struct {
    std::string host;
    uint32_t address;  // host byte order
  } kCases[] = {
      {"127.0.0.1", 0x7f000001},
      {"localhost", 0x7f000001},
      {"10.1.2.3", 0x0a010203},
      {"1example.com", 0xffffffff},  // a digit first: taken as a (malformed) dotted address
      {"", 0},
      {std::string(129, 'a'), 0},
  };
  for (const auto& c : kCases) EXPECT_EQ(ntohl(ResolveHost(c.host)), c.address) << c.host;
}

TEST_F(SocketTest, ConnectsAndSendsALine) {
  LoopbackListener server;
  int fd = ConnectTcp("127.0.0.1", server.port());
  ASSERT_GE(fd, 0);
  int peer = server.Accept();
  ASSERT_GE(peer, 0);
  EXPECT_TRUE(SendLine(fd, "GET / HTTP/1.0\r\nHost: x\r\n"));
  EXPECT_EQ(ReadAvailable(peer), "GET / HTTP/1.0\r\nHost: x\r\n\r\n");
  CloseSocket(fd);
  CloseSocket(peer);
}

TEST_F(SocketTest, SendingToAPeerThatLeftIsFalseNotASignal) {
  LoopbackListener server;
  int fd = ConnectTcp("localhost", server.port());
  ASSERT_GE(fd, 0);
  CloseSocket(server.Accept());
  bool failed = false;
  for (int i = 0; i < 20 && !failed; ++i) failed = !SendLine(fd, "hello");
  EXPECT_TRUE(failed);
  CloseSocket(fd);
}

TEST_F(SocketTest, FailedConnectionsReleaseTheirSocket) {
  uint16_t closed_port;
  {
    LoopbackListener gone;
    closed_port = gone.port();
  }
  const int before = OpenHandleCount();
  for (std::string host : {"1example.com", "", "0", "127.0.0.1"}) {
    EXPECT_EQ(ConnectTcp(host, closed_port), -1) << host;
  }
  EXPECT_EQ(OpenHandleCount(), before);
}

TEST_F(SocketTest, TimeoutSettingIsReadAtEachConnection) {
  static const struct {
    const char* line;
    int32_t timeout;
  } kCases[] = {
      {"", kDefaultNetTimeout},
      {"TIMEOUT_REDE=\r\n", kDefaultNetTimeout},
      {"TIMEOUT_REDE=abc\r\n", kDefaultNetTimeout},
      {"TIMEOUT_REDE=12x\r\n", kDefaultNetTimeout},
      {"TIMEOUT_REDE=99999999999\r\n", kDefaultNetTimeout},
      {"TIMEOUT_REDE=0\r\n", 0},
      {"TIMEOUT_REDE=-5\r\n", -5},
      {"TIMEOUT_REDE=+7\r\n", 7},
      {"TIMEOUT_REDE= 50000 \r\n", 50000},
      {"TIMEOUT_REDE=3000000\r\n", 3000000},
  };
  LoopbackListener server;
  for (const auto& c : kCases) {
    config_.Rewrite(std::string("[KORVAL]\r\n") + c.line);
    int fd = ConnectTcp("127.0.0.1", server.port());
    ASSERT_GE(fd, 0);
    EXPECT_EQ(NetTimeout(), c.timeout) << c.line;
    CloseSocket(fd);
    CloseSocket(server.Accept());
  }
}

// The readiness wait is real time (the system's), so this measures it.
TEST_F(SocketTest, ReadinessWaitFollowsTheSettingWithinBounds) {
  LoopbackListener server;
  auto wait_ms = [&](const char* setting) {
    config_.Rewrite(std::string("[KORVAL]\r\nTIMEOUT_REDE=") + setting + "\r\n");
    int fd = ConnectTcp("127.0.0.1", server.port());
    auto start = std::chrono::steady_clock::now();
    bool ready = WaitReadable(fd);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - start)
                  .count();
    EXPECT_FALSE(ready);
    CloseSocket(fd);
    CloseSocket(server.Accept());
    return ms;
  };
  EXPECT_GE(wait_ms("50000"), 45);
  EXPECT_LT(wait_ms("-1"), 95);  // a negative wait is no wait
  // Longer settings are cut to kMaxNetWait (100 ms).
  int64_t five_minutes = wait_ms("300000000");
  EXPECT_GE(five_minutes, 95);
  EXPECT_LT(five_minutes, 1000);
}

TEST_F(SocketTest, AHostThatDoesNotAnswerIsGivenUpWhileEventsAreServed) {
  // Backlog 0: one handshake fills the queue and later attempts get no answer at all.
  LoopbackListener server(0);
  int filler = ConnectLoopback(server.port());
  ASSERT_GE(filler, 0);
  int64_t served_at = -1;
  WaveDoneHook([&](uintptr_t, uintptr_t) { served_at = console_.clock().NowMs(); });
  console_.clock().AddAlarm(3000, [] { PostWaveDone(1, 2); });
  console_.PressKeyAt(5000, kVkEnter);
  const int before = OpenHandleCount();
  const int64_t start = console_.clock().NowMs();

  EXPECT_EQ(ConnectTcp("127.0.0.1", server.port()), -1);

  const int64_t waited = console_.clock().NowMs() - start;
  EXPECT_GE(waited, kConnectLimitMs);
  EXPECT_LE(waited, kConnectLimitMs + 200);
  EXPECT_EQ(served_at, 3000);  // the event was served when it came, not after the wait
  EXPECT_TRUE(KeyPressed());   // the key is waiting for the program
  EXPECT_EQ(OpenHandleCount(), before);
  CloseSocket(filler);
}

// A peer that takes nothing: the request fills the connection and SendLine must wait for
// room. It serves events meanwhile and ends at once when the peer fails, when Esc is
// pressed, or after kSendLimitMs.
TEST(SendLineTest, BoundedAndEndsAtOnceWhenThePeerFails) {
  enum class Event { kNothing, kPeerResets, kEscape };
  static const struct {
    Event event;
    int64_t ends_at;
    WaitEnd end;
  } kCases[] = {
      {Event::kNothing, kSendLimitMs, WaitEnd::kNone},
      {Event::kPeerResets, 1000, WaitEnd::kNone},
      {Event::kEscape, 1500, WaitEnd::kEscape},
  };
  // More than the loopback connection's buffers on both sides can hold.
  const std::string request(16 << 20, 'r');
  for (const auto& c : kCases) {
    HeadlessConsole console;
    SocketLayer sockets;
    TemporaryConfig config("[KORVAL]\r\nTIMEOUT_REDE=0\r\n");
    LoopbackListener server;
    int fd = ConnectTcp("127.0.0.1", server.port());
    ASSERT_GE(fd, 0);
    int peer = -1;
    if (c.event == Event::kPeerResets) {
      console.clock().AddAlarm(1000, [&] {
        peer = server.Accept();
        CloseWithReset(peer);
      });
    }
    if (c.event == Event::kEscape) console.PressKeyAt(1500, kVkEscape);
    console.clock().AddAlarm(700, [&] { console.TypeTextNow("k"); });
    WaitBound bound(60000, /*escape_abandons=*/true);

    EXPECT_FALSE(SendLine(fd, request, &bound));

    const int64_t took = console.clock().NowMs();
    EXPECT_GE(took, c.ends_at) << static_cast<int>(c.event);
    EXPECT_LE(took, c.ends_at + 100) << static_cast<int>(c.event);
    EXPECT_EQ(bound.end(), c.end);
    EXPECT_EQ(ReadKey(), 'k');  // typed while sending, still queued
    CloseSocket(fd);
    if (c.event != Event::kPeerResets) CloseSocket(server.Accept());
  }
}

}  // namespace
}  // namespace tessaron
