// The forwarding translators against stand-in LibreTranslate and APY servers on 127.0.0.1.
#include "service/remote_translator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>

#include "service/backend_choice.h"
#include "service/stand_in_server.h"

namespace tessaron {
namespace {

using Clock = std::chrono::steady_clock;

// LibreTranslate names languages by two letters, APY by three.
const std::vector<Phrase> kLibrePhrases = {
    {"de", "pt", "Guten Morgen", "Bom dia"},
    {"pt", "de", "Obrigado", "Danke"},
    {"en", "pt", "The house is big.", " A casa \xC3\xA9 grande. "},
    {"pt", "en", "Ol\xC3\xA1", "Hello"},
};
const std::vector<Phrase> kApyPhrases = {
    {"eng", "spa", "There is an elephant", " Hay un elefante"},
    {"eng", "spa", "the", "el"},
    {"spa", "por", "La casa", "A casa"},
};

// The result of one job, or a 0 status when none came within 30 s (a hang).
TranslationResult TranslateOne(TranslationBackend& backend, std::string source, std::string target,
                               std::string text, std::string client = "127.0.0.1") {
  // Shared so that the done callback keeps the promise alive even after this function has returned
  // early on the 30 s wait.
  auto promise = std::make_shared<std::promise<TranslationResult>>();
  std::future<TranslationResult> future = promise->get_future();
  TranslationJob job;
  job.source = std::move(source);
  job.target = std::move(target);
  job.text = std::move(text);
  job.client = std::move(client);
  job.done = [promise](TranslationResult r) { promise->set_value(std::move(r)); };
  backend.Translate(std::move(job));
  // A status of 0 never comes from the translator, so it marks a job whose done was not called in
  // time.
  if (future.wait_for(std::chrono::seconds(30)) != std::future_status::ready) return {0, "", ""};
  return future.get();
}

long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

std::unique_ptr<RemoteTranslator> Libre(const StandInServer& server, std::string key = "",
                                        RemoteTranslatorOptions options = {}) {
  return std::make_unique<RemoteTranslator>(MakeLibreTranslateApi(server.url(), std::move(key)),
                                            options);
}

std::unique_ptr<RemoteTranslator> Apy(const StandInServer& server,
                                      RemoteTranslatorOptions options = {}) {
  return std::make_unique<RemoteTranslator>(MakeApyApi(server.url()), options);
}

// The expected texts are trimmed versions of the server's replies, so the third case checks that
// surrounding spaces are removed.
TEST(RemoteTranslatorTest, LibreTranslateTranslatesGermanAndDirectEnglishPortuguese) {
  StandInServer server(LibreTranslateStandIn(kLibrePhrases));
  ASSERT_NE(server.port(), 0);
  auto translator = Libre(server);
  static const struct {
    const char *source, *target, *text, *want;
  } kCases[] = {
      {"de", "pt", "Guten Morgen", "Bom dia"},
      {"pt", "de", "Obrigado", "Danke"},
      {"en", "pt", "The house is big.", "A casa \xC3\xA9 grande."},  // trimmed
      {"pt", "en", "Ol\xC3\xA1", "Hello"},
  };
  for (const auto& c : kCases) {
    TranslationResult r = TranslateOne(*translator, c.source, c.target, c.text);
    EXPECT_EQ(r.status, 200) << c.text << ": " << r.reason;
    EXPECT_EQ(r.text, c.want);
  }
  std::vector<StandInRequest> seen = server.requests();
  // Exactly one request per case, so no job was retried or sent twice.
  ASSERT_EQ(seen.size(), std::size(kCases));
  auto members = JsonMembers(seen[0].body);
  ASSERT_TRUE(members) << seen[0].body;
  auto& first = *members;
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].headers["content-type"], "application/json");
  EXPECT_EQ(first["source"], "de");
  EXPECT_EQ(first["target"], "pt");
  EXPECT_EQ(first["format"], "text");
  // With an empty key, the JSON body carries no api_key member at all.
  EXPECT_FALSE(first.contains("api_key"));
}

