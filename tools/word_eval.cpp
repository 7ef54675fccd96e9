/*
 * Holds what the pronunciation tools share. TakeWordEvalOption fills WordEvalOptions from each
 * argument it recognises, and RunWordEval then reads the whole list or a seeded sample of ordinary
 * dictionary words, loads espeak-ng's transcriptions for them, and can save those. It then asks
 * the tool's callback how its voice said each word and scores the result against the reference.
 * The Tally accumulates word accuracy, phone errors and distinct missing units until Report prints
 * them. Sampling uses its own uniform reduction and a partial Fisher-Yates shuffle over
 * std::mt19937_64, so one seed selects the same words everywhere.
 */
#include "tools/word_eval.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <utility>

#include "base/cp1252.h"
#include "base/files.h"
#include "tools/espeak_reference.h"

namespace tessaron {
namespace {

bool IsCp1252Letter(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  // Every byte from 0xC0 up is a letter except the two signs. Below that, only the listed bytes of
  // 0x80 to 0x9F count.
  if (c >= 0xC0) return c != 0xD7 && c != 0xF7;  // all letters but the two signs
  return c == 0x83 || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E ||
         c == 0x9F;
}

bool IsCommonWord(std::string_view cp1252) {
  if (cp1252.empty()) return false;
  for (char c : cp1252) {
    if (!IsCp1252Letter(static_cast<unsigned char>(c))) return false;
  }
  // A small first letter: a capital starts a name or an abbreviation.
  const auto first = static_cast<unsigned char>(cp1252[0]);
  // A word is kept only when upper-casing its first byte changes it, which rules out capitals and
  // any first byte that has no case.
  return UpperCp1252(first) != first;
}

// A number in [0, bound) with every value equally likely, from the generator's raw output
// (the standard distributions may differ between libraries; the engine may not).
uint64_t Below(std::mt19937_64& rng, uint64_t bound) {
  // limit is the largest multiple of bound not above UINT64_MAX, and draws at or above it are
  // redrawn so every remainder is equally likely. For example, with bound 3, UINT64_MAX is itself
  // a multiple of 3, so only that one value is redrawn. Callers must pass bound of at least 1.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  uint64_t x;
  do {
    x = rng();
  } while (x >= limit);
  return x % bound;
}

bool ReadWords(const char* tool, WordEvalOptions* opt, std::vector<std::string>* words) {
  std::string text;
  if (!ReadWholeFile(opt->words, &text)) {
    std::fprintf(stderr, "%s: cannot read %s\n", tool, opt->words.c_str());
    return false;
  }
  // With no sample, the whole list is used in file order and no seed line is printed.
  if (opt->sample <= 0) {
    *words = WordList(text);
    return true;
  }
  // A fresh seed is built from two 32-bit draws and stored in opt, so the printed seed is the one
  // actually used.
  if (!opt->seed_given) {
    std::random_device device;
    opt->seed = (uint64_t{device()} << 32) | device();
  }
  // Printed before sampling so that passing this value to --seed repeats the same draw.
  std::printf("seed %llu sample %d of %s\n", static_cast<unsigned long long>(opt->seed),
              opt->sample, opt->words.c_str());
  *words = SampleWords(CommonWords(text), static_cast<size_t>(opt->sample), opt->seed);
  return true;
}

// Running totals: words scored, words fully correct, phone errors, and reference phones, which are
// the denominator of the error rate.
struct Tally {
  int words = 0, correct = 0, errors = 0, phones = 0;
  std::set<std::string> missing;
};

void Report(const WordEvalOptions& opt, const Tally& t) {
  // Missing units are listed only with --errors above 0. Being a set, they come out distinct and
  // sorted.
  if (opt.errors > 0 && !t.missing.empty()) {
    std::printf("missing:");
    for (const auto& m : t.missing) std::printf(" %s", m.c_str());
    std::printf("\n");
  }
  // With no words, the divisor becomes 1 and accuracy prints 0. The phone error rate likewise
  // prints 0 when there are no reference phones.
  const double n = t.words ? t.words : 1;
  std::printf("words %d accuracy %.1f%% per %.2f%% missing-units %zu\n", t.words,
              100.0 * t.correct / n, t.phones ? 100.0 * t.errors / t.phones : 0.0,
              t.missing.size());
}

}  // namespace

const char kWordEvalUsage[] =
    "[FILE | --sample N [--seed S] [FILE]] [--reference PATH] [--write-reference PATH]\n"
    "        [--errors N] [--all]\n"
    "  --sample N draws N ordinary words at random from FILE (by default\n"
    "  /usr/share/dict/brazilian), a new draw each run unless --seed S repeats one.\n";

bool TakeWordEvalOption(const std::string& arg, const std::function<std::string()>& value,
                        WordEvalOptions* opt) {
  if (arg == "--sample") {
    opt->sample = std::atoi(value().c_str());
    // --sample switches to the system dictionary unless a FILE came earlier. A FILE given after it
    // still replaces the dictionary.
    if (!opt->own_list) opt->words = "/usr/share/dict/brazilian";
    opt->own_list = true;
  } else if (arg == "--seed") {
    // Text that is not a number parses as seed 0 but still counts as a given seed.
    opt->seed = std::strtoull(value().c_str(), nullptr, 10);
    opt->seed_given = true;
  } else if (arg == "--reference") {
    opt->reference = value();
    opt->reference_given = true;
  } else if (arg == "--write-reference") {
    opt->write_reference = value();
  } else if (arg == "--errors") {
    opt->errors = std::atoi(value().c_str());
  } else if (arg == "--all") {
    opt->all = true;
  } else if (!arg.empty() && arg[0] != '-') {
    opt->words = arg;
    opt->own_list = true;
  } else {
    // False lets the calling tool try its own options on this argument.
    return false;
  }
  return true;
}

std::vector<std::string> CommonWords(std::string_view utf8_list) {
  std::vector<std::string> words;
  for (auto& w : WordList(utf8_list)) {
    if (IsCommonWord(Utf8ToCp1252(w))) words.push_back(std::move(w));
  }
  return words;
}

std::vector<std::string> SampleWords(const std::vector<std::string>& words, size_t count,
                                     uint64_t seed) {
  std::vector<std::string> pool = words;
  std::mt19937_64 rng(seed);
  // The count is clamped to the pool size, so asking for more than there are returns all of them,
  // shuffled.
  if (count > pool.size()) count = pool.size();
  for (size_t i = 0; i < count; ++i) {
    // Slot i swaps with a uniformly chosen slot from i to the end. For example, with 5 words and
    // count 2, slot 0 draws from all 5 and slot 1 from the remaining 4.
    std::swap(pool[i], pool[i + Below(rng, pool.size() - i)]);
  }
  pool.resize(count);
  return pool;
}

int RunWordEval(const char* tool, WordEvalOptions opt,
                const std::function<SaidWord(const std::string& utf8_word)>& say) {
  std::vector<std::string> words;
  if (!ReadWords(tool, &opt, &words)) return 1;
  std::map<std::string, std::string> ref;
  // The saved reference is read for the committed list, or whenever --reference is given.
  // Otherwise the reference comes from espeak-ng alone.
  const bool saved = !opt.own_list || opt.reference_given;
  if (!LoadReference(words, saved ? opt.reference : "", &ref)) {
    std::fprintf(stderr, "%s: espeak-ng could not be run\n", tool);
    return 1;
  }
  // A failed save only prints a warning. The evaluation still runs and can still return 0.
  if (!opt.write_reference.empty()) {
    std::string out;
    // operator[] inserts an empty transcription for any word missing from ref.
    for (const auto& w : words) out += w + "\t" + ref[w] + "\n";
    if (!ReplaceFileAtomically(opt.write_reference, out)) {
      std::fprintf(stderr, "%s: cannot write %s\n", tool, opt.write_reference.c_str());
    }
  }
  Tally tally;
  int shown = 0;
  for (const auto& w : words) {
    SaidWord said = say(w);
    tally.missing.insert(said.missing_units.begin(), said.missing_units.end());
    Transcription theirs = FromEspeak(ref[w]);
    WordScore s = CompareWord(said.ours, theirs);
    ++tally.words;
    tally.correct += s.correct;
    tally.errors += s.errors;
    tally.phones += s.reference_phones;
    // Under --all, every word is printed regardless of the --errors limit. Otherwise only the
    // first N wrong words are shown.
    if (opt.all || (!s.correct && shown < opt.errors)) {
      ++shown;
      std::printf("%s%-18s %-28s ours: %-30s espeak: %s\n", s.correct ? "  " : "! ", w.c_str(),
                  said.shown.c_str(), PhonesText(said.ours.phones).c_str(),
                  PhonesText(theirs.phones).c_str());
    }
  }
  Report(opt, tally);
  // Returns 0 whatever the accuracy. Only unreadable input or espeak-ng failing to run returns 1.
  return 0;
}

}  // namespace tessaron
