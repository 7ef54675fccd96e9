// tessaron-translator as users get it: the real program, real Apertium pipelines, requests
// over loopback; and FetchTranslation talking to it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "app/translation_request.h"
#include "base/cp1252.h"
#include "base/temporary_config.h"
#include "console/clock.h"
#include "console/headless.h"
#include "net/loopback.h"
#include "net/socket.h"
#include "service/service_process.h"
#include "service/service_testing.h"
#include "speech/runtime.h"

namespace tessaron {
namespace {

class TranslatorServiceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::filesystem::exists("/usr/share/apertium/modes/eng-spa.mode")) return;
    service_ = new ServiceProcess(TESSARON_TRANSLATOR_BINARY);
  }
  static void TearDownTestSuite() {
    delete service_;
    service_ = nullptr;
  }
  void SetUp() override {
    if (service_ == nullptr) GTEST_SKIP() << "Apertium is not installed";
    ASSERT_TRUE(service_->running()) << service_->first_line();
  }
  static ServiceProcess* service_;
};
ServiceProcess* TranslatorServiceTest::service_ = nullptr;

TEST_F(TranslatorServiceTest, AnnouncesItsAddress) {
  EXPECT_EQ(service_->first_line(), "listening on 127.0.0.1:" + std::to_string(service_->port()));
}

TEST_F(TranslatorServiceTest, TranslatesDirectlyAndThroughSpanish) {
  static const struct {
    const char* text;  // as sent: URL-encoded UTF-8
    const char* sl;
    const char* tl;
    const char* expected;  // a word the translation holds
  } kCases[] = {
      {"The+house+is+very+big.", "en", "es", "casa"},
      {"The+house+is+very+big.", "en", "pt", "casa"},
      {"A+casa+%c3%a9+muito+grande.", "pt", "en", "house"},
      {"Le+chat+noir.", "fr", "pt", "gato"},
      {"Il+gatto+nero.", "it", "en", "cat"},
  };
  for (const auto& c : kCases) {
    auto [status, translation] = Get(*service_, Query(c.text, c.sl, c.tl));
    EXPECT_EQ(status, "HTTP/1.0 200 OK") << c.sl << "-" << c.tl;
    EXPECT_NE(translation.find(c.expected), std::string::npos)
        << c.sl << "-" << c.tl << ": " << translation;
  }
}

TEST_F(TranslatorServiceTest, SameLanguageGivesTheTextBack) {
  auto [status, translation] =
      Get(*service_, Query("Ol%c3%a1+%3cmundo%3e+%26+c%c3%ada", "pt", "pt"));
  EXPECT_EQ(status, "HTTP/1.0 200 OK");
  EXPECT_EQ(translation, "Olá &lt;mundo&gt; &amp; cía");
}

TEST_F(TranslatorServiceTest, ErrorsHaveAStatusAndServingGoesOn) {
  static const struct {
    std::string target;
    const char* status_prefix;
  } kCases[] = {
      {Query("Guten+Tag", "de", "pt"), "HTTP/1.0 501 "},
      {Query("a%zz", "en", "es"), "HTTP/1.0 400 "},
      {Query(std::string(9000, 'a'), "en", "es"), "HTTP/1.0 414 "},
      {"/other", "HTTP/1.0 404 "},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Get(*service_, c.target).first.substr(0, 13), c.status_prefix)
        << c.target.substr(0, 60);
  }
  EXPECT_EQ(Get(*service_, Query("The+house.", "en", "es")).second, "La casa.");
}

TEST_F(TranslatorServiceTest, HundredConcurrentRequests) {
  static const struct {
    const char* text;
    const char* sl;
    const char* tl;
    const char* expected;
  } kKinds[] = {
      {"The+house+is+very+big.", "en", "es", "La casa es muy grande."},
      {"A+casa+%c3%a9+muito+grande.", "pt", "es", "La casa es muy grande."},
      {"La+casa+es+muy+grande.", "es", "pt", "A casa é muito grande."},
      {"Ol%c3%a1", "pt", "pt", "Olá"},
  };
  std::atomic<int> right{0};
  std::vector<std::thread> clients;
  std::vector<std::string> wrong(100);
  for (int i = 0; i < 100; ++i) {
    clients.emplace_back([&, i] {
      const auto& k = kKinds[i % std::size(kKinds)];
      auto [status, translation] = Get(*service_, Query(k.text, k.sl, k.tl));
      if (status == "HTTP/1.0 200 OK" && translation == k.expected) {
        ++right;
      } else {
        wrong[i] = status + " / " + translation;
      }
    });
  }
  for (std::thread& t : clients) t.join();
  EXPECT_EQ(right, 100);
  for (const std::string& w : wrong) EXPECT_EQ(w, "");
}