// Jobs name languages by two letters; the test server's phrases and the query check below expect
// three letters, so the APY side converts them. Unknown words come back marked with an asterisk.
TEST(RemoteTranslatorTest, ApyTranslatesKeepsUnknownWordMarksAndTrims) {
  StandInServer server(ApyStandIn(kApyPhrases));
  auto translator = Apy(server);
  static const struct {
    const char *source, *target, *text;
    int status;
    const char* want;
  } kCases[] = {
      {"en", "es", "There is an elephant", 200, "Hay un elefante"},
      {"en", "es", "the zorb", 200, "el *zorb"},
      {"es", "pt", "La casa", 200, "A casa"},
      {"de", "pt", "Guten Morgen", 501, ""},  // a pair the server does not have
  };
  for (const auto& c : kCases) {
    TranslationResult r = TranslateOne(*translator, c.source, c.target, c.text);
    EXPECT_EQ(r.status, c.status) << c.text << ": " << r.reason;
    EXPECT_EQ(r.text, c.want) << c.text;
    // A pair the server lacks is reported as 501 with its own reason, not as a server failure.
    if (c.status == 501) {
      EXPECT_EQ(r.reason, kReasonNoPair);
    }
  }
  std::vector<StandInRequest> seen = server.requests();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0].method, "GET");
  // The first request is the first case: en to es, sent as eng|spa.
  EXPECT_EQ(seen[0].query["langpair"], "eng|spa");
  EXPECT_EQ(seen[0].query["markUnknown"], "yes");
}

// Same-language text comes back trimmed and empty text comes back empty, both as 200 without any
// request, so the server log stays empty.
TEST(RemoteTranslatorTest, SameLanguageAndEmptyTextAreNotForwarded) {
  StandInServer server(LibreTranslateStandIn(kLibrePhrases));
  auto translator = Libre(server);
  TranslationResult same = TranslateOne(*translator, "pt", "pt", "  Bom dia ");
  EXPECT_EQ(same.status, 200);
  EXPECT_EQ(same.text, "Bom dia");
  TranslationResult empty = TranslateOne(*translator, "de", "pt", "");
  EXPECT_EQ(empty.status, 200);
  EXPECT_EQ(empty.text, "");
  EXPECT_TRUE(server.requests().empty());
}

// A stand-in that answers every request with `answer`, whatever it asks.
StandInHandler Always(StandInAnswer answer) {
  return [answer](const StandInRequest&) { return answer; };
}

