// frontend-eval: how close the OndinaTTS front end (normalisation and transcription, with
// its data files) comes to espeak-ng's Brazilian Portuguese on a list of words, and how
// many words need a diphone the voice's list lacks.
//
//   frontend-eval [FILE] [--data DIR] [--dfn PATH] [--errors N] [--all]
//
// FILE holds UTF-8 words, one a line; without it the committed list is used together with
// its stored espeak-ng transcriptions. Other words are sent to espeak-ng
// (espeak-ng -v pt-br -q -x). The last line of the output reads
//   words N accuracy A% per P% missing-units M
// where M counts the words whose phonemes form a diphone missing from portug.dfn.
//
//   frontend-eval --prosody [FILE] [--data DIR] [--dfn PATH]
//
// speaks each sentence of FILE (by default the committed list of endings) as a question and
// as a statement and prints, for each, the pitch at the end of its last vowel divided by the
// median pitch of the sentence before its last word. It fails (status 1) when a question ends
// below 1.1 or a statement at or above 1.0: that sentence's end has lost its melody.
#include <cstdio>
#include <cstdlib>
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
#include "tools/espeak_reference.h"
#include "tools/g2p_compare.h"

namespace tessaron::frontend {
namespace {

struct Options {
  std::string words = TESSARON_SOURCE_DATA "/g2p_words.txt";
  std::string reference = TESSARON_SOURCE_DATA "/g2p_reference.tsv";
  std::string data = TESSARON_SOURCE_DATA "/ondinatts";
  std::string dfn = TESSARON_FRONTEND_DFN;
  std::string endings = TESSARON_SOURCE_DATA "/ondinatts/eval_endings.txt";
  int errors = 0;
  bool all = false;
  bool prosody = false;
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

int Run(int argc, char** argv) {
  Options opt;
  bool own_list = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--data") {
      opt.data = value();
    } else if (a == "--dfn") {
      opt.dfn = value();
    } else if (a == "--errors") {
      opt.errors = std::atoi(value().c_str());
    } else if (a == "--all") {
      opt.all = true;
    } else if (a == "--prosody") {
      opt.prosody = true;
    } else if (!a.empty() && a[0] != '-') {
      opt.words = a;
      opt.endings = a;
      own_list = true;
    } else {
      std::fprintf(stderr,
                   "usage: frontend-eval [FILE] [--data DIR] [--dfn PATH] [--errors N] [--all]\n"
                   "       frontend-eval --prosody [FILE] [--data DIR] [--dfn PATH]\n");
      return a == "--help" ? 0 : 2;
    }
  }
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
  std::string text;
  if (!ReadWholeFile(opt.words, &text)) {
    std::fprintf(stderr, "frontend-eval: cannot read %s\n", opt.words.c_str());
    return 1;
  }
  const std::vector<std::string> words = WordList(text);
  std::map<std::string, std::string> ref;
  if (!LoadReference(words, own_list ? "" : opt.reference, &ref)) {
    std::fprintf(stderr, "frontend-eval: espeak-ng could not be run\n");
    return 1;
  }

  int correct = 0, errors = 0, phones = 0, shown = 0, missing_words = 0;
  for (const auto& w : words) {
    std::string normalised = NormaliseText(Utf8ToCp1252(w), t.abbreviations);
    auto coded = AssignProsodyCodes(BuildWordList(normalised, t.keys), t.patterns, true);
    std::vector<std::string> phonemes;
    std::string previous = "_";
    bool missing = false;
    for (const std::string& line : Transcribe(coded, t)) {
      if (line.empty() || line[0] == ';') continue;
      std::string name = line[0] == '>' ? line.substr(1) : line;
      if (name.empty()) continue;
      if (name[0] == '_') name = "_";
      std::string pair = previous;
      pair.append("-").append(name);
      if (!HasDiphone(t, pair)) missing = true;
      previous = name;
      if (name != "_") phonemes.push_back(line);
    }
    missing_words += missing;
    std::string ours_text = CompareNotation(phonemes);
    Transcription ours = FromPhonemeText(ours_text);
    Transcription theirs = FromEspeak(ref[w]);
    WordScore s = CompareWord(ours, theirs);
    correct += s.correct;
    errors += s.errors;
    phones += s.reference_phones;
    if (opt.all || (!s.correct && shown < opt.errors)) {
      ++shown;
      std::printf("%s%-18s %-28s ours: %-30s espeak: %s\n", s.correct ? "  " : "! ", w.c_str(),
                  ours_text.c_str(), PhonesText(ours.phones).c_str(),
                  PhonesText(theirs.phones).c_str());
    }
  }
  double n = words.empty() ? 1 : static_cast<double>(words.size());
  std::printf("words %zu accuracy %.1f%% per %.2f%% missing-units %d\n", words.size(),
              100.0 * correct / n, phones ? 100.0 * errors / phones : 0.0, missing_words);
  return 0;
}

}  // namespace
}  // namespace tessaron::frontend

int main(int argc, char** argv) { return tessaron::frontend::Run(argc, argv); }
