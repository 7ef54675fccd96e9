/*
 * Turns text into phoneme words. The text is prepared and cut into words, and each word goes
 * through the exception table and is stress-marked. It is then either spelled character by
 * character or translated by the rules. The exception step runs before MarkStress, so MarkStress
 * gets the vowel count and accent of the word as it was read, not those of its replacement.
 */
#include "synth/text_to_phonemes.h"

#include "synth/letter_classes.h"
#include "synth/rule_match.h"
#include "synth/stressed_vowel.h"
#include "synth/synthesizer.h"
#include "synth/text_prep.h"

namespace tessaron {
namespace {

using letters::IsConsonant;
using letters::IsSpellableSign;
using letters::IsUpperVowel;
using letters::IsVowel;
using letters::Upper;

// An empty word also passes this test, and the caller then emits nothing for it.
bool SpelledLetterByLetter(std::string_view w) {
  if (!w.empty() && w[0] == kUnspellable) return true;
  for (char c : w) {
    if (!IsConsonant(c) && !IsSpellableSign(c)) return false;
  }
  return true;
}

// The stressed letter's unit gets its first vowel in upper case.
void StressUnit(std::string* unit) {
  for (char& c : *unit) {
    if (IsVowel(c)) {
      c = Upper(c);
      return;
    }
  }
}

}  // namespace

// "casasm" misses, and so does "casas"; "casa" gives "kaza", and the kept "sm" is appended to make
// "kazasm".
std::string ApplyExceptions(std::string word, const ExceptionTable& exceptions) {
  std::string suffix;
  while (true) {
    if (auto value = exceptions.Find(word)) {
      word.assign(value->begin(), value->end());
      break;
    }
    if (word.empty() || (word.back() != 's' && word.back() != 'm')) break;
    suffix.insert(suffix.begin(), word.back());
    word.pop_back();
    // "sms" runs out of letters without a hit and is rebuilt whole from the suffix.
    if (word.empty()) break;
  }
  word += suffix;
  // A long replacement must still fit the word buffer.
  if (word.size() > kWordMax) word.resize(kWordMax);
  return word;
}

std::string TranslateWord(std::string_view w, const RuleSet& rules) {
  std::string out = "[";
  size_t i = 0;
  while (i < w.size()) {
    char c = Upper(w[i]);
    std::string unit = std::string(" /_") + c;
    size_t advance = 1;
    if (const Rule* rule = FindRule(rules, w, i)) {
      unit = rule->output;
      advance = rule->match.size();
    }
    // MarkStress leaves the stressed vowel in upper case, and the first vowel of its unit is
    // raised too, so "mEsa" gives "[m/E^/z/a]".
    if (IsUpperVowel(w[i])) StressUnit(&unit);
    out += unit;
    i += advance;
    if (i < w.size()) out += '/';
  }
  out += ']';
  return out;
}

std::string TextToPhonemes(std::string_view text, const RuleSet& rules,
                           const ExceptionTable& exceptions) {
  std::string prepared = PrepareText(text);
  std::string out;
  size_t pos = 0;
  Word word;
  while (NextWord(prepared, &pos, &word)) {
    std::string w = ApplyExceptions(word.text, exceptions);
    MarkStress(&w, word.vowels, word.accent);
    if (SpelledLetterByLetter(w)) {
      for (char c : w) {
        out += "[ /_";
        out += c;
        out += ']';
      }
    } else {
      out += TranslateWord(w, rules);
    }
  }
  return out;
}

std::string TextToPhonemes(std::string_view text) {
  const SynthData& data = Synthesizer();
  return TextToPhonemes(text, data.rules(), data.exceptions());
}

}  // namespace tessaron
