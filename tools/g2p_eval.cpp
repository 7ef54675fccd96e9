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
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "tools/g2p_compare.h"

extern char** environ;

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

// Runs a program (never through a shell) and returns what it wrote on stdout.
bool RunCapture(const std::vector<std::string>& args, std::string* out) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return false;
  }
  out->clear();
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out->append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  ForEachLine(text, [&](std::string_view l) { lines.emplace_back(l); });
  return lines;
}

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  size_t b = s.find_first_not_of(" \t");
  return b == std::string::npos ? "" : s.substr(b);
}

// espeak-ng's transcription of each word (UTF-8), in one run: one clause a line.
bool Espeak(const std::vector<std::string>& words, std::map<std::string, std::string>* ref) {
  if (words.empty()) return true;
  char path[] = "/tmp/g2p-eval-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return false;
  std::string text;
  for (const auto& w : words) text += w + ".\n";
  bool wrote = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  std::string out;
  bool ok = wrote && RunCapture({"espeak-ng", "-v", "pt-br", "-q", "-x", "-f", path}, &out);
  unlink(path);
  if (!ok) return false;
  std::vector<std::string> got;
  for (auto& l : Lines(out)) {
    if (!Trim(l).empty()) got.push_back(Trim(l));
  }
  if (got.size() == words.size()) {
    for (size_t i = 0; i < words.size(); ++i) (*ref)[words[i]] = got[i];
    return true;
  }
  // Lines did not pair up: ask word by word.
  for (const auto& w : words) {
    if (!RunCapture({"espeak-ng", "-v", "pt-br", "-q", "-x", w}, &out)) return false;
    (*ref)[w] = Trim(Lines(out).empty() ? "" : Lines(out)[0]);
  }
  return true;
}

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
  std::vector<std::string> words;
  for (auto& l : Lines(text)) {
    l = Trim(l);
    if (!l.empty() && l[0] != '#') words.push_back(l);
  }
  std::map<std::string, std::string> ref;
  if (!own_list && ReadWholeFile(opt.reference, &text)) {
    for (const auto& l : Lines(text)) {
      size_t tab = l.find('\t');
      if (tab != std::string::npos) ref[l.substr(0, tab)] = l.substr(tab + 1);
    }
  }
  std::vector<std::string> ask;
  for (const auto& w : words) {
    if (!ref.count(w)) ask.push_back(w);
  }
  if (!Espeak(ask, &ref)) {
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
