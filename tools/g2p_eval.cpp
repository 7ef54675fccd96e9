// g2p-eval: how close our letter-to-phoneme rules come to espeak-ng's Brazilian
// Portuguese on a list of words, and which diphone units the rules need that the
// database lacks.
//
//   g2p-eval [FILE | --sample N [--seed S] [FILE]] [--rules PATH] [--exceptions PATH]
//            [--db PATH.IND] [--reference PATH] [--write-reference PATH] [--errors N] [--all]
//
// --errors N lists the first N words we get wrong, --all every word ("!" marks the wrong).
//
// FILE holds UTF-8 words, one a line; without it the committed list is used together
// with its stored espeak-ng transcriptions. --sample N draws N ordinary words at random
// from FILE (by default /usr/share/dict/brazilian) and prints the seed first, so that a
// measure never runs on the list the rules were tuned on. Words without a stored
// transcription are sent to espeak-ng. The last line of the output reads
//   words N accuracy A% per P% missing-units M
#include <cstdio>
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
#include "tools/g2p_compare.h"
#include "tools/word_eval.h"

namespace tessaron {
namespace {

struct Options {
  std::string rules = TESSARON_SOURCE_DATA "/regras.rgr";
  std::string exceptions = TESSARON_SOURCE_DATA "/portug.exc";
  std::string db;
  WordEvalOptions words;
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

// False after printing the usage: for --help, *status 0; for a wrong option, 2.
bool ParseOptions(int argc, char** argv, Options* opt, int* status) {
  opt->words.words = TESSARON_SOURCE_DATA "/g2p_words.txt";
  opt->words.reference = TESSARON_SOURCE_DATA "/g2p_reference.tsv";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--rules") {
      opt->rules = value();
    } else if (a == "--exceptions") {
      opt->exceptions = value();
    } else if (a == "--db") {
      opt->db = value();
    } else if (!TakeWordEvalOption(a, value, &opt->words)) {
      std::fprintf(a == "--help" ? stdout : stderr,
                   "usage: g2p-eval [--rules PATH] [--exceptions PATH] [--db PATH.IND]\n"
                   "        %s",
                   kWordEvalUsage);
      *status = a == "--help" ? 0 : 2;
      return false;
    }
  }
  return true;
}

int Run(int argc, char** argv) {
  Options opt;
  int status = 0;
  if (!ParseOptions(argc, argv, &opt, &status)) return status;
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
  DiphoneIndex index;
  const std::string db = FindDatabase(opt);
  if (ReadWholeFile(db, &text)) {
    index.Load(text);
  } else {
    std::fprintf(stderr, "g2p-eval: no diphone index at %s; every unit counts as missing\n",
                 db.c_str());
  }
  return RunWordEval("g2p-eval", opt.words, [&](const std::string& word) {
    SaidWord said;
    const std::string phon = TextToPhonemes(Utf8ToCp1252(word), rules, exceptions);
    for (const auto& u : UnitsForPhonemes(phon)) {
      if (!index.Find(u)) said.missing_units.push_back(u);
    }
    said.shown = Cp1252ToUtf8(phon);
    said.ours = FromPhonemeText(phon);
    return said;
  });
}

}  // namespace
}  // namespace tessaron

int main(int argc, char** argv) { return tessaron::Run(argc, argv); }
