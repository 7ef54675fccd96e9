/*
 * Turns a diphone unit name such as "$KECIRC" into espeak-ng phoneme names. Body strips the
 * leading character and a trailing CIRC or TIL mark, then lowercases. Tokenize splits the rest
 * into letters and digraphs, flagging a e i o u as vowels. The mark is moved onto the last vowel,
 * past one final w or y, and each token is mapped by VowelPhoneme or OtherPhoneme, with "'" before
 * the first vowel. InPhonemeAlphabet only checks the body's letters against kLetters.
 */
#include "tools/unit_phonemes.h"

#include <algorithm>
#include <cstring>

namespace tessaron {
namespace {

enum class Mark { kNone, kClosed, kNasal };

// Every single letter the alphabet accepts; the letters of the digraphs are in it too.
constexpr char kLetters[] = "aeiouwybcdfgjklmnpqrstvxzh";

struct Token {
  std::string symbol;  // of our alphabet, lower case
  bool vowel = false;
  Mark mark = Mark::kNone;
};

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Our symbols, longest first so that digraphs win.
bool Tokenize(std::string_view body, std::vector<Token>* tokens, std::string* why) {
  // Tried in this order at each position before any single letter, so "nha" becomes nh, a rather
  // than n, h, a.
  static const char* const kDigraphs[] = {"tch", "dj", "nh", "lh", "rr"};
  size_t i = 0;
  while (i < body.size()) {
    bool matched = false;
    for (const char* d : kDigraphs) {
      if (body.compare(i, std::strlen(d), d) == 0) {
        tokens->push_back({d});
        i += std::strlen(d);
        matched = true;
        break;
      }
    }
    if (matched) continue;
    char c = body[i++];
    // strchr also finds the terminating '\0', hence the explicit check on c.
    if (std::strchr("aeiou", c) != nullptr && c != '\0') {
      tokens->push_back({std::string(1, c), true});
    } else if (c != '\0' && std::strchr(kLetters, c) != nullptr) {
      tokens->push_back({std::string(1, c)});
    } else {
      *why = std::string("symbol '") + c + "' is not in the phoneme alphabet";
      return false;
    }
  }
  return true;
}

const char* VowelPhoneme(char v, Mark mark) {
  switch (mark) {
    case Mark::kNone:
      // e and o are open when unmarked and closed under CIRC; i and u do not change; under CIRC, a
      // becomes the reduced "&".
      return v == 'a' ? "a" : v == 'e' ? "E" : v == 'i' ? "i" : v == 'o' ? "O" : "u";
    case Mark::kClosed:
      return v == 'a' ? "&" : v == 'e' ? "e" : v == 'i' ? "i" : v == 'o' ? "o" : "u";
    case Mark::kNasal:
      return v == 'a' ? "&~" : v == 'e' ? "e~" : v == 'i' ? "i~" : v == 'o' ? "o~" : "u~";
  }
  return "";
}

// Consonants and semivowels; "" for the silent h.
const char* OtherPhoneme(const std::string& s, bool alone) {
  // Maps our symbols to espeak-ng names where they differ; h maps to "", which emits nothing.
  static const struct {
    const char* ours;
    const char* espeak;
  } kTable[] = {
      {"tch", "tS"}, {"dj", "dZ"}, {"nh", "n^"}, {"lh", "l^"}, {"rr", "x"}, {"w", "w"}, {"y", "j"},
      {"c", "k"},    {"q", "k"},   {"x", "S"},   {"j", "Z"},   {"r", "*"},  {"h", ""},
  };
  // Alone, r and l close a syllable: the r is not a tap there and the l is spoken u.
  if (alone && s == "r") return "r";
  // A lone r stays "r" (not the tap "*"), and a lone l becomes "w".
  if (alone && s == "l") return "w";
  for (const auto& entry : kTable) {
    if (s == entry.ours) return entry.espeak;
  }
  // nullptr, unlike "" for h, tells the caller to emit the symbol itself, e.g. "k" or "s".
  return nullptr;  // spelled the same in espeak-ng
}

// The name without "$" and without its mark, in lower case.
std::string Body(std::string_view unit, Mark* mark) {
  // Drops the first character whatever it is; an empty unit gives an empty body.
  std::string_view body = unit.substr(std::min<size_t>(1, unit.size()));
  *mark = Mark::kNone;
  // The marks are matched in upper case before lowercasing, so a lowercase "circ" is read as four
  // letters.
  if (EndsWith(body, "CIRC")) {
    *mark = Mark::kClosed;
    body.remove_suffix(4);
  } else if (EndsWith(body, "TIL")) {
    *mark = Mark::kNasal;
    body.remove_suffix(3);
  }
  std::string lower(body);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

bool InPhonemeAlphabet(std::string_view unit, char* stranger) {
  Mark mark;
  for (char c : Body(unit, &mark)) {
    // The '\0' check keeps strchr from matching the terminator.
    if (c == '\0' || std::strchr(kLetters, c) == nullptr) {
      *stranger = c;
      return false;
    }
  }
  return true;
}

bool EspeakPhonemesForUnit(std::string_view unit, std::vector<std::string>* phonemes,
                           std::string* why) {
  phonemes->clear();
  if (unit.size() < 2 || unit[0] != '$') {
    *why = "a database unit name starts with '$' and has more";
    return false;
  }
  // Exact and case-sensitive; any other spelling goes through the tokenizer.
  if (unit.substr(1) == "NN") {
    phonemes->push_back("N");
    return true;
  }
  Mark mark;
  std::string lower = Body(unit, &mark);
  std::vector<Token> tokens;
  if (lower.empty() || !Tokenize(lower, &tokens, why)) {
    // An empty body comes from a name that is only a mark, such as "$TIL".
    if (lower.empty()) *why = "no sound before the mark";
    return false;
  }
  if (mark != Mark::kNone) {
    // Only a final semivowel may stand between the mark and its vowel.
    size_t k = tokens.size();
    // For "$EYCIRC" the tokens are e, y: k drops to 1, e takes the closed mark, and the result is
    // "' e j".
    if (!tokens[k - 1].vowel && (tokens[k - 1].symbol == "w" || tokens[k - 1].symbol == "y")) {
      --k;
    }
    // "$KCIRC" has no vowel, and "$KAWYTIL" has two trailing semivowels, so only y is skipped and
    // w cannot carry the mark.
    if (k == 0 || !tokens[k - 1].vowel) {
      *why = "the mark has no vowel to carry it";
      return false;
    }
    tokens[k - 1].mark = mark;
  }
  bool stressed = false;
  for (const Token& t : tokens) {
    if (t.vowel) {
      // Only the first vowel gets the stress mark, so "$QUA" gives "k ' u a".
      if (!stressed) phonemes->push_back("'");
      stressed = true;
      phonemes->push_back(VowelPhoneme(t.symbol[0], t.mark));
      continue;
    }
    // `alone` is true only for a one-token unit such as "$L".
    const char* p = OtherPhoneme(t.symbol, tokens.size() == 1);
    if (p == nullptr) {
      phonemes->push_back(t.symbol);
    } else if (*p != '\0') {
      phonemes->push_back(p);
    }
  }
  // Reached only when every token was silent, as in "$H".
  if (phonemes->empty()) {
    *why = "nothing to say";
    return false;
  }
  return true;
}

}  // namespace tessaron
