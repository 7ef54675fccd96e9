/*
 * Fits letter-to-sound rules to a word and turns the first rule that fits at each position into
 * phoneme lines. RuleFits compares the rule's match text while ignoring ASCII case. It then checks
 * the left context backwards from the match and the right context forwards from the match's end.
 * Ordinary context characters must equal the word's letter, and special characters stand for
 * classes of letters. ApplyRules moves past each match and splits results at "&".
 */
#include "frontend/rule_engine.h"

#include <climits>

#include "frontend/letters.h"

namespace tessaron::frontend {
namespace {

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool In(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

bool Vowel(char c) { return IsVowel(static_cast<unsigned char>(c)); }
bool AOrO(char c) { return In("AOao\xC1\xC2\xD3\xD4\xE1\xE2\xF3\xF4", c); }
bool EOrI(char c) { return In("EIei\xC9\xCD\xE9\xED", c); }
bool ConsonantNotLR(char c) {
  return IsConsonantLetter(static_cast<unsigned char>(c)) && !In("LRlr", c);
}
bool ConsonantNotH(char c) {
  return IsConsonantLetter(static_cast<unsigned char>(c)) && !In("Hh", c);
}

// Walks the left context from its last character while stepping back through the word. Before the
// word's start the cursor is negative: there '%' fits, each class that needs a letter fails, and
// '_' fits either no letter or one vowel.
bool LeftFits(std::string_view context, std::string_view word, size_t pos) {
  long cursor = static_cast<long>(pos) - 1;  // the letter before the match
  for (size_t k = context.size(); k-- > 0;) {
    char s = context[k];
    bool inside = cursor >= 0;
    char c = inside ? word[cursor] : '\0';
    switch (s) {
      case '#':
        if (!inside || !Vowel(c)) return false;
        --cursor;
        break;
      case '%':
        if (inside) return false;
        break;
      case ']':
        if (!inside || !AOrO(c)) return false;
        --cursor;
        break;
      case '_':
        if (inside) {
          if (!Vowel(c)) return false;
          --cursor;
        }
        break;
      case '|':
        if (!inside || !In("NRSnrs", c)) return false;
        --cursor;
        break;
      default:
        if (!inside || AsciiUpper(c) != AsciiUpper(s)) return false;
        --cursor;
    }
  }
  return true;
}

// Does the same walk rightwards from the letter after the match. Past the word's end '%', '[' and
// '\\' fit. '[' and '*' look at a letter without moving past it.
bool RightFits(std::string_view context, std::string_view word, size_t cursor) {
  for (char s : context) {
    bool inside = cursor < word.size();
    char c = inside ? word[cursor] : '\0';
    switch (s) {
      case '#':
        if (!inside || !Vowel(c)) return false;
        ++cursor;
        break;
      case '%':
        if (inside) return false;
        break;
      case '&':
        if (!inside || !In("LMNRZlmnrz", c)) return false;
        ++cursor;
        break;
      case '*':
        if (!inside || !ConsonantNotLR(c)) return false;
        break;
      case '+':
        if (!inside || !EOrI(c)) return false;
        ++cursor;
        break;
      case '[':
        if (inside && !ConsonantNotH(c)) return false;
        break;
      case '\\':
        if (inside && In("Ss", c)) ++cursor;
        break;
      default:
        if (!inside || AsciiUpper(c) != AsciiUpper(s)) return false;
        ++cursor;
    }
  }
  return true;
}

}  // namespace

bool RuleFits(const Rule& rule, std::string_view word, size_t pos) {
  const std::string& m = rule.match;
  if (m.empty() || pos + m.size() > word.size()) return false;
  for (size_t i = 0; i < m.size(); ++i) {
    if (AsciiUpper(word[pos + i]) != AsciiUpper(m[i])) return false;
  }
  return LeftFits(rule.left, word, pos) && RightFits(rule.right, word, pos + m.size());
}

void ApplyRules(std::string_view word, int stress, const Tables& tables,
                std::vector<std::string>* lines) {
  // A stress below 1 becomes INT_MAX, a position never reached, so nothing is marked.
  if (stress < 1) stress = INT_MAX;
  std::string phoneme;
  size_t pos = 0;
  while (pos < word.size()) {
    const Rule* used = nullptr;
    for (const Rule& rule : tables.rules[static_cast<unsigned char>(word[pos])]) {
      if (RuleFits(rule, word, pos)) {
        used = &rule;
        break;
      }
    }
    if (used == nullptr) {
      ++pos;
      continue;
    }
    for (char c : used->result) {
      // pos is 0-based and stress is 1-based. With stress 3, the ">" goes before the first
      // character of the first result produced at the third letter or later. stress is then spent,
      // so only one mark is ever made.
      if (static_cast<long>(pos) + 1 >= stress) {
        phoneme += '>';
        stress = INT_MAX;
      }
      if (c == '&') {
        if (!phoneme.empty()) lines->push_back(phoneme);
        phoneme.clear();
      } else {
        phoneme += c;
      }
    }
    if (!phoneme.empty()) lines->push_back(phoneme);
    phoneme.clear();
    pos += used->match.size();
  }
  // The empty line ends the word even when no rule fitted any of its letters.
  lines->push_back("");
}

}  // namespace tessaron::frontend
