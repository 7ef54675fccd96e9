// frontend-eval: how close the OndinaTTS front end (normalisation and transcription, with
// its data files) comes to espeak-ng's Brazilian Portuguese on a list of words, and which
// diphones the words need that the voice's list lacks.
//
//   frontend-eval [FILE | --sample N [--seed S] [FILE]] [--data DIR] [--dfn PATH]
//                 [--reference PATH] [--write-reference PATH] [--errors N] [--all]
//
// FILE holds UTF-8 words, one a line; without it the committed list is used together with
// its stored espeak-ng transcriptions. --sample N draws N ordinary words at random from FILE
// (by default /usr/share/dict/brazilian) and prints the seed first. Other words are sent to
// espeak-ng (espeak-ng -v pt-br -q -x). The last line of the output reads
//   words N accuracy A% per P% missing-units M
// where M counts the distinct diphones the words need that portug.dfn lacks.
//
//   frontend-eval --prosody [FILE] [--data DIR] [--dfn PATH]
//
// speaks each sentence of FILE (by default the committed list of endings) as a question and
// as a statement and prints, for each, the pitch at the end of its last vowel divided by the
// median pitch of the sentence before its last word. It fails (status 1) when a question ends
// below 1.1 or a statement at or above 1.0: that sentence's end has lost its melody.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/cp1252.h"
#include "base/files.h"
#include "frontend/letters.h"
#include "frontend/loaders.h"
#include "frontend/normalise.h"
#include "frontend/prosody.h"
#include "frontend/sentence_melody.h"
#include "frontend/text_to_phoneme_lines.h"
#include "frontend/transcribe.h"
#include "tools/g2p_compare.h"
#include "tools/word_eval.h"

namespace tessaron::frontend {
namespace {

struct Options {
  std::string data = TESSARON_SOURCE_DATA "/ondinatts";
  std::string dfn = TESSARON_FRONTEND_DFN;
  std::string endings = TESSARON_SOURCE_DATA "/ondinatts/eval_endings.txt";
  bool prosody = false;
  WordEvalOptions words;
};

constexpr double kQuestionRise = 1.1;   // a question's end over its body, at least
constexpr double kStatementFall = 1.0;  // a statement's end over its body, below

// The text followed by spaces up to `width` characters (UTF-8 counted by characters).
std::string Padded(const std::string& utf8, size_t width) {
  size_t chars = 0;
  for (char c : utf8) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return utf8 + std::string(chars < width ? width - chars : 0, ' ');
}

struct Measured {
  double ratio = 0;  // 0: the sentence has no melody to measure
  std::string cell;  // the ratio, and the word it was heard on when that is not the last one
};

Measured Measure(const Tables& t, const std::string& sentence, const std::string& text) {
  Measured m;
  EndingPitch pitch;
  if (!MeasureEndingPitch(TextToPhonemeLines(Utf8ToCp1252(text), t, 1.0, 1.0), &pitch)) {
    m.cell = "none";
    return m;
  }
  m.ratio = pitch.Ratio();
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", m.ratio);
  m.cell = buffer;
  std::string last = Cp1252ToUtf8(pitch.last_word);
  if (!sentence.ends_with(last) && !sentence.ends_with(last + ".") &&
      !sentence.ends_with(last + ")")) {
    m.cell += " (" + last + ")";
  }
  return m;
}

// The table of sentence endings: each sentence's ratio as a question and as a statement, "!"
// after a figure that fails and before its line. A figure is followed by the word it was
// heard on when the sentence as written ends otherwise (a number or an abbreviation said
// as words). The last line counts the failures.
int RunProsody(const Tables& t, const std::string& file) {
  std::string text;
  if (!ReadWholeFile(file, &text)) {
    std::fprintf(stderr, "frontend-eval: cannot read %s\n", file.c_str());
    return 1;
  }
  std::printf("  %s %s %s %s\n", Padded("ending", 34).c_str(), Padded("sentence", 30).c_str(),
              Padded("question", 20).c_str(), "statement");
  int sentences = 0, questions_failed = 0, statements_failed = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    size_t equals = line.find(" = ");
    if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
    std::string kind = line.substr(0, equals);
    std::string sentence = line.substr(equals + 3);
    // An abbreviation's full stop is also the statement's.
    bool has_stop = sentence.ends_with(".");
    Measured q = Measure(t, sentence, sentence + "?");
    Measured s = Measure(t, sentence, has_stop ? sentence : sentence + ".");
    bool q_ok = q.ratio >= kQuestionRise;
    bool s_ok = s.ratio > 0 && s.ratio < kStatementFall;
    questions_failed += !q_ok;
    statements_failed += !s_ok;
    ++sentences;
    std::printf("%s %s %s %s %s\n", q_ok && s_ok ? " " : "!", Padded(kind, 34).c_str(),
                Padded(sentence, 30).c_str(), Padded(q.cell + (q_ok ? "" : " !"), 20).c_str(),
                (s.cell + (s_ok ? "" : " !")).c_str());
  }
  std::printf("sentences %d questions-below-%.1f %d statements-at-or-above-%.1f %d\n", sentences,
              kQuestionRise, questions_failed, kStatementFall, statements_failed);
  return questions_failed + statements_failed == 0 ? 0 : 1;
}

// Our phoneme names in the notation the comparison reads: stressed vowels in capitals,
// "^" for closed e and o, "~" for nasals, x and j for the postalveolars.
std::string CompareNotation(const std::vector<std::string>& phonemes) {
  static const std::map<std::string, std::string> kMap = {
      {"e", "e^"},  {"eh", "e"},   {"o", "o^"},  {"oh", "o"},  {"an", "a~"},
      {"en", "e~"}, {"in", "i~"},  {"on", "o~"}, {"un", "u~"}, {"sh", "x"},
      {"zh", "j"},  {"ch", "tch"}, {"r2", "r"},  {"s2", "s"},
  };
  std::string out;
  bool stress_pending = false;
  for (std::string p : phonemes) {
    if (!p.empty() && p[0] == '>') {
      p.erase(0, 1);
      stress_pending = true;
    }
    auto it = kMap.find(p);
    std::string n = it == kMap.end() ? p : it->second;
    bool vowel = std::string("aeiou").find(n[0]) != std::string::npos;
    if (vowel && stress_pending) {
      n[0] = static_cast<char>(n[0] - 32);
      stress_pending = false;
    }
    out += n + " ";
  }
  return out;
}

// False after printing the usage: for --help, *status 0; for a wrong option, 2.
bool ParseOptions(int argc, char** argv, Options* opt, int* status) {
  opt->words.words = TESSARON_SOURCE_DATA "/g2p_words.txt";
  opt->words.reference = TESSARON_SOURCE_DATA "/g2p_reference.tsv";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--data") {
      opt->data = value();
    } else if (a == "--dfn") {
      opt->dfn = value();
    } else if (a == "--prosody") {
      opt->prosody = true;
    } else if (TakeWordEvalOption(a, value, &opt->words)) {
      if (a[0] != '-') opt->endings = a;
    } else {
      std::fprintf(a == "--help" ? stdout : stderr,
                   "usage: frontend-eval [--data DIR] [--dfn PATH]\n        %s"
                   "       frontend-eval --prosody [FILE] [--data DIR] [--dfn PATH]\n",
                   kWordEvalUsage);
      *status = a == "--help" ? 0 : 2;
      return false;
    }
  }
  return true;
}

