// g2p-eval: how close our letter-to-phoneme rules come to espeak-ng's Brazilian
// Portuguese on a list of words, and which diphone units the rules need that the
// database lacks.
//
//   g2p-eval [FILE] [--rules PATH] [--exceptions PATH] [--db PATH.IND] [--errors N]
//            [--all] [--write-reference PATH]
//
// --errors N lists the first N words we get wrong, --all every word ("!" marks the wrong).
//
// FILE holds UTF-8 words, one a line; without it the committed list is used together
// with its stored espeak-ng transcriptions. Words without a stored transcription are
// sent to espeak-ng. The last line of the output reads
//   words N accuracy A% per P% missing-units M
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/cp1252.h"
#include "base/files.h"
#include "base/paths.h"
#include "base/profile.h"
#include "synth/diphone_index.h"
#include "synth/exceptions.h"
#include "synth/rules.h"
#include "synth/synthesizer.h"
#include "synth/text_to_phonemes.h"
#include "synth/units.h"
#include "tools/espeak_reference.h"
#include "tools/g2p_compare.h"

namespace tessaron {
namespace {

struct Options {
  std::string words = TESSARON_SOURCE_DATA "/g2p_words.txt";
  std::string reference = TESSARON_SOURCE_DATA "/g2p_reference.tsv";
  std::string rules = TESSARON_SOURCE_DATA "/regras.rgr";
  std::string exceptions = TESSARON_SOURCE_DATA "/portug.exc";
  std::string db;
  std::string write_reference;
  int errors = 0;
  bool all = false;  // list every word, right or wrong
};

std::string FindDatabase(const Options& opt) {
  if (!opt.db.empty()) return opt.db;
  // The installed configuration, else the template the build wrote beside its data.
  std::string ini = FamilyConfigFile();
  if (!FileExists(ini)) ini = DataRoot() + "/KORVAL.INI";
  std::string speed = ReadProfileString(ini, "TRADUTOR", "VELOCIDADE", 80);
  if (speed.size() != 1 || speed[0] < '1' || speed[0] > '5') speed.assign(1, '3');
  std::string key = "DIFONES";
  key += speed;
  std::string base = ReadProfileString(ini, "SINTETIZADOR", key, 80).substr(0, 8);
  return ConfiguredDiphoneDirectory() + "/" + base + ".IND";
}

int Run(int argc, char** argv) {
  Options opt;
  bool own_list = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--rules")
      opt.rules = value();
    else if (a == "--exceptions")
      opt.exceptions = value();
    else if (a == "--db")
      opt.db = value();
    else if (a == "--errors")
      opt.errors = std::atoi(value().c_str());
    else if (a == "--write-reference")
      opt.write_reference = value();
    else if (a == "--all")
      opt.all = true;
    else if (!a.empty() && a[0] != '-') {
      opt.words = a;
      own_list = true;
    } else {
      std::fprintf(stderr,
                   "usage: g2p-eval [FILE] [--rules PATH] [--exceptions PATH] "
                   "[--db PATH.IND] [--errors N] [--all] [--write-reference PATH]\n");
      return 2;
    }
  }
  std::string text;
  RuleSet rules;
  ExceptionTable exceptions;
  if (!ReadWholeFile(opt.rules, &text)) {
    std::fprintf(stderr, "g2p-eval: cannot read %s\n", opt.rules.c_str());
    return 1;
  }
  rules.AddText(text);
  if (!ReadWholeFile(opt.exceptions, &text)) {
    std::fprintf(stderr, "g2p-eval: cannot read %s\n", opt.exceptions.c_str());
    return 1;
  }
  exceptions.Load(text);
  if (!ReadWholeFile(opt.words, &text)) {
    std::fprintf(stderr, "g2p-eval: cannot read %s\n", opt.words.c_str());
    return 1;
  }
  const std::vector<std::string> words = WordList(text);
  std::map<std::string, std::string> ref;
  if (!LoadReference(words, own_list ? "" : opt.reference, &ref)) {
    std::fprintf(stderr, "g2p-eval: espeak-ng could not be run\n");
    return 1;
  }
  if (!opt.write_reference.empty()) {
    std::string out;
    for (const auto& w : words) out += w + "\t" + ref[w] + "\n";
    if (!ReplaceFileAtomically(opt.write_reference, out)) {
      std::fprintf(stderr, "g2p-eval: cannot write %s\n", opt.write_reference.c_str());
    }
  }

  DiphoneIndex index;
  std::string db = FindDatabase(opt);
  bool have_db = ReadWholeFile(db, &text);
  if (have_db) {
    index.Load(text);
  } else {
    std::fprintf(stderr, "g2p-eval: no diphone index at %s; every unit counts as missing\n",
                 db.c_str());
  }

  int correct = 0, errors = 0, phones = 0, shown = 0;
  std::set<std::string> missing;
  for (const auto& w : words) {
    std::string phon = TextToPhonemes(Utf8ToCp1252(w), rules, exceptions);
    for (const auto& u : UnitsForPhonemes(phon)) {
      if (!index.Find(u)) missing.insert(u);
    }
    Transcription ours = FromPhonemeText(phon);
    Transcription theirs = FromEspeak(ref[w]);
    WordScore s = CompareWord(ours, theirs);
    correct += s.correct;
    errors += s.errors;
    phones += s.reference_phones;
    if (opt.all || (!s.correct && shown < opt.errors)) {
      ++shown;
      std::printf("%s%-18s %-28s ours: %-30s espeak: %s\n", s.correct ? "  " : "! ", w.c_str(),
                  Cp1252ToUtf8(phon).c_str(), PhonesText(ours.phones).c_str(),
                  PhonesText(theirs.phones).c_str());
    }
  }
  if (opt.errors > 0 && !missing.empty()) {
    std::printf("missing:");
    for (const auto& m : missing) std::printf(" %s", m.c_str());
    std::printf("\n");
  }
  double n = words.empty() ? 1 : static_cast<double>(words.size());
  std::printf("words %zu accuracy %.1f%% per %.2f%% missing-units %zu\n", words.size(),
              100.0 * correct / n, phones ? 100.0 * errors / phones : 0.0, missing.size());
  return 0;
}

}  // namespace
}  // namespace tessaron

int main(int argc, char** argv) { return tessaron::Run(argc, argv); }
