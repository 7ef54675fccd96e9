// The fixtures of the file job's tests: the job against a fake translation service on
// 127.0.0.1, on the headless console with the capture audio device and a scripted engine
// that records every text spoken. Shared by the portable cases and the POSIX-only ones.
#ifndef TESSARON_APP_FILE_JOB_TESTING_H_
#define TESSARON_APP_FILE_JOB_TESTING_H_

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/fake_translator.h"
#include "app/file_job.h"
#include "app/message_voice.h"
#include "app/messages.h"
#include "app/translation_state.h"
#include "base/files.h"
#include "console_ui/widget_testing.h"
#include "net/socket.h"

namespace tessaron {

using Lines = std::vector<std::string>;

class RecordingDestination final : public LineDestination {
 public:
  bool Deliver(std::string_view line) override {
    if (refuse_from >= 0 && lines.size() >= static_cast<size_t>(refuse_from)) return false;
    lines.emplace_back(line);
    return true;
  }
  bool Finish() override {
    ++finished;
    return true;
  }
  Lines lines;
  int refuse_from = -1;  // the number of lines taken before it refuses; -1 takes all
  int finished = 0;
};

inline std::string Say(std::string_view text) { return "say " + std::string(text); }
inline std::string SayKey(std::string_view key) { return Say(MessageText(key)); }

class FileJobTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    std::string ini;
    ASSERT_TRUE(ReadWholeFile(config_.file(), &ini));
    config_.Rewrite(ini + service_.Settings());
    messages_ = std::make_unique<SpeechMessages>();
    start_ = Now();
  }
  void TearDown() override { messages_.reset(); }

  std::string Source(std::string_view bytes, const std::string& name = "in.txt") {
    const std::string path = root_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  bool Run(std::string_view bytes) { return RunFileJob(Source(bytes), options_, destination_); }
  // The service answers every request after `ms`.
  void AnswerAfter(int64_t ms) {
    service_.answer = [ms](const std::string& phrase, size_t) {
      return FakeTranslator::Answer{.translation = "EN " + phrase, .delay_ms = ms};
    };
  }
  // What the user hears of a job that ends with these counts.
  static Names End(size_t translated, size_t failed, std::string named = "") {
    Names end = {Say("Linhas traduzidas: " + std::to_string(translated) +
                     ". Linhas com falha: " + std::to_string(failed) + ".")};
    if (!named.empty()) end.push_back(Say("Falharam as linhas " + named));
    return end;
  }
  static Names Join(std::initializer_list<Names> parts) {
    Names all;
    for (const Names& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  }
  static Names Clicks(int n) { return Names(n, "click"); }
  // Typed `ms` from now, whatever the program is doing then.
  void TypeAt(int64_t ms, std::string text) {
    console_.clock().AddAlarm(Now() + ms, [this, text] { console_.TypeTextNow(text); });
  }

  FakeTranslator service_{console_.clock()};
  FileJobOptions options_{.source_language = "pt", .target_language = "en"};
  RecordingDestination destination_;
  int64_t start_ = 0;
  std::unique_ptr<SpeechMessages> messages_;
  SocketLayer sockets_;
};

// TranslateFile: the job with the translation state's languages and mode, delivered by kind.
class TranslateFileTest : public FileJobTest {
 protected:
  TranslationRecord translation_;

  void SetUp() override {
    FileJobTest::SetUp();
    Translation() = TranslationState{.Interactive = false,
                                     .SourceLanguage = "pt",
                                     .TargetLanguage = "en",
                                     .SourceFileName = "",
                                     .TargetFileName = ""};
    service_.answer = [](const std::string& phrase, size_t) {
      if (phrase == "dois") {
        return FakeTranslator::Answer{.status_line = "HTTP/1.0 500 Erro", .translation = ""};
      }
      return FakeTranslator::Answer{.translation = "EN " + phrase};
    };
  }
  std::string Read(const std::string& path) {
    std::string text;
    ReadWholeFile(path, &text);
    return text;
  }
};

}  // namespace tessaron

#endif  // TESSARON_APP_FILE_JOB_TESTING_H_
