// make_voice_data: generates the native synthesizer's installation data with espeak-ng's
// Brazilian Portuguese voice.
//
//   make_voice_data --rules regras.rgr --exceptions portug.exc --out DATA_ROOT
//                   [--words LIST] [--word-limit N] [--base NAME]
//
// Writes DATA_ROOT/som/difones/NAME.IND and NAME.DIF (the diphone database), copies of the
// rules and exceptions beside them, and the recordings of DATA_ROOT/som/letras/. Every
// unit recorded is checked against the phonemes espeak-ng reports having spoken; any
// mismatch fails the run. The same inputs always give the same bytes.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/cp1252.h"
#include "base/files.h"
#include "synth/exceptions.h"
#include "synth/rules.h"
#include "synth/text_to_phonemes.h"
#include "tools/voice_data.h"

namespace tessaron {
namespace {

// Command-line settings. A word_limit of 0 takes every word of the list, and base must be 1 to 8
// characters long, which ParseOptions checks.
struct Options {
  std::string rules;
  std::string exceptions;
  std::string words;
  size_t word_limit = 0;  // all
  std::string out;
  std::string base = "BRASIL";
};

bool ParseOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Every option takes a value, so an option left last with nothing after it fails the whole
    // parse.
    if (i + 1 >= argc) return false;
    std::string value = argv[++i];
    if (arg == "--rules") {
      o->rules = value;
    } else if (arg == "--exceptions") {
      o->exceptions = value;
    } else if (arg == "--words") {
      o->words = value;
    } else if (arg == "--word-limit") {
      // Text that is not a number gives 0, which takes every word rather than being rejected.
      o->word_limit = std::strtoul(value.c_str(), nullptr, 10);
    } else if (arg == "--out") {
      o->out = value;
    } else if (arg == "--base") {
      o->base = value;
    } else {
      return false;
    }
  }
  // The word list is optional, but the rules, exceptions, output root and a base name of at most 8
  // characters are required.
  return !o->rules.empty() && !o->exceptions.empty() && !o->out.empty() && !o->base.empty() &&
         o->base.size() <= 8;
}

// Every k-th word of the list, so that at most `limit` are taken from all over it.
std::vector<std::string> SampleWords(const std::string& text, size_t limit) {
  std::vector<std::string> all;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // Strips the carriage return of CRLF lists. Blank lines are skipped, and each kept line is
    // converted from UTF-8 to cp1252 before transcription.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) all.push_back(Utf8ToCp1252(line));
    start = end + 1;
  }
  if (limit == 0 || all.size() <= limit) return all;
  std::vector<std::string> sample;
  // The step is rounded up, so the sample never exceeds the limit but may fall short of it. For
  // example, 10 words with limit 3 give step 4 and take indices 0, 4 and 8, while 10 with limit 6
  // give step 2 and only 5 words.
  const size_t step = (all.size() + limit - 1) / limit;
  for (size_t i = 0; i < all.size(); i += step) sample.push_back(all[i]);
  return sample;
}

int Run(const Options& o) {
  auto started = std::chrono::steady_clock::now();
  std::string rules_text, exceptions_text, words_text;
  if (!ReadWholeFile(o.rules, &rules_text)) {
    std::fprintf(stderr, "make_voice_data: cannot read the rules file %s\n", o.rules.c_str());
    return 1;
  }
  if (!ReadWholeFile(o.exceptions, &exceptions_text)) {
    std::fprintf(stderr, "make_voice_data: cannot read the exceptions file %s\n",
                 o.exceptions.c_str());
    return 1;
  }
  // Without --words, words_text stays empty, so no words are sampled and WriteDiphones receives an
  // empty list.
  if (!o.words.empty() && !ReadWholeFile(o.words, &words_text)) {
    std::fprintf(stderr, "make_voice_data: cannot read the word list %s\n", o.words.c_str());
    return 1;
  }
  RuleSet rules;
  rules.AddText(rules_text);
  ExceptionTable exceptions;
  exceptions.Load(exceptions_text);

  std::vector<std::string> phoneme_texts;
  std::vector<std::string> words = SampleWords(words_text, o.word_limit);
  for (const std::string& word : words) {
    // One phoneme text per sampled word, in list order, so words[i] and phoneme_texts[i]
    // correspond.
    phoneme_texts.push_back(TextToPhonemes(word, rules, exceptions));
  }

  VoiceDataWriter writer(o.out);
  std::string error;
  // The writer must open the output root before anything is written.
  if (!writer.Open(&error)) {
    std::fprintf(stderr, "make_voice_data: %s\n", error.c_str());
    return 1;
  }
  UnitReport report;
  // The steps run in this order and stop at the first that fails, leaving its message in error.
  // Later files are not written after a failure.
  if (!writer.WriteDiphones(o.base, phoneme_texts, &report, &error) ||
      !writer.CopyFile(o.rules, "som/difones/regras.rgr", &error) ||
      !writer.CopyFile(o.exceptions, "som/difones/portug.exc", &error) ||
      !writer.WriteLetters(&error)) {
    std::fprintf(stderr, "make_voice_data: %s\n", error.c_str());
    return 1;
  }
  // Wall-clock time from start to finish, including reading and transcribing the inputs.
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "make_voice_data: %zu words, %d units asked for, %zu units recorded, "
      "%zu names missing (%d uses), %zu recordings, %.1f s\n",
      words.size(), report.requested, report.held, report.missing.size(), report.missing_uses,
      writer.recordings_written(), seconds);
  std::string most;
  // Prints at most the first twelve entries of report.missing, each as name(count).
  for (size_t i = 0; i < report.missing.size() && i < 12; ++i) {
    most += " " + report.missing[i].first + "(" + std::to_string(report.missing[i].second) + ")";
  }
  if (!most.empty()) std::printf("make_voice_data: most used missing units:%s\n", most.c_str());
  return 0;
}

}  // namespace
}  // namespace tessaron

int main(int argc, char** argv) {
  tessaron::Options options;
  if (!tessaron::ParseOptions(argc, argv, &options)) {
    std::fprintf(stderr,
                 "usage: make_voice_data --rules FILE --exceptions FILE --out DIR "
                 "[--words FILE] [--word-limit N] [--base NAME (8 characters at most)]\n");
    // Usage errors exit with 2. Failures inside Run exit with 1.
    return 2;
  }
  return tessaron::Run(options);
}
