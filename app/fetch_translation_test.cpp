// FetchTranslation against scripted servers on 127.0.0.1. The server side acts from
// FakeClock alarms, which run while FetchTranslation waits, so no thread and no real time
// is involved: fake time tells how long a user would have waited.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/translation_request.h"
#include "app/translation_response.h"
#include "base/cp1252.h"
#include "base/profile_cache.h"
#include "base/temporary_config.h"
#include "console/headless.h"
#include "net/loopback.h"

namespace tessaron {
namespace {

constexpr char kHead[] = "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=UTF-8\r\n\r\n";

// One connection's worth of scripted server.
class ScriptedServer {
 public:
  ScriptedServer(FakeClock& clock, int backlog = 16) : clock_(clock), listener_(backlog) {}
  ~ScriptedServer() {
    for (int id : alarms_) clock_.CancelAlarm(id);
    if (peer_ >= 0) close(peer_);
  }
  uint16_t port() const { return listener_.port(); }

  // At due_ms: writes `data` (all of it must fit the socket's buffer).
  void Write(int64_t due_ms, std::string data) {
    Alarm(due_ms, [this, data] { written_ += WriteSome(Peer(), data); });
  }
  void Close(int64_t due_ms) {
    Alarm(due_ms, [this] {
      Peer();
      Collect();
      close(peer_);
      peer_ = -2;
    });
  }
  // From due_ms on, `total` bytes of `fill`, as fast as the client takes them.
  void Flood(int64_t due_ms, size_t total, char fill) {
    Alarm(due_ms, [this, total, fill] {
      std::string chunk(std::min<size_t>(total, 1 << 16), fill);
      size_t n = WriteSome(Peer(), chunk);
      written_ += n;
      if (total > n) Flood(clock_.NowMs() + 20, total - n, fill);
    });
  }
  // One byte every `every_ms`, `count` times.
  void Trickle(int64_t due_ms, int64_t every_ms, int count, char byte) {
    Alarm(due_ms, [this, due_ms, every_ms, count, byte] {
      written_ += WriteSome(Peer(), std::string(1, byte));
      if (count > 1) Trickle(due_ms + every_ms, every_ms, count - 1, byte);
    });
  }

  const std::string& request() {
    Collect();
    return request_;
  }
  size_t written() const { return written_; }

 private:
  void Alarm(int64_t due_ms, std::function<void()> fn) {
    alarms_.push_back(clock_.AddAlarm(due_ms, std::move(fn)));
  }
  int Peer() {
    if (peer_ == -1) peer_ = listener_.Accept();
    return peer_;
  }
  void Collect() {
    if (peer_ >= 0) request_ += ReadAvailable(peer_);
  }

  FakeClock& clock_;
  LoopbackListener listener_;
  int peer_ = -1;  // -2 once closed
  std::string request_;
  size_t written_ = 0;
  std::vector<int> alarms_;
};

class FetchTranslationTest : public ::testing::Test {
 protected:
  // Points the setting at `server` (readiness wait 0: idle turns cost no real time).
  void Use(const ScriptedServer& server) {
    config_.Rewrite("[KORVAL]\r\nTIMEOUT_REDE=0\r\n[TESSARON]\r\nSERVIDOR=127.0.0.1:" +
                    std::to_string(server.port()) + "\r\n");
  }
  // Runs FetchTranslation; returns the fake milliseconds it took.
  int64_t Fetch(std::string_view phrase = "casa") {
    const int64_t start = clock().NowMs();
    FetchTranslation(phrase, "pt", "en", &translation_, &status_);
    return clock().NowMs() - start;
  }
  FakeClock& clock() { return console_.clock(); }