// Each answer is mapped to a status and reason. Server errors and a hang-up give 502, 503 and 429
// give 503 busy, 403 gives 502 denied, and bodies that are not JSON, lack translatedText, have the
// wrong type, are cut off or exceed kMaxAnswerBytes give 502 malformed.
TEST(RemoteTranslatorTest, FailingAndMalformedAnswersGiveAStatusAndAPortugueseReason) {
  static const struct {
    StandInAnswer answer;
    int status;
    const char* reason;
  } kCases[] = {
      {{500, R"({"error": "model crashed"})"}, 502, kReasonServerFailed},
      {{503, ""}, 503, kReasonBusy},
      {{429, R"({"error": "Slowdown"})"}, 503, kReasonBusy},
      {{403, R"({"error": "Invalid API key"})"}, 502, kReasonDenied},
      {{200, "", 0, /*hang_up=*/true}, 502, kReasonServerFailed},
      {{200, "Bom dia"}, 502, kReasonMalformed},
      {{200, "{}"}, 502, kReasonMalformed},
      {{200, R"({"translatedText": 42})"}, 502, kReasonMalformed},
      {{200, R"({"translatedText": "Bom)"}, 502, kReasonMalformed},
      {{200, "{\"translatedText\": \"" + std::string(kMaxAnswerBytes, 'a') + "\"}"},
       502,
       kReasonMalformed},
  };
  for (const auto& c : kCases) {
    // A fresh server and translator per case, so no answer carries over to the next case.
    StandInServer server(Always(c.answer));
    auto translator = Libre(server);
    TranslationResult r = TranslateOne(*translator, "de", "pt", "Guten Morgen");
    EXPECT_EQ(r.status, c.status) << c.answer.body.substr(0, 40);
    EXPECT_EQ(r.reason, c.reason) << c.answer.body.substr(0, 40);
    EXPECT_EQ(r.text, "");
  }
}

TEST(RemoteTranslatorTest, AServerThatWentAwayIsUnreachable) {
  auto server = std::make_unique<StandInServer>(LibreTranslateStandIn(kLibrePhrases));
  auto translator = Libre(*server);
  EXPECT_EQ(TranslateOne(*translator, "de", "pt", "Guten Morgen").status, 200);
  // The first job proved the server worked; after the reset, the same URL fails to connect and
  // gives 502 unreachable.
  server.reset();  // its port is closed now
  TranslationResult r = TranslateOne(*translator, "de", "pt", "Guten Morgen");
  EXPECT_EQ(r.status, 502);
  EXPECT_EQ(r.reason, kReasonUnreachable);
}

TEST(RemoteTranslatorTest, ASlowServerIsAnsweredForWithinTheBound) {
  // One connection, so the second job waits in the queue: its bound counts from its arrival.
  StandInServer server(Always({200, R"({"translatedText": "late"})", 20000}));
  // The server delays each answer by 20 s, well past the 1.5 s bound, so both jobs must end by
  // timeout.
  auto translator = Libre(server, "", {.timeout_ms = 1500, .connections = 1});
  const auto start = Clock::now();
  auto second = std::async(std::launch::async, [&] {
    // A second client address, so the fair queue holds this job while the single connection serves
    // the other.
    return TranslateOne(*translator, "de", "pt", "Zwei", "127.0.0.2");
  });
  TranslationResult first = TranslateOne(*translator, "de", "pt", "Eins");
  TranslationResult later = second.get();
  for (const TranslationResult& r : {first, later}) {
    EXPECT_EQ(r.status, 504);
    EXPECT_EQ(r.reason, kReasonTimedOut);
  }
  // Both by their own bound: one after the other would take 3 s.
  EXPECT_GE(MsSince(start), 1400);
  // Each job ends near 1.5 s after it arrived. Serving them in turn would take about 3 s, which
  // this bound rejects.
  EXPECT_LT(MsSince(start), 2700);
  EXPECT_EQ(RemoteTranslatorOptions().timeout_ms, 10000);
}

TEST(RemoteTranslatorTest, ManyClientsAtOnceEachGetTheirOwnAnswer) {
  std::vector<Phrase> phrases;
  for (int i = 0; i < 24; ++i) {
    phrases.push_back({"de", "pt", "Satz " + std::to_string(i), "Frase " + std::to_string(i)});
  }
  StandInServer server([inner = LibreTranslateStandIn(phrases)](const StandInRequest& r) {
    StandInAnswer answer = inner(r);
    answer.delay_ms = 50;
    return answer;
  });
  auto translator = Libre(server);
  std::vector<std::future<TranslationResult>> results;
  for (int i = 0; i < 24; ++i) {
    results.push_back(std::async(std::launch::async, [&, i] {
      return TranslateOne(*translator, "de", "pt", "Satz " + std::to_string(i),
                          "127.0.0." + std::to_string(1 + i % 6));
    }));
  }
  for (int i = 0; i < 24; ++i) {
    TranslationResult r = results[i].get();
    EXPECT_EQ(r.status, 200) << i << ": " << r.reason;
    EXPECT_EQ(r.text, "Frase " + std::to_string(i));
  }
}

TEST(RemoteTranslatorTest, StoppingCutsARequestUnderWayShort) {
  StandInServer server(Always({200, R"({"translatedText": "late"})", 20000}));
  // The 15 s bound is longer than the 5 s limit below, so a 503 within that time can only come
  // from stopping.
  auto translator = Libre(server, "", {.timeout_ms = 15000});
  auto pending =
      std::async(std::launch::async, [&] { return TranslateOne(*translator, "de", "pt", "X"); });
  while (server.requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const auto start = Clock::now();
  // Destroying the translator runs its destructor, which must answer the pending job and return
  // instead of waiting out the 20 s delay.
  translator.reset();
  TranslationResult r = pending.get();
  EXPECT_EQ(r.status, 503);
  EXPECT_LT(MsSince(start), 5000);
}

// A key file of the test's own, removed at the end.
class KeyFile {
 public:
  explicit KeyFile(const std::string& text) {
    // mkstemp replaces the X's with a unique name and creates the file; only the name is kept, and
    // the text is written through a stream.
    char name[] = "/tmp/tessaron-key-XXXXXX";
    int fd = mkstemp(name);
    path_ = name;
    if (fd >= 0) close(fd);
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~KeyFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

constexpr char kKey[] = "3f1c9a-secret-key";

TEST(RemoteTranslatorTest, TheKeyFromItsFileReachesTheServerAndNoMessage) {
  StandInServer server(LibreTranslateStandIn(kLibrePhrases, kKey));
  static const struct {
    const char* file_text;
    int status;
  } kCases[] = {
      {"3f1c9a-secret-key", 200},
      {"3f1c9a-secret-key\n", 200},
      {"  3f1c9a-secret-key \r\n", 200},
      {"3f1c9a-secret-kez\n", 502},  // a wrong key: the server refuses it
  };
  for (const auto& c : kCases) {
    KeyFile key(c.file_text);
    BackendChoice choice;
    choice.kind = BackendChoice::kLibreTranslate;
    choice.url = server.url();
    choice.api_key_file = key.path();
    std::string error;
    std::unique_ptr<TranslationBackend> backend = MakeBackend(choice, &error);
    ASSERT_NE(backend, nullptr) << error;
    TranslationResult r = TranslateOne(*backend, "de", "pt", "Guten Morgen");
    EXPECT_EQ(r.status, c.status) << c.file_text;
    EXPECT_EQ(r.text, c.status == 200 ? "Bom dia" : "");
    if (c.status != 200) {
      EXPECT_EQ(r.reason, kReasonDenied);
    }
    // Neither a success nor a refusal may quote the key in its reason.
    EXPECT_EQ(r.reason.find("3f1c9a"), std::string::npos);
  }
  // The first request that asked for a translation (a start-up check may come before it).
  const std::vector<StandInRequest> requests = server.requests();
  // Looks for the first POST, since translation requests are POSTs and a start-up check may come
  // first with another method.
  auto asked = std::find_if(requests.begin(), requests.end(),
                            [](const StandInRequest& r) { return r.method == "POST"; });
  ASSERT_NE(asked, requests.end());
  EXPECT_EQ(JsonMembers(asked->body).value()["api_key"], kKey);
}

TEST(RemoteTranslatorTest, KeyFilesThatHoldNoKeyAreRefusedWithoutShowingThem) {
  StandInServer server(LibreTranslateStandIn(kLibrePhrases, kKey));
  // Files holding only whitespace, two lines, or 5000 bytes, plus a path that does not exist, must
  // each be refused when the backend is made.
  KeyFile empty(" \n"), two_lines("3f1c9a-line-one\n3f1c9a-line-two\n"),
      too_long(std::string(5000, 'k'));
  static const char* kMissing = "/nonexistent/tessaron-key";
  for (const std::string& path :
       {empty.path(), two_lines.path(), too_long.path(), std::string(kMissing)}) {
    BackendChoice choice;
    choice.kind = BackendChoice::kLibreTranslate;
    choice.url = server.url();
    choice.api_key_file = path;
    std::string error;
    EXPECT_EQ(MakeBackend(choice, &error), nullptr) << path;
    // The error names the file's path but shows none of its contents.
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(error.find("3f1c9a"), std::string::npos) << error;
    EXPECT_EQ(error.find("kkkk"), std::string::npos) << error;
  }
  // A refused key file stops the backend before it sends anything.
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace tessaron