TEST_F(TranslatorServiceTest, AnswersCarryNoLeadingBlankAndUnknownCodesAreRefused) {
  static const struct {
    std::string target;
    const char* status;
    const char* translation;  // for 200
  } kCases[] = {
      // Spanish drops the subject pronoun, which left its blank in front.
      {Query("I+have+a+dog.", "en", "es"), "HTTP/1.0 200 OK", "Tengo un perro."},
      {Query("I+have+a+dog.", "en", "pt"), "HTTP/1.0 200 OK", "Tenho um cão."},
      {Query("Hello", "zz", "zz"), "HTTP/1.0 400 L\xEDngua desconhecida", ""},
      {Query("Hello", "zz", "pt"), "HTTP/1.0 400 L\xEDngua desconhecida", ""},
      {Query(std::string(2001, 'a'), "en", "es"),
       "HTTP/1.0 413 Texto longo demais: no m\xE1ximo 2000 caracteres", ""},
  };
  for (const auto& c : kCases) {
    auto [status, translation] = Get(*service_, c.target);
    EXPECT_EQ(status, c.status) << c.target.substr(0, 60);
    if (status.ends_with(" 200 OK")) {
      EXPECT_EQ(translation, c.translation);
    }
  }
}

// A URL-encoded text of about `characters` characters made of `words`.
std::string LongText(std::initializer_list<const char*> words, size_t characters) {
  std::vector<const char*> list(words);
  std::string text;
  for (size_t i = 0; text.size() + 12 < characters; ++i) {
    text += list[(i * 7) % list.size()];
    text += '+';
  }
  return text + "fin.";
}

std::string EnglishText(size_t characters) {
  return LongText({"the",  "old",   "man",   "walks",    "his",   "small",  "dog",   "in",
                   "park", "today", "and",   "children", "play",  "with",   "a",     "red",
                   "ball", "near",  "river", "while",    "their", "mother", "reads", "book."},
                  characters);
}

