/*
 * Turns phoneme text into an ordered list of speech steps in one pass. TakeWord reads the next
 * word up to its delimiter, SpeakWord splits the word recursively into groups, and SpeakGroup
 * makes units or a recording of each group. Add stamps every step with mode_, the state they
 * share: 1 after "[", 2 from a stressed vowel to the end of its group, and 0 after that until the
 * next "[".
 */
#include "synth/units.h"

#include "synth/phoneme_classes.h"

namespace tessaron {
namespace {

using phonemes::IsConsonant;
using phonemes::IsSemivowel;
using phonemes::IsStressedVowel;
using phonemes::IsVowel;

class Planner {
 public:
  explicit Planner(std::string_view text) : text_(text) {}

  // Each TakeWord call moves pos_ on by at least one character, so the loop ends. A gap follows
  // only a word ended by "]" or by a break at "/", and only while text is left.
  std::vector<SpeechStep> Run() {
    while (pos_ < text_.size()) {
      std::string w;
      int pause = TakeWord(&w);
      if (pause > 0) {
        Add(SpeechStep::Kind::kPause, "", pause);
      } else {
        SpeakWord(w, 1.0);
      }
      if (pos_ < text_.size() && pos_ > 0 && text_[pos_ - 1] != ' ') {
        Add(SpeechStep::Kind::kWordGap, "", 0);
      }
    }
    return std::move(steps_);
  }

 private:
  // Returns the pause of a punctuation word instead of a word, else 0.
  int TakeWord(std::string* w) {
    if (text_[pos_] == '[') {
      mode_ = 1;
      ++pos_;
    }
    auto add = [&](char c) {
      // Characters past kPhonemeWordMax are still read but dropped, so an overlong word is cut,
      // not split.
      if (w->size() < kPhonemeWordMax) *w += c;
    };
    while (pos_ < text_.size() && text_[pos_] != ' ' && text_[pos_] != ']') {
      char c = text_[pos_];
      if (c == '/') {
        // Since w starts empty, a word's first "/" never breaks; "[a/b/c/d/e/f/g/h/i/j]" breaks
        // before the j.
        if (w->size() > 8) break;
        ++pos_;
        continue;
      }
      add(c);
      ++pos_;
      if (c == '_' && pos_ < text_.size()) add(text_[pos_++]);
    }
    if (pos_ < text_.size()) ++pos_;
    // "[ /_,]" yields an empty word before the blank, then "_," here, which is a comma pause.
    if (w->size() == 2 && (*w)[0] == '_') {
      switch ((*w)[1]) {
        case ',':
          return kCommaPause;
        case '.':
          return kFullStopPause;
        case ';':
          return kSemicolonPause;
        case ':':
          return kColonPause;
        default:
          break;
      }
    }
    return 0;
  }

  void SpeakWord(const std::string& w, double f) {
    const size_t n = w.size();
    if (n == 0) return;
    if (n == 1) return SpeakGroup(w, f);
    // A leading consonant pair splits off its first letter, turning "pra" into "p" and "ra",
    // unless the word starts with one of the listed clusters.
    if (n >= 3) {
      std::string_view two(w.data(), 2);
      if (IsConsonant(w[0]) && IsConsonant(w[1]) && two != "dj" && two != "nh" && two != "rr" &&
          two != "ks" && w.compare(0, 3, "tch") != 0) {
        SpeakGroup(w.substr(0, 1), 1.0);
        return SpeakWord(w.substr(1), f);
      }
      if (w.compare(n - 2, 2, "rr") == 0) {
        SpeakWord(w.substr(0, n - 2), f);
        return SpeakGroup("rr", f);
      }
      if (IsConsonant(w[n - 1])) {
        SpeakWord(w.substr(0, n - 1), f);
        return SpeakWord(w.substr(n - 1), f);
      }
    }
    // "pay" gives "pa" at 0.6 and then "ay", so the vowel is heard in both.
    if (IsSemivowel(w[n - 1])) {
      char before = w[n - 2];
      if (IsVowel(before) && n > 2) {
        SpeakWord(w.substr(0, n - 1), 0.6);
        return SpeakGroup(w.substr(n - 2), f);
      }
      // "pe^y" gives "pe^" at 0.6 and then "ey^"; after "~" the head takes "^" instead, so "ka~y"
      // gives "ka^" and "ay~".
      if (before == '~' || before == '^') {
        if (n > 3) {
          SpeakWord(before == '~' ? w.substr(0, n - 2) + "^" : w.substr(0, n - 1), 0.6);
          return SpeakGroup(std::string{w[n - 3], w[n - 1], w[n - 2]}, f);
        }
        std::string g(1, w[0]);
        if (n >= 3) g += w[2];
        g += w[1];
        return SpeakGroup(g, f);
      }
    }
    // "_s" stays whole, so it plays as a recording instead of losing its letter to a unit.
    if (w != "_s" && w[n - 1] == 's') {
      SpeakWord(w.substr(0, n - 1), 0.7);
      return SpeakGroup("s", f);
    }
    SpeakGroup(w, f);
  }

  void SpeakGroup(const std::string& g, double f) {
    if (g.empty()) return;
    if (g[0] == '_') {
      if (g.size() >= 2) {
        Add(SpeechStep::Kind::kRecording, "_" + std::to_string(static_cast<unsigned char>(g[1])), 0,
            f);
      }
      return;
    }
    bool stressed = false;
    std::string unit = "$";
    for (char c : g) {
      // mode_ changes before the unit holding the vowel is added, so that unit and the rest of the
      // group carry 2.
      if (IsStressedVowel(c)) {
        mode_ = 2;
        stressed = true;
      }
      if (c == '^' || c == '~') {
        Add(SpeechStep::Kind::kUnit, unit + (c == '^' ? "CIRC" : "TIL"), 0, f);
        unit = "$";
      } else {
        unit += c;
      }
    }
    if (unit.size() > 1) Add(SpeechStep::Kind::kUnit, unit, 0, f);
    if (stressed) mode_ = 0;
  }

  void Add(SpeechStep::Kind kind, std::string name, int samples, double f = 1.0) {
    SpeechStep step;
    step.kind = kind;
    step.name = std::move(name);
    step.mode = mode_;
    step.factor = f;
    step.samples = samples;
    steps_.push_back(std::move(step));
  }

  std::string_view text_;
  size_t pos_ = 0;
  int mode_ = 1;
  std::vector<SpeechStep> steps_;
};

}  // namespace

std::vector<SpeechStep> PlanPhonemes(std::string_view phonemes) { return Planner(phonemes).Run(); }

std::string UnitLookupName(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return out;
}

std::vector<std::string> UnitsForPhonemes(std::string_view phonemes) {
  std::vector<std::string> units;
  for (const SpeechStep& step : PlanPhonemes(phonemes)) {
    if (step.kind == SpeechStep::Kind::kUnit) units.push_back(UnitLookupName(step.name));
  }
  return units;
}

}  // namespace tessaron
