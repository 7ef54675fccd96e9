// FetchTranslation against scripted servers on 127.0.0.1. The server side acts from
// FakeClock alarms, which run while FetchTranslation waits, so no thread and no real time
// is involved: fake time tells how long a user would have waited.
#include <gtest/gtest.h>

#include "app/messages.h"
#include "app/translation_request.h"
#include "app/translation_response.h"
#include "base/cp1252.h"
#include "base/profile_cache.h"
#include "base/temporary_config.h"
#include "console/headless.h"
#include "net/loopback.h"
#include "net/socket.h"
#include "speech/test_runtime.h"

namespace tessaron {
namespace {

constexpr char kHead[] = "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=UTF-8\r\n\r\n";

// One connection's worth of scripted server.
class ScriptedServer {
 public:
  // Moments given to the script count from the server's creation.
  ScriptedServer(FakeClock& clock, int backlog = 16)
      : clock_(clock), base_(clock.NowMs()), listener_(backlog) {}
  ~ScriptedServer() {
    for (int id : alarms_) clock_.CancelAlarm(id);
    if (peer_ >= 0) CloseSocket(peer_);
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
      CloseSocket(peer_);
      peer_ = -2;
    });
  }
  // At due_ms: closes with a reset instead of an orderly end (unread data is thrown away).
  void Reset(int64_t due_ms) {
    Alarm(due_ms, [this] {
      Peer();
      CloseWithReset(peer_);
      peer_ = -2;
    });
  }
  // From due_ms on, `total` bytes of `fill`, as fast as the client takes them.
  void Flood(int64_t due_ms, size_t total, char fill) {
    Alarm(due_ms, [this, total, fill] {
      std::string chunk(std::min<size_t>(total, 1 << 16), fill);
      size_t n = WriteSome(Peer(), chunk);
      written_ += n;
      if (total > n) Flood(clock_.NowMs() - base_ + 20, total - n, fill);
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
    alarms_.push_back(clock_.AddAlarm(base_ + due_ms, std::move(fn)));
  }
  int Peer() {
    if (peer_ == -1) peer_ = listener_.Accept();
    return peer_;
  }
  void Collect() {
    if (peer_ >= 0) request_ += ReadAvailable(peer_);
  }

  FakeClock& clock_;
  const int64_t base_;
  LoopbackListener listener_;
  int peer_ = -1;  // -2 once closed
  std::string request_;
  size_t written_ = 0;
  std::vector<int> alarms_;
};

// Records what SayMessage made heard.
class SpokenTexts : public MessageVoice {
 public:
  bool RecordingExists(std::string_view) override { return false; }
  void PlaySoundFile(std::string_view) override {}
  void SpeakText(std::string_view text) override { said.emplace_back(text); }
  std::vector<std::string> said;
};

class FetchTranslationTest : public ::testing::Test {
 protected:
  FetchTranslationTest() : held_(&voice_) {}

  // Points the setting at `server` (readiness wait 0: idle turns cost no real time);
  // `more` adds settings of the TESSARON section.
  void Use(const ScriptedServer& server, std::string_view more = "") {
    config_.Rewrite("[KORVAL]\r\nTIMEOUT_REDE=0\r\n[TESSARON]\r\nSERVIDOR=127.0.0.1:" +
                    std::to_string(server.port()) + "\r\n" + std::string(more));
  }
  // Runs FetchTranslation; returns the fake milliseconds it took.
  int64_t Fetch(std::string_view phrase = "casa") {
    const int64_t start = clock().NowMs();
    result_ = FetchTranslation(phrase, "pt", "en", &translation_, &status_);
    return clock().NowMs() - start;
  }
  FakeClock& clock() { return console_.clock(); }
  // The failure the user heard, as its catalogue text.
  std::vector<std::string> Heard(std::string_view key) { return {MessageText(key)}; }

  TestRuntime rt_;  // the working click sounds on its capture device
  HeadlessConsole& console_ = rt_.console;
  SocketLayer sockets_;
  SpokenTexts voice_;
  MessageVoiceScope held_;  // after voice_: it ends first
  TemporaryConfig config_{"[KORVAL]\r\n"};
  FetchResult result_ = FetchResult::kAnswered;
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
  // The status line's idle turns, then no more waiting.
  EXPECT_EQ(Fetch(), kLineIdleSeconds * 1000 + 100);
  EXPECT_EQ(result_, FetchResult::kUnreachable);
  EXPECT_EQ(voice_.said, Heard("TRNOGOOG"));
  EXPECT_EQ(status_, "old");  // as when no connection can be made
  EXPECT_EQ(translation_, "");
}

// Answers cut by the request's time bound or by the service are failures the user hears as
// such, never a translation, however much of the page came.
TEST_F(FetchTranslationTest, CutAnswersAreFailures) {
  const std::string kLength = "HTTP/1.0 200 OK\r\nContent-Length: 40\r\n\r\n";
  const struct {
    const char* name;
    std::function<void(ScriptedServer&)> script;
    int64_t min_ms, max_ms;
  } kCases[] = {
      {"body trickled, a byte per second for 11 days",
       [](ScriptedServer& s) {
         s.Write(1, kHead + std::string("<span>@ # @ "));
         s.Trickle(1000, 1000, 1000000, 'x');
       },
       30000, 30100},
      {"status line trickled", [](ScriptedServer& s) { s.Trickle(1000, 1000, 100, 'H'); }, 10000,
       20000},
      {"header trickled, a line every 8 s",
       [](ScriptedServer& s) {
         s.Write(1, "HTTP/1.0 200 OK\r\n");
         for (int i = 1; i <= 100; ++i) s.Write(8000 * i, "X-Wait: " + std::to_string(i) + "\r\n");
       },
       30000, 30100},
      {"closed after the status line",
       [](ScriptedServer& s) {
         s.Write(1, "HTTP/1.0 200 OK\r\n");
         s.Close(2);
       },
       0, 100},
      {"closed before the length was reached",
       [&](ScriptedServer& s) {
         s.Write(1, kLength + "<span>@ # @ meio");
         s.Close(2);
       },
       0, 100},
      {"a megabyte status line without a line end",
       [](ScriptedServer& s) { s.Flood(1, 1 << 20, 'S'); }, 0, 1000},
      {"a header without end",
       [](ScriptedServer& s) {
         s.Write(1, "HTTP/1.0 200 OK\r\n");
         std::string lines;
         for (int i = 0; i < 2000; ++i) lines += "X-Filler: " + std::string(90, 'f') + "\r\n";
         s.Write(2, lines);  // 200 KB of header, never ended
       },
       0, 1000},
  };
  for (const auto& c : kCases) {
    ScriptedServer server(clock());
    Use(server);
    c.script(server);
    voice_.said.clear();
    status_ = "old";
    const int64_t took = Fetch();
    EXPECT_EQ(result_, FetchResult::kIncomplete) << c.name;
    EXPECT_EQ(voice_.said, Heard("TRINCOMP")) << c.name;
    EXPECT_EQ(status_, "") << c.name;
    EXPECT_EQ(translation_, "") << c.name;
    EXPECT_GE(took, c.min_ms) << c.name;
    EXPECT_LE(took, c.max_ms) << c.name;
  }
}

// A reset is a failure, not an end: the page that came before it is cut.
TEST_F(FetchTranslationTest, AResetInTheMiddleOfTheBodyIsAFailure) {
  ScriptedServer server(clock());
  Use(server);
  server.Write(1, kHead + std::string("<span>@ # @ meio"));
  server.Reset(500);
  const int64_t took = Fetch();
  EXPECT_EQ(result_, FetchResult::kIncomplete);
  EXPECT_EQ(voice_.said, Heard("TRINCOMP"));
  EXPECT_EQ(status_, "");
  EXPECT_EQ(translation_, "");
  EXPECT_GE(took, 500);
  EXPECT_LE(took, 600);
}

TEST_F(FetchTranslationTest, TheTimeBoundIsASetting) {
  static const struct {
    const char* setting;
    int64_t limit_ms;
  } kCases[] = {
      {"PRAZO=5\r\n", 5000},
      {"PRAZO=600\r\n", 600000},
      // Past the limit: the limit.
      {"PRAZO=601\r\n", 600000},
      {"PRAZO=99999999999\r\n", 600000},
      {"PRAZO=0\r\n", 30000},
      {"PRAZO=-3\r\n", 30000},
      {"PRAZO=5s\r\n", 30000},
      {"PRAZO=\r\n", 30000},
      {"", 30000},
  };
  for (const auto& c : kCases) {
    ScriptedServer server(clock());
    Use(server, c.setting);
    EXPECT_EQ(RequestLimitMs(), c.limit_ms) << c.setting;
    server.Write(1, kHead);
    server.Trickle(1000, 1000, 1000000, 'x');
    const int64_t took = Fetch();
    EXPECT_EQ(result_, FetchResult::kIncomplete) << c.setting;
    EXPECT_GE(took, c.limit_ms) << c.setting;
    EXPECT_LE(took, c.limit_ms + 100) << c.setting;
  }
}

// A page with a length is complete when the length has come: the service need not close.
TEST_F(FetchTranslationTest, ContentLengthEndsTheAnswer) {
  const std::string page = "<span>@ # @ house</span>";
  ScriptedServer server(clock());
  Use(server);
  server.Write(1, "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(page.size()) + "\r\n\r\n" +
                      page + "trailing bytes are not ours");
  const int64_t took = Fetch();
  EXPECT_EQ(result_, FetchResult::kAnswered);
  EXPECT_EQ(status_, "HTTP/1.0 200 OK");
  EXPECT_EQ(translation_, "house");
  EXPECT_LT(took, 100);
  EXPECT_TRUE(voice_.said.empty());
}

// Esc while the request waits abandons it at once; the user hears so; every other key typed
// meanwhile is still there for the line editor.
TEST_F(FetchTranslationTest, EscAbandonsARequestToASilentServer) {
  static const struct {
    const char* name;
    int backlog;  // 0 with a filler connection: the connection itself never completes
    const char* head;
  } kCases[] = {
      {"waiting for the status line", 16, ""},
      {"waiting for the body", 16, kHead},
      {"waiting for the connection", 0, ""},
  };
  for (const auto& c : kCases) {
    ScriptedServer server(clock(), c.backlog);
    const int filler = c.backlog == 0 ? ConnectLoopback(server.port()) : -1;
    Use(server);
    const int64_t start = clock().NowMs();
    if (*c.head != '\0') server.Write(1, c.head);
    clock().AddAlarm(start + 1000, [this] { console_.TypeTextNow("ab"); });
    console_.PressKeyAt(start + 2000, kVkEscape);
    clock().AddAlarm(start + 2050, [this] { console_.TypeTextNow("c"); });
    voice_.said.clear();

    const int64_t took = Fetch();

    EXPECT_EQ(result_, FetchResult::kAbandoned) << c.name;
    EXPECT_GE(took, 2000) << c.name;
    EXPECT_LE(took, 2100) << c.name;
    EXPECT_EQ(voice_.said, Heard("TRDESIST")) << c.name;
    EXPECT_EQ(status_, "") << c.name;
    EXPECT_EQ(translation_, "") << c.name;
    clock().Advance(100);
    std::string keys;
    while (KeyPressed()) keys += static_cast<char>(ReadKey());
    EXPECT_EQ(keys, "abc") << c.name;
    if (filler >= 0) CloseSocket(filler);
  }
}

// A request the service takes nothing of: the wait for room is served like any other, and
// a service that fails meanwhile ends it at once instead of leaving it to wait for an answer.
TEST_F(FetchTranslationTest, AFailedSendFailsAtOnce) {
  ScriptedServer server(clock());
  Use(server);
  server.Reset(1000);
  clock().AddAlarm(500, [this] { console_.TypeTextNow("k"); });
  const int64_t took = Fetch(std::string(16 << 20, 'p'));  // more than the connection takes
  EXPECT_EQ(result_, FetchResult::kUnreachable);
  EXPECT_GE(took, 1000);
  EXPECT_LE(took, 1100);
  EXPECT_EQ(voice_.said, Heard("TRNOGOOG"));
  EXPECT_EQ(ReadKey(), 'k');
}

TEST_F(FetchTranslationTest, HundredMegabytesOfBody) {
  ScriptedServer server(clock());
  Use(server);
  server.Write(1, std::string(kHead) + "@ # @ ");
  server.Flood(2, 100u << 20, 'b');
  Fetch();
  EXPECT_EQ(result_, FetchResult::kAnswered);  // the size bound ends a body, it does not cut it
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
  EXPECT_EQ(result_, FetchResult::kAnswered);
  EXPECT_EQ(status_, expected.status);
  EXPECT_EQ(translation_, expected.translation);
  EXPECT_FALSE(translation_.empty());
}

}  // namespace
}  // namespace tessaron
