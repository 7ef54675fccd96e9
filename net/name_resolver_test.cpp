// Name lookup off the main thread: a resolver that never answers must not freeze the keys,
// must be given up within its bound, and Esc must abandon it.
#include "net/name_resolver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/temporary_config.h"
#include "console/console.h"
#include "console/headless.h"
#include "net/loopback.h"
#include "net/socket.h"
#include "socket_headers.h"

namespace tessaron {
namespace {

// A resolver that answers only when the test releases it (a dead name server until then).
class HeldResolver final : public NameResolver {
 public:
  uint32_t Lookup(const std::string& name) override {
    std::unique_lock<std::mutex> lock(mu_);
    asked_.push_back(name);
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_; });
    return answer_;
  }
  void Release(uint32_t answer) {
    std::lock_guard<std::mutex> lock(mu_);
    released_ = true;
    answer_ = answer;
    changed_.notify_all();
  }
  std::vector<std::string> asked() {
    std::lock_guard<std::mutex> lock(mu_);
    return asked_;
  }

 private:
  std::mutex mu_;
  std::condition_variable changed_;
  bool released_ = false;
  uint32_t answer_ = 0;
  std::vector<std::string> asked_;
};

// Real time: how long a lookup thread given up a moment ago may take to finish once released.
bool Eventually(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class NameResolverTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Lookups given up still hold their threads: let them end, so that none outlives the
    // test and the next test finds every lookup slot free.
    held_->Release(0);
    ASSERT_TRUE(Eventually([&] { return held_.use_count() == 1; }));
  }
  int64_t Now() { return console_.clock().NowMs(); }

  HeadlessConsole console_;
  SocketLayer sockets_;
  TemporaryConfig config_{"[KORVAL]\r\nTIMEOUT_REDE=0\r\n"};
  std::shared_ptr<HeldResolver> held_ = std::make_shared<HeldResolver>();
};

TEST_F(NameResolverTest, ADeadNameServerIsGivenUpWhileEventsAndKeysAreServed) {
  LoopbackListener server;
  int64_t served_at = -1;
  WaveDoneHook([&](uintptr_t, uintptr_t) { served_at = Now(); });
  console_.clock().AddAlarm(3000, [] { PostWaveDone(1, 2); });
  console_.clock().AddAlarm(4000, [this] { console_.TypeTextNow("ok"); });

  EXPECT_EQ(ConnectTcp("tradutor.example", server.port(), nullptr, held_), -1);

  EXPECT_GE(Now(), kConnectLimitMs);
  EXPECT_LE(Now(), kConnectLimitMs + 100);
  EXPECT_EQ(held_->asked(), std::vector<std::string>{"tradutor.example"});
  EXPECT_EQ(served_at, 3000);  // served when it came, not after the lookup
  EXPECT_EQ(ReadKey(), 'o');   // typed while waiting: kept for whoever reads keys
  EXPECT_EQ(ReadKey(), 'k');
  EXPECT_EQ(server.Accept(), -1);  // no connection was attempted
}

TEST_F(NameResolverTest, EscAbandonsTheLookupAndLeavesTheOtherKeys) {
  console_.clock().AddAlarm(1000, [this] { console_.TypeTextNow("a"); });
  console_.PressKeyAt(2000, kVkEscape);
  console_.clock().AddAlarm(2500, [this] { console_.TypeTextNow("b"); });
  WaitBound request(60000, /*escape_abandons=*/true);

  EXPECT_EQ(ConnectTcp("tradutor.example", 80, &request, held_), -1);

  EXPECT_EQ(request.end(), WaitEnd::kEscape);
  EXPECT_GE(Now(), 2000);
  EXPECT_LE(Now(), 2100);
  EXPECT_EQ(ReadKey(), 'a');  // the Esc was taken, the key before it was not
  console_.clock().Advance(1000);
  EXPECT_EQ(ReadKey(), 'b');
  EXPECT_FALSE(KeyPressed());
}

TEST_F(NameResolverTest, TheCallersDeadlineAlsoBoundsTheLookup) {
  WaitBound request(1500, /*escape_abandons=*/false);
  EXPECT_EQ(ResolveHostWithin("tradutor.example", request, held_), 0u);
  EXPECT_EQ(request.end(), WaitEnd::kDeadline);
  EXPECT_GE(Now(), 1500);
  EXPECT_LE(Now(), 1600);
}

TEST_F(NameResolverTest, TheAnswerIsUsedWhenItComes) {
  LoopbackListener server;
  console_.clock().AddAlarm(700, [this] { held_->Release(htonl(INADDR_LOOPBACK)); });
  const int fd = ConnectTcp("tradutor.example", server.port(), nullptr, held_);
  ASSERT_GE(fd, 0);
  // The lookup thread runs in real time; each fake turn gives it a real millisecond.
  EXPECT_LT(Now(), kConnectLimitMs / 2);
  const int peer = server.Accept();
  EXPECT_GE(peer, 0);
  CloseSocket(peer);
  CloseSocket(fd);
}

TEST_F(NameResolverTest, AddressesAndBadNamesNeedNoLookup) {
  WaitBound bound;
  EXPECT_EQ(ResolveHostWithin("127.0.0.1", bound, held_), htonl(INADDR_LOOPBACK));
  EXPECT_EQ(ResolveHostWithin("", bound, held_), 0u);
  EXPECT_EQ(ResolveHostWithin(std::string(129, 'a'), bound, held_), 0u);
  EXPECT_EQ(ResolveHostWithin(std::string("a\0b", 3), bound, held_), 0u);
  EXPECT_TRUE(held_->asked().empty());
  EXPECT_EQ(Now(), 0);
}

TEST_F(NameResolverTest, LookupsLeftHangingAreCapped) {
  // Each lookup is given up at once but its thread stays in the dead name server.
  for (int i = 0; i < kMaxLookupsInFlight; ++i) {
    WaitBound none_left(0, false);
    EXPECT_EQ(ResolveHostWithin("n" + std::to_string(i) + ".example", none_left, held_), 0u);
  }
  ASSERT_TRUE(Eventually([&] { return held_->asked().size() == kMaxLookupsInFlight; }));
  WaitBound bound(5000, false);
  const int64_t start = Now();
  EXPECT_EQ(ResolveHostWithin("one.more.example", bound, held_), 0u);
  EXPECT_EQ(Now(), start);  // refused at once, without a thread
  EXPECT_EQ(held_->asked().size(), static_cast<size_t>(kMaxLookupsInFlight));

  // Once the name server answers, the slots are free again.
  held_->Release(htonl(INADDR_LOOPBACK));
  ASSERT_TRUE(Eventually([&] { return held_.use_count() == 1; }));
  EXPECT_EQ(ResolveHostWithin("again.example", bound, held_), htonl(INADDR_LOOPBACK));
}

TEST_F(NameResolverTest, TheSystemResolverAnswersLocalhostUnderAFakeClock) {
  WaitBound bound(kConnectLimitMs, false);
  EXPECT_EQ(ResolveHostWithin("localhost", bound), htonl(INADDR_LOOPBACK));
  EXPECT_EQ(bound.end(), WaitEnd::kNone);
}

}  // namespace
}  // namespace tessaron
