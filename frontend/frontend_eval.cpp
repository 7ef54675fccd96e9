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
  int errors = 0;
  bool all = false;
};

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
    } else if (!a.empty() && a[0] != '-') {
      opt.words = a;
      own_list = true;
    } else {
      std::fprintf(stderr,
                   "usage: frontend-eval [FILE] [--data DIR] [--dfn PATH] [--errors N] [--all]\n");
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
