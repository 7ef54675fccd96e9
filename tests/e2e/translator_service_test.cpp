// tessaron-translator as users get it: the real program, real Apertium pipelines, requests
// over loopback; and FetchTranslation talking to it.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "app/translation_request.h"
#include "base/cp1252.h"
#include "base/temporary_config.h"
#include "console/clock.h"
#include "console/headless.h"
#include "net/loopback.h"
#include "service/service_process.h"

namespace tessaron {
namespace {

std::string Query(std::string_view text_encoded, std::string_view sl, std::string_view tl) {
  return "/translate_t?hl=&ie=UTF-8&text=@%23@" + std::string(text_encoded) +
         "&sl=" + std::string(sl) + "&tl=" + std::string(tl);
}

// The translation in a page: after "@ # @ ", up to "</span>".
std::string Translation(const std::string& body) {
  size_t start = body.find("@ # @ ");
  if (start == std::string::npos) return "<no marker>";
  start += 6;
  return body.substr(start, body.find("</span>", start) - start);
}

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
  // Status line and translation of one request.
  static std::pair<std::string, std::string> Get(const std::string& target) {
    std::string status, body;
    if (!HttpGet(service_->port(), target, &status, &body)) return {"<no answer>", ""};
    return {status, Translation(body)};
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
    auto [status, translation] = Get(Query(c.text, c.sl, c.tl));
    EXPECT_EQ(status, "HTTP/1.0 200 OK") << c.sl << "-" << c.tl;
    EXPECT_NE(translation.find(c.expected), std::string::npos)
        << c.sl << "-" << c.tl << ": " << translation;
  }
}

TEST_F(TranslatorServiceTest, SameLanguageGivesTheTextBack) {
  auto [status, translation] = Get(Query("Ol%c3%a1+%3cmundo%3e+%26+c%c3%ada", "pt", "pt"));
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
    EXPECT_EQ(Get(c.target).first.substr(0, 13), c.status_prefix) << c.target.substr(0, 60);
  }
  EXPECT_EQ(Get(Query("The+house.", "en", "es")).second, "La casa.");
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
      auto [status, translation] = Get(Query(k.text, k.sl, k.tl));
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

// The program's own request, on the real clock, against the real service.
TEST_F(TranslatorServiceTest, FetchTranslationGetsCp1252WithAccents) {
  HeadlessConsole console;
  SetClock(std::make_shared<RealClock>());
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