// 2 000 idle connections and 300 that send their head a byte at a time, from addresses of
// their own, do not delay a normal request.
TEST_F(TranslatorServiceTest, IdleAndTricklingConnectionsDoNotDelayATranslation) {
  rlimit limit = {};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
  if (limit.rlim_cur < 5000) GTEST_SKIP() << "needs 5 000 descriptors";
  const std::string normal = Query("The+house+is+very+big.", "en", "es");
  ASSERT_EQ(Get(*service_, normal).second, "La casa es muy grande.");  // warm
  std::vector<int> idle, trickling;
  for (int i = 0; i < 2000; ++i) {
    idle.push_back(ConnectFrom(service_->port(), "127.0.1." + std::to_string(1 + i / 200)));
    ASSERT_GE(idle.back(), 0) << i;
  }
  for (int i = 0; i < 300; ++i) {
    trickling.push_back(ConnectFrom(service_->port(), "127.0.2." + std::to_string(1 + i / 150)));
    ASSERT_GE(trickling.back(), 0) << i;
  }
  std::atomic<bool> done{false};
  std::thread trickler([&] {
    const std::string head = "GET /translate_t?text=abc HTTP/1.0\r\n";
    for (size_t k = 0; !done; k = (k + 1) % head.size()) {
      for (int fd : trickling) send(fd, &head[k], 1, MSG_NOSIGNAL);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (int round = 0; round < 5; ++round) {
    auto start = std::chrono::steady_clock::now();
    auto [status, translation] = Get(*service_, normal);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(translation, "La casa es muy grande.") << status;
    EXPECT_LT(took, std::chrono::milliseconds(100)) << "round " << round;
  }
  done = true;
  trickler.join();
  for (int fd : idle) close(fd);
  for (int fd : trickling) close(fd);
}

// Killing a stage while it works on a request gives that request an error with a reason, or
// a whole translation (tried again on fresh stages); never a 200 with an empty or cut one.
TEST_F(TranslatorServiceTest, AStageKilledMidRequestNeverGivesAnEmptyAnswer) {
  // Spanish-English has one pipeline, so its stages are the ones the request goes through.
  const std::string text = LongText(
      {"el",  "viejo", "hombre",   "camina", "con",    "su",  "perro", "en",     "el",   "parque",
       "hoy", "y",     "los",      "chicos", "juegan", "con", "una",   "pelota", "roja", "cerca",
       "del", "lago",  "mientras", "su",     "madre",  "lee", "un",    "libro."},
      1500);
  const std::string target = Query(text, "es", "en");
  auto [warm_status, whole] = Get(*service_, target);
  ASSERT_EQ(warm_status, "HTTP/1.0 200 OK");
  ASSERT_GT(whole.size(), 1000u);
  std::mt19937 random(12345);
  constexpr int kRounds = 12;  // a kill cut the answer in about one round of four
  int killed = 0;
  for (int round = 0; round < kRounds; ++round) {
    // A request first, so the stages listed are the ones that will take the next.
    ASSERT_EQ(Get(*service_, target).second, whole) << "round " << round;
    std::vector<pid_t> stages = ChildrenWith(service_->pid(), "/spa-eng.");
    ASSERT_FALSE(stages.empty());
    pid_t victim = stages[random() % stages.size()];
    std::thread killer([&, victim] {
      std::this_thread::sleep_for(std::chrono::milliseconds(random() % 150));
      if (kill(victim, SIGKILL) == 0) ++killed;
    });
    std::string status, body;
    ASSERT_TRUE(HttpGet(service_->port(), target, &status, &body)) << "round " << round;
    killer.join();
    if (status == "HTTP/1.0 200 OK") {
      EXPECT_EQ(PageTranslation(body), whole) << "round " << round;
    } else {
      EXPECT_TRUE(status.starts_with("HTTP/1.0 50")) << status;
      EXPECT_GT(status.size(), 13u) << "no reason: " << status;
    }
  }
  EXPECT_EQ(killed, kRounds);
}

// 24 clients looping on long English-Spanish texts do not keep a short request of another
// pair waiting: it is answered within a second.
TEST_F(TranslatorServiceTest, HeavyLoadOnOnePairDoesNotStarveAnother) {
  const std::string heavy = Query(EnglishText(2000), "en", "es");
  const std::string light =
      Query("A+casa+%c3%a9+muito+grande+e+o+jardim+%c3%a9+bonito.", "pt", "es");
  ASSERT_EQ(Get(*service_, heavy).first, "HTTP/1.0 200 OK");  // both pipelines warm
  ASSERT_EQ(Get(*service_, light).first, "HTTP/1.0 200 OK");
  std::atomic<bool> done{false};
  std::atomic<int> heavy_answers{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < 24; ++i) {
    clients.emplace_back([&, i] {
      const std::string from = "127.0.4." + std::to_string(1 + i);
      while (!done) {
        std::string status, body;
        if (HttpGet(service_->port(), heavy, &status, &body, from)) ++heavy_answers;
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  for (int round = 0; round < 3; ++round) {
    auto start = std::chrono::steady_clock::now();
    auto [status, translation] = Get(*service_, light);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(status, "HTTP/1.0 200 OK");
    EXPECT_NE(translation.find("casa"), std::string::npos) << translation;
    EXPECT_LT(took, std::chrono::seconds(1)) << "round " << round;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  done = true;
  for (std::thread& t : clients) t.join();
  EXPECT_GT(heavy_answers, 0);
}

// A stalled Spanish-Portuguese stage is found by its request's time bound and replaced; the
// other pairs into Portuguese, which share that pipeline, wait seconds, not ten or more.
TEST_F(TranslatorServiceTest, AStalledStageHoldsTheOtherPairsOnlyBriefly) {
  static const struct {
    const char* text;
    const char* sl;
  } kOthers[] = {{"The+house.", "en"}, {"La+maison.", "fr"}, {"La+casa.", "it"}};
  ASSERT_EQ(Get(*service_, Query("La+casa.", "es", "pt")).first, "HTTP/1.0 200 OK");
  for (const auto& o : kOthers) {
    ASSERT_EQ(Get(*service_, Query(o.text, o.sl, "pt")).first, "HTTP/1.0 200 OK");
  }
  std::vector<pid_t> stages = ChildrenWith(service_->pid(), "es-pt_BR");
  ASSERT_FALSE(stages.empty());
  kill(stages.back(), SIGSTOP);
  auto start = std::chrono::steady_clock::now();
  std::thread stalled([&] {
    EXPECT_EQ(Get(*service_, Query("La+casa+blanca.", "es", "pt")).first.substr(0, 13),
              "HTTP/1.0 504 ");
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::vector<std::thread> others;
  for (const auto& o : kOthers) {
    others.emplace_back([&, o] {
      auto [status, translation] = Get(*service_, Query(o.text, o.sl, "pt"));
      EXPECT_EQ(status, "HTTP/1.0 200 OK") << o.sl;
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8)) << o.sl;
    });
  }
  stalled.join();
  for (std::thread& t : others) t.join();
  kill(stages.back(), SIGCONT);  // in case it was not replaced
}

// Waits (at most 10 s) until `service` has no stage whose command line holds `word`.
bool StagesEndSoon(const ServiceProcess& service, const std::string& word) {
  const auto from = std::chrono::steady_clock::now();
  while (!ChildrenWith(service.pid(), word).empty()) {
    if (std::chrono::steady_clock::now() - from > std::chrono::seconds(10)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// With a one-second idle time: English-Portuguese runs on the stages that English-Spanish
// started; once idle they end, and the pair answers again, cold and then warm on the same
// fresh stages.
TEST(TranslatorServiceRetirementTest, APivotSharesStagesAndARetiredPairComesBack) {
  if (!std::filesystem::exists("/usr/share/apertium/modes/eng-spa.mode")) {
    GTEST_SKIP() << "Apertium is not installed";
  }
  ServiceProcess service(TESSARON_TRANSLATOR_BINARY, {"--idle-seconds", "1"});
  ASSERT_TRUE(service.running()) << service.first_line();
  auto get = [&service](const char* tl) {
    std::string status, body;
    HttpGet(service.port(), Query("The+house+is+very+big.", "en", tl), &status, &body);
    return status + " " + PageTranslation(body);
  };
  ASSERT_EQ(get("es"), "HTTP/1.0 200 OK La casa es muy grande.");
  std::vector<pid_t> english_spanish = ChildrenWith(service.pid(), "/eng-spa.");
  ASSERT_FALSE(english_spanish.empty());
  ASSERT_EQ(get("pt"), "HTTP/1.0 200 OK A casa é muito grande.");
  EXPECT_EQ(ChildrenWith(service.pid(), "/eng-spa."), english_spanish);
  ASSERT_TRUE(StagesEndSoon(service, "/eng-spa."));
  ASSERT_TRUE(StagesEndSoon(service, "/apertium-es-pt/es-pt"));
  EXPECT_EQ(get("es"), "HTTP/1.0 200 OK La casa es muy grande.");  // cold
  std::vector<pid_t> fresh = ChildrenWith(service.pid(), "/eng-spa.");
  EXPECT_EQ(fresh.size(), english_spanish.size());
  EXPECT_EQ(get("es"), "HTTP/1.0 200 OK La casa es muy grande.");  // warm
  EXPECT_EQ(ChildrenWith(service.pid(), "/eng-spa."), fresh);
}

// The program's own request, on the real clock, against the real service.
TEST_F(TranslatorServiceTest, FetchTranslationGetsCp1252WithAccents) {
  HeadlessConsole console(
      HeadlessConsole::Options{.settings = {}, .own_console = false, .real_time = true});
  // A request that takes a while ticks the working click on the runtime's player.
  Runtime runtime(
      RuntimeParts{.console = console.Parts(), .audio = nullptr, .tone_audio = nullptr});
  SocketLayer sockets;
  TemporaryConfig config("[TESSARON]\r\nSERVIDOR=127.0.0.1:" + std::to_string(service_->port()) +
                         "\r\n");
  std::string translation, status;
  FetchTranslation("The house is very big.", "en", "pt", &translation, &status);
  EXPECT_EQ(status, "HTTP/1.0 200 OK");
  EXPECT_EQ(translation, Utf8ToCp1252("A casa é muito grande."));
  FetchTranslation(Utf8ToCp1252("A ação é rápida."), "pt", "es", &translation, &status);
  EXPECT_EQ(status, "HTTP/1.0 200 OK");
  EXPECT_NE(translation.find(Utf8ToCp1252("rápida")), std::string::npos) << translation;
}

}  // namespace
}  // namespace tessaron