  HeadlessConsole console_;
  TemporaryConfig config_{"[KORVAL]\r\n"};
  std::string translation_ = "old";
  std::string status_ = "old";
};

TEST_F(FetchTranslationTest, SendsTheRequestAndCutsTheUtf8Page) {
  ScriptedServer server(clock());
  Use(server);
  server.Write(
      1, std::string(kHead) + "<html><span>@ # @ Hello, world &amp; \xc3\xa9l\xc3\xa8ve</span>");
  server.Close(2);
  Fetch(Utf8ToCp1252("olá mundo"));
  EXPECT_EQ(server.request(),
            "GET /translate_t?hl=&ie=UTF-8&text=@%23@ol%c3%a1+mundo&sl=pt&tl=en HTTP/1.0\r\n"
            "Host: 127.0.0.1:" +
                std::to_string(server.port()) +
                "\r\n"
                "Accept-Language: pt-br\r\n"
                "UA-CPU: x86\r\n"
                "User-Agent: Navelo 3.5\r\n"
                "\r\n");
  EXPECT_EQ(status_, "HTTP/1.0 200 OK");
  EXPECT_EQ(translation_, Utf8ToCp1252("Hello, world & élève"));
}

// The settings one phrase looks up (the server, the readiness wait of each step) cost one
// read of the configuration file; a change made between phrases is seen by the next one.
TEST_F(FetchTranslationTest, OnePhraseReadsTheConfigurationOnce) {
  ScriptedServer first(clock());
  Use(first);
  first.Write(1, std::string(kHead) + "<span>@ # @ one</span>");
  first.Close(2);
  uint64_t before = ProfileFileReads();
  Fetch();
  EXPECT_EQ(translation_, "one");
  EXPECT_EQ(ProfileFileReads() - before, 1u);

  ScriptedServer second(clock());
  Use(second);
  second.Write(clock().NowMs() + 1, std::string(kHead) + "<span>@ # @ two</span>");
  second.Close(clock().NowMs() + 2);
  before = ProfileFileReads();
  Fetch();
  EXPECT_EQ(translation_, "two");
  EXPECT_EQ(ProfileFileReads() - before, 1u);
}

TEST_F(FetchTranslationTest, ErrorStatusComesBack) {
  ScriptedServer server(clock());
  Use(server);
  server.Write(1, "HTTP/1.0 501 Par de l\xednguas n\xe3o dispon\xedvel\r\n\r\n<p>x</p>");
  server.Close(2);
  Fetch();
  EXPECT_EQ(status_, Utf8ToCp1252("HTTP/1.0 501 Par de línguas não disponível"));
}

// Hostile or broken servers: each ends within its bound, keeps a bounded answer, and the
// user can go on.
TEST_F(FetchTranslationTest, ServerThatNeverAnswers) {
  ScriptedServer server(clock());  // the connection is made by the system; nobody answers
  Use(server);
  EXPECT_EQ(Fetch(), 10100);  // the status line's 10 s of idle turns, then no more waiting
  EXPECT_EQ(status_, "");
  EXPECT_EQ(translation_, "");
}

TEST_F(FetchTranslationTest, ServerThatSendsOneBytePerSecond) {
  ScriptedServer server(clock());
  Use(server);
  server.Write(1, kHead);
  server.Trickle(1000, 1000, 1000000, 'x');  // for 11 days
  int64_t took = Fetch();
  EXPECT_GT(took, kResponseLimitMs);
  EXPECT_LE(took, kResponseLimitMs + 1000);
  EXPECT_EQ(status_, "HTTP/1.0 200 OK");
  EXPECT_LE(translation_.size(), 61u);
}

TEST_F(FetchTranslationTest, StatusLineAtOneBytePerSecond) {
  ScriptedServer server(clock());
  Use(server);
  server.Trickle(1000, 1000, 100, 'H');
  int64_t took = Fetch();
  EXPECT_LE(took, 20000);  // 10 s of idle turns, bytes arriving in between
  EXPECT_EQ(status_.find_first_not_of('H'), std::string::npos);
  EXPECT_EQ(translation_, "");
}

TEST_F(FetchTranslationTest, HundredMegabytesOfBody) {
  ScriptedServer server(clock());
  Use(server);
  server.Write(1, std::string(kHead) + "@ # @ ");
  server.Flood(2, 100u << 20, 'b');
  Fetch();
  EXPECT_EQ(status_, "HTTP/1.0 200 OK");
  EXPECT_EQ(translation_.size(), kMaxBody - 6);
  EXPECT_LT(server.written(), 20u << 20);  // reading stopped long before the end
}

TEST_F(FetchTranslationTest, BinaryJunkWithNulBytes) {
  std::string junk;
  for (int i = 0; i < 20000; ++i) junk += static_cast<char>((i * 7919) % 256);
  junk += std::string("\0@ # @ \0\xff\xfe", 10) + junk + "</span>";
  ScriptedServer server(clock());
  Use(server);
  server.Write(1, std::string(kHead) + junk);
  server.Close(2);
  Fetch();
  // What arrived through the connection is handled exactly as the whole answer would be.
  TranslationResponse expected = InterpretResponse(SplitResponse(std::string(kHead) + junk));
  EXPECT_EQ(status_, expected.status);
  EXPECT_EQ(translation_, expected.translation);
  EXPECT_FALSE(translation_.empty());
}

TEST_F(FetchTranslationTest, ClosedAfterTheStatusLine) {
  ScriptedServer server(clock());
  Use(server);
  server.Write(1, "HTTP/1.0 200 OK\r\n");
  server.Close(2);
  Fetch();
  EXPECT_EQ(status_, "HTTP/1.0 200 OK");
  EXPECT_EQ(translation_, "");
}

TEST_F(FetchTranslationTest, MegabyteStatusLineWithoutLineEnd) {
  ScriptedServer server(clock());
  Use(server);
  server.Flood(1, 1 << 20, 'S');
  int64_t took = Fetch();
  EXPECT_EQ(status_, std::string(kMaxStatusLine, 'S'));
  EXPECT_EQ(translation_, "");
  EXPECT_LT(took, 1000);
}

TEST_F(FetchTranslationTest, EndlessHeaderIsCut) {
  ScriptedServer server(clock());
  Use(server);
  server.Write(1, "HTTP/1.0 200 OK\r\n");
  std::string lines;
  for (int i = 0; i < 2000; ++i) lines += "X-Filler: " + std::string(90, 'f') + "\r\n";
  server.Write(2, lines);  // 200 KB of header, never ended
  Fetch();
  EXPECT_EQ(status_, "HTTP/1.0 200 OK");
  EXPECT_EQ(translation_, "");
}

}  // namespace
}  // namespace tessaron
