#include "service/translator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

namespace tessaron {
namespace {

using Clock = std::chrono::steady_clock;

// What the translator decides before any pipeline runs.
TEST(TranslatorTest, AnswersWithoutApertiumWhereNoneIsNeeded) {
  Translator translator("/nonexistent/modes");
  TranslationResult same = translator.TranslateNow("pt", "pt", "olá, mundo");
  EXPECT_EQ(same.status, 200);
  EXPECT_EQ(same.text, "olá, mundo");
  EXPECT_EQ(translator.TranslateNow("en", "es", "").status, 200);
  TranslationResult german = translator.TranslateNow("de", "pt", "Hallo");
  EXPECT_EQ(german.status, 501);
  EXPECT_EQ(german.reason, "Par de línguas não disponível");
  EXPECT_EQ(translator.TranslateNow("en", "es", "house").status, 503);  // no mode file
}

// A modes folder whose modes run the stand-in stage (testdata/fake-stage).
class FakeModes {
 public:
  FakeModes()
      : dir_(std::filesystem::temp_directory_path() /
             ("tessaron-modes-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(dir_);
  }
  ~FakeModes() { std::filesystem::remove_all(dir_); }
  // The mode's one stage waits `delay` seconds and replaces `from` by `to`.
  void Add(const std::string& mode, const std::string& delay, const std::string& from = "",
           const std::string& to = "") {
    std::ofstream(dir_ / (mode + ".mode"))
        << "'" << TESSARON_FAKE_STAGE << "' " << delay << " '" << from << "' '" << to << "'\n";
  }
  std::string dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

TEST(TranslatorTest, TheBlankLeftByADroppedFirstWordIsTrimmed) {
  FakeModes modes;
  modes.Add("eng-spa", "0", "I have", " Tengo");  // Spanish drops the subject pronoun
  modes.Add("es-pt_BR", "0", "Tengo", "Tenho ");
  Translator translator(modes.dir());
  TranslationResult direct = translator.TranslateNow("en", "es", "I have a dog.");
  EXPECT_EQ(direct.status, 200);
  EXPECT_EQ(direct.text, "Tengo a dog.");
  EXPECT_EQ(translator.TranslateNow("en", "pt", "I have").text, "Tenho");  // through Spanish
  EXPECT_EQ(translator.TranslateNow("pt", "pt", "  olá ").text, "olá");
}

// Requests for a pipeline that is busy with long texts wait only for that pipeline.
TEST(TranslatorTest, ABusyPipelineDoesNotHoldAnother) {
  FakeModes modes;
  modes.Add("eng-spa", "0.3");
  modes.Add("spa-eng", "0");
  Translator translator(modes.dir());
  ASSERT_EQ(translator.TranslateNow("en", "es", "warm").status, 200);
  ASSERT_EQ(translator.TranslateNow("es", "en", "warm").status, 200);
  std::vector<std::future<TranslationResult>> heavy;
  for (int i = 0; i < 8; ++i) {
    heavy.push_back(std::async(
        std::launch::async, [&translator] { return translator.TranslateNow("en", "es", "long"); }));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  auto start = Clock::now();
  TranslationResult light = translator.TranslateNow("es", "en", "hola");
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));  // the busy queue needs 2.4 s
  EXPECT_EQ(light.text, "hola");
  for (auto& f : heavy) EXPECT_EQ(f.get().status, 200);
}

// Records the order in which requests are answered.
class AnswerLog {
 public:
  void Send(Translator& translator, const std::string& name, const char* source, const char* target,
            const std::string& client) {
    {
      std::lock_guard<std::mutex> lock(mu_);
      ++sent_;
    }
    TranslationJob job;
    job.source = source;
    job.target = target;
    job.text = name;
    job.client = client;
    job.done = [this, name](TranslationResult result) {
      std::lock_guard<std::mutex> lock(mu_);
      answered_ += (result.status == 200 ? name : "failed") + " ";
      done_.notify_all();
    };
    translator.Translate(std::move(job));
  }
  // The names in the order of their answers, once all have come.
  std::string Order() {
    std::unique_lock<std::mutex> lock(mu_);
    done_.wait(lock, [this] {
      return static_cast<size_t>(std::count(answered_.begin(), answered_.end(), ' ')) == sent_;
    });
    return answered_;
  }

