#include "service/translator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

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

}  // namespace
}  // namespace tessaron
