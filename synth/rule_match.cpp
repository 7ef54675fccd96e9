/*
 * Decides whether a letter-to-sound rule applies at a position of a word. The match is compared
 * letter by letter with the upper-cased word. Then the left context is walked backward from the
 * letter before the match, and the right context forward from the letter after it, each symbol
 * moving a Cursor past what it accepts. FindRule tries the rules of one chain in order and returns
 * the first that applies.
 */
#include "synth/rule_match.h"

#include "synth/letter_classes.h"

namespace tessaron {
namespace {

using letters::IsAccentMark;
using letters::IsConsonant;
using letters::IsVowel;
using letters::Upper;

// Positions are 1-based here, as the contexts are defined: 0 is the place before the
// word and n + 1 the place after it.
struct Cursor {
  std::string_view w;
  long pos;

  bool In() const { return pos >= 1 && pos <= static_cast<long>(w.size()); }
  // Any position outside 1..n reads as '\0', which none of the classes accepts, so symbols may
  // look past either end of the word without a bounds check.
  char At(long k) const { return k >= 1 && k <= static_cast<long>(w.size()) ? w[k - 1] : '\0'; }
  char Here() const { return At(pos); }
};

bool Is(char c, const char* set) {
  for (; *set != '\0'; ++set) {
    if (c == *set) return true;
  }
  return false;
}

bool VowelOrMark(char c) { return IsVowel(c) || IsAccentMark(c); }

bool LeftHolds(char sym, Cursor* cur) {
  char c = cur->Here();
  switch (sym) {
    case '%':
      return cur->pos == 0;
    case '#':
      // At least one vowel or mark is needed, and then the whole run is consumed, so the next
      // symbol is checked before the run.
      if (!cur->In() || !VowelOrMark(c)) return false;
      while (cur->In() && VowelOrMark(cur->Here())) --cur->pos;
      return true;
    case ']':
      if (Is(c, "aoAO")) {
        --cur->pos;
        return true;
      }
      if (IsAccentMark(c) && Is(cur->At(cur->pos - 1), "aoAO")) {
        cur->pos -= 2;
        return true;
      }
      return false;
    case '_':
      if (cur->pos == 0) return true;
      if (IsVowel(c)) {
        --cur->pos;
        return true;
      }
      if (IsAccentMark(c) && IsVowel(cur->At(cur->pos - 1))) {
        cur->pos -= 2;
        return true;
      }
      return false;
    case '|':
      if (!Is(c, "nrsNRS")) return false;
      --cur->pos;
      return true;
    default:
      if (!cur->In() || Upper(c) != sym) return false;
      --cur->pos;
      return true;
  }
}

bool RightHolds(char sym, Cursor* cur, long end) {
  char c = cur->Here();
  switch (sym) {
    case '%':
      return cur->pos == end;
    case '#':
      if (!cur->In() || !VowelOrMark(c)) return false;
      while (cur->In() && VowelOrMark(cur->Here())) ++cur->pos;
      return true;
    case '*':
      return cur->In() && IsConsonant(c) && !Is(c, "rlRL");
    case '&':
      if (!Is(c, "lmnrzLMNRZ")) return false;
      ++cur->pos;
      return true;
    case '+':
      if (!Is(c, "eiEI")) return false;
      ++cur->pos;
      if (IsAccentMark(cur->Here())) ++cur->pos;
      return true;
    case '[':
      return cur->pos == end || (cur->In() && IsConsonant(c) && !Is(c, "hH"));
    case '\\':
      if (Is(c, "sS")) ++cur->pos;
      return true;
    default:
      if (!cur->In() || Upper(c) != sym) return false;
      ++cur->pos;
      return true;
  }
}

}  // namespace

bool RuleApplies(const Rule& rule, std::string_view w, size_t i) {
  const std::string& m = rule.match;
  if (i + m.size() > w.size()) return false;
  for (size_t j = 0; j < m.size(); ++j) {
    if (Upper(w[i + j]) != m[j]) return false;
  }
  // For "casa" and rule #(S)# at i = 2, pos is 3. The left cursor starts on the a at 2, and #
  // consumes it, stopping on c. The right cursor starts on the a at 4.
  const long pos = static_cast<long>(i) + 1;  // 1-based position of the match
  Cursor left{w, pos - 1};
  // The left context is read from its last symbol back, because that symbol stands next to the
  // match.
  for (size_t j = rule.left.size(); j-- > 0;) {
    if (!LeftHolds(rule.left[j], &left)) return false;
  }
  const long end = static_cast<long>(w.size()) + 1;
  Cursor right{w, pos + static_cast<long>(m.size())};
  for (char sym : rule.right) {
    if (!RightHolds(sym, &right, end)) return false;
  }
  return true;
}

const Rule* FindRule(const RuleSet& rules, std::string_view w, size_t i) {
  if (i >= w.size()) return nullptr;
  for (const Rule* r = rules.First(static_cast<unsigned char>(Upper(w[i]))); r != nullptr;
       r = rules.Next(r)) {
    if (RuleApplies(*r, w, i)) return r;
  }
  return nullptr;
}

}  // namespace tessaron