// How the front end says one word: its phonemes, and the diphones between them (and the
// silences around the word) that the voice's list lacks.
SaidWord SayWord(const Tables& t, const std::string& word) {
  SaidWord said;
  std::string normalised = NormaliseText(Utf8ToCp1252(word), t.abbreviations);
  auto coded = AssignProsodyCodes(BuildWordList(normalised, t.keys), t.patterns, true);
  std::vector<std::string> phonemes;
  std::string previous = "_";
  for (const std::string& line : Transcribe(coded, t)) {
    if (line.empty() || line[0] == ';') continue;
    std::string name = line[0] == '>' ? line.substr(1) : line;
    if (name.empty()) continue;
    if (name[0] == '_') name = "_";
    std::string pair = previous;
    pair.append("-").append(name);
    if (!HasDiphone(t, pair)) said.missing_units.push_back(pair);
    previous = name;
    if (name != "_") phonemes.push_back(line);
  }
  said.shown = CompareNotation(phonemes);
  said.ours = FromPhonemeText(said.shown);
  return said;
}

int Run(int argc, char** argv) {
  Options opt;
  int status = 0;
  if (!ParseOptions(argc, argv, &opt, &status)) return status;
  Tables t;
  StderrMessageBox messages;
  if (!LoadRules(opt.data + "/portug.nrl", &t) ||
      !LoadExceptions(opt.data + "/portug.exc", &t, &messages) ||
      !LoadAbbreviations(opt.data + "/portug.abr", &t, &messages) ||
      !LoadProsody(opt.data + "/portug.pro", &t, &messages) || !LoadDiphones(opt.dfn, &t)) {
    std::fprintf(stderr, "frontend-eval: cannot load the data in %s\n", opt.data.c_str());
    return 1;
  }
  if (opt.prosody) return RunProsody(t, opt.endings);
  return RunWordEval("frontend-eval", opt.words,
                     [&](const std::string& word) { return SayWord(t, word); });
}

}  // namespace
}  // namespace tessaron::frontend

int main(int argc, char** argv) { return tessaron::frontend::Run(argc, argv); }