 private:
  std::mutex mu_;
  std::condition_variable done_;
  size_t sent_ = 0;
  std::string answered_;
};

// Under a load one pipeline cannot keep up with, the other pipelines keep to the order in
// which requests came: a request of a quick pair does not go before older ones waiting for
// the busy pipeline, and a pivot's second hop keeps the place its request took on arrival.
TEST(TranslatorTest, RequestsOfAllPairsGoInTheOrderTheyCame) {
  PipelineWorkerOptions one_at_a_time;
  one_at_a_time.max_in_flight = 1;
  {
    FakeModes modes;
    modes.Add("eng-spa", "0.05");
    modes.Add("pt-es", "0");
    Translator translator(modes.dir(), one_at_a_time);
    ASSERT_EQ(translator.TranslateNow("en", "es", "warm").status, 200);
    ASSERT_EQ(translator.TranslateNow("pt", "es", "warm").status, 200);
    AnswerLog log;
    for (const char* name : {"en1", "en2", "en3", "en4"})
      log.Send(translator, name, "en", "es", name);
    log.Send(translator, "pt1", "pt", "es", "pt1");
    // pt1 waited until en4 went into the stages, which was when en3 was answered.
    EXPECT_THAT(log.Order(), testing::StartsWith("en1 en2 en3 "));
  }
  {
    FakeModes modes;
    modes.Add("eng-spa", "0.02");
    modes.Add("es-pt_BR", "0.1");
    Translator translator(modes.dir(), one_at_a_time);
    ASSERT_EQ(translator.TranslateNow("en", "es", "warm").status, 200);
    ASSERT_EQ(translator.TranslateNow("es", "pt", "warm").status, 200);
    AnswerLog log;
    log.Send(translator, "es1", "es", "pt", "a");
    // Reaches es-pt_BR after es2 and es3 came, and before es1 is answered.
    log.Send(translator, "en1", "en", "pt", "b");
    log.Send(translator, "es2", "es", "pt", "c");
    log.Send(translator, "es3", "es", "pt", "d");
    EXPECT_EQ(log.Order(), "es1 en1 es2 es3 ");
  }
}

// Waits (at most 10 s) until `mode` has no stage running.
bool RetiredSoon(Translator& translator, const std::string& mode) {
  const auto from = Clock::now();
  while (!translator.StagePids(mode).empty()) {
    if (Clock::now() - from > std::chrono::seconds(10)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// English-Portuguese goes through the English-Spanish pipeline that serves English-Spanish:
// one set of stages for both. That hop's marks of unknown words are taken out before the
// Spanish-Portuguese hop, which marks its own; the text's own "*" passes as it is.
TEST(TranslatorTest, APivotSharesTheDirectPairsPipeline) {
  FakeModes modes;
  modes.Add("eng-spa", "0", "dog", "*dog");  // marks "dog" as unknown
  modes.Add("es-pt_BR", "0", "dog", "*cão");
  Translator translator(modes.dir());
  EXPECT_EQ(translator.TranslateNow("en", "es", "a dog").text, "a *dog");
  std::vector<pid_t> english_spanish = translator.StagePids("eng-spa");
  ASSERT_EQ(english_spanish.size(), 1u);
  EXPECT_EQ(translator.TranslateNow("en", "pt", "a dog").text, "a *cão");
  EXPECT_EQ(translator.TranslateNow("en", "pt", "5 * 3 # 2").text, "5 * 3 # 2");
  EXPECT_EQ(translator.StagePids("eng-spa"), english_spanish);
  EXPECT_EQ(translator.TranslateNow("en", "es", "a dog").text, "a *dog");
}

// A pipeline idle for the idle time ends its stages; the next request starts them again and
// is answered (cold), and the one after by the same stages (warm).
TEST(TranslatorTest, AnIdlePairRetiresAndComesBack) {
  FakeModes modes;
  modes.Add("eng-spa", "0", "house", "casa");
  PipelineWorkerOptions options;
  options.idle_ms = 100;
  Translator translator(modes.dir(), options);
  ASSERT_EQ(translator.TranslateNow("en", "es", "house").text, "casa");
  std::vector<pid_t> first = translator.StagePids("eng-spa");
  ASSERT_FALSE(first.empty());
  ASSERT_TRUE(RetiredSoon(translator, "eng-spa"));
  EXPECT_EQ(translator.TranslateNow("en", "es", "house").text, "casa");  // cold
  std::vector<pid_t> again = translator.StagePids("eng-spa");
  EXPECT_FALSE(again.empty());
  EXPECT_NE(again, first);
  EXPECT_EQ(translator.TranslateNow("en", "es", "big house").text, "big casa");  // warm
}

// With room for two one-stage pipelines, a third one's start retires the least recently
// used; used again, that one comes back and retires the next least recently used.
TEST(TranslatorTest, TheCapRetiresTheLeastRecentlyUsedPipeline) {
  FakeModes modes;
  for (const char* mode : {"eng-spa", "spa-eng", "pt-es"}) modes.Add(mode, "0");
  Translator translator(modes.dir(), {}, /*max_stages=*/2);
  ASSERT_EQ(translator.TranslateNow("en", "es", "a").status, 200);
  ASSERT_EQ(translator.TranslateNow("es", "en", "b").status, 200);
  ASSERT_EQ(translator.TranslateNow("en", "es", "c").status, 200);  // Spanish-English is now last
  ASSERT_EQ(translator.TranslateNow("pt", "es", "d").text, "d");
  EXPECT_TRUE(RetiredSoon(translator, "spa-eng"));
  EXPECT_FALSE(translator.StagePids("eng-spa").empty());
  EXPECT_FALSE(translator.StagePids("pt-es").empty());
  EXPECT_EQ(translator.TranslateNow("es", "en", "e").text, "e");
  EXPECT_TRUE(RetiredSoon(translator, "eng-spa"));
  EXPECT_FALSE(translator.StagePids("spa-eng").empty());
  EXPECT_FALSE(translator.StagePids("pt-es").empty());
}

TEST(TranslatorTest, PipelineFailuresHaveAPortugueseReason) {
  FakeModes modes;
  std::ofstream(modes.dir() + "/eng-spa.mode") << "false\n";  // ends at once
  modes.Add("spa-eng", "30");                                 // never answers in time
  PipelineWorkerOptions options;
  options.start_timeout_ms = 300;
  Translator translator(modes.dir(), options);
  TranslationResult failed = translator.TranslateNow("en", "es", "house");
  EXPECT_EQ(failed.status, 503);
  EXPECT_EQ(failed.reason, "O tradutor Apertium falhou");
  TranslationResult slow = translator.TranslateNow("es", "en", "casa");
  EXPECT_EQ(slow.status, 504);
  EXPECT_EQ(slow.reason, "O tradutor demorou demais");
}

TEST(TranslationRouteTest, DirectPivotAndMissing) {
  using Route = std::vector<std::string>;
  static const struct {
    const char* source;
    const char* target;
    Route route;
  } kCases[] = {
      {"en", "es", {"eng-spa"}},
      {"es", "pt", {"es-pt_BR"}},
      {"pt", "es", {"pt-es"}},
      {"it", "es", {"ita-spa"}},
      {"en", "pt", {"eng-spa", "es-pt_BR"}},
      {"pt", "en", {"pt-es", "spa-eng"}},
      {"fr", "it", {"fr-es", "spa-ita"}},
      {"it", "pt", {"ita-spa", "es-pt_BR"}},
      {"pt", "fr", {"pt-es", "es-fr"}},
      {"de", "pt", {}},
      {"pt", "de", {}},
      {"en", "en", {}},
      {"xx", "es", {}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(TranslationRoute(c.source, c.target), c.route) << c.source << "-" << c.target;
  }
}

}  // namespace
}  // namespace tessaron
