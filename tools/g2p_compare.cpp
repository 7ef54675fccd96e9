/*
 * Reads two phoneme notations into one token alphabet and scores one against the other.
 * FromPhonemeText and FromEspeak each scan their text into Tok values, count the vowel tokens as
 * syllables, and hand the tokens to Normalize, which applies the same nasal, semivowel and coda-l
 * reductions to both sides. CompareWord then takes a phone edit distance and, for references of
 * two or more syllables, also requires matching stress.
 */
#include "tools/g2p_compare.h"

#include <algorithm>
#include <cstring>

namespace tessaron {
namespace {

// A phone during scanning: vowel marks a syllable nucleus counted by CountSyllables, while glide
// marks a non-syllabic token that Vocalic still treats like a vowel when deciding codas and
// onsets.
struct Tok {
  std::string name;
  bool stressed = false;
  bool vowel = false;  // syllabic vowel
  bool glide = false;  // semivowel, or a nasal coda "N" before normalization
};

Tok Consonant(std::string name) { return Tok{std::move(name), false, false, false}; }
Tok Glide(std::string name) { return Tok{std::move(name), false, false, true}; }
Tok Vowel(std::string name, bool stressed) { return Tok{std::move(name), stressed, true, false}; }

bool Vocalic(const Tok& t) { return t.vowel || t.glide; }

// Merges open and closed qualities: "E" and "e" both become "e~", "a" becomes "a~", and a name
// already ending in "~" is returned unchanged.
std::string Nasal(const std::string& v) {
  if (v.back() == '~') return v;
  char base = v[0] == 'E' ? 'e' : v[0] == 'O' ? 'o' : v[0];
  return std::string(1, base) + "~";
}

std::string Oral(const std::string& v) { return v.size() == 2 && v[1] == '~' ? v.substr(0, 1) : v; }

// An "N" token is always a coda; m or n is one only after a vocalic token and before the end or a
// non-vocalic token, so the m of k a m a is an onset.
bool IsNasalCoda(const std::vector<Tok>& t, size_t i) {
  if (t[i].name == "N") return true;
  if (t[i].name != "m" && t[i].name != "n") return false;
  if (i == 0 || !Vocalic(t[i - 1])) return false;
  return i + 1 == t.size() || !Vocalic(t[i + 1]);
}

// The coda pass finishes before the second pass starts, so later rules see nasal vowels without
// their codas; b e i N becomes b e~ i.
std::vector<Phone> Normalize(std::vector<Tok> t) {
  // A nasal coda nasalizes its vowel (through a semivowel) and goes.
  for (size_t i = 0; i < t.size();) {
    if (!IsNasalCoda(t, i)) {
      ++i;
      continue;
    }
    if (i >= 1 && t[i - 1].vowel) {
      t[i - 1].name = Nasal(t[i - 1].name);
    } else if (i >= 2 && t[i - 1].glide && t[i - 2].vowel) {
      t[i - 2].name = Nasal(t[i - 2].name);
    }
    // i is not advanced, so the token that slides into position i is tested as well.
    t.erase(t.begin() + static_cast<long>(i));
  }
  for (size_t i = 0; i < t.size(); ++i) {
    bool next_vocalic = i + 1 < t.size() && Vocalic(t[i + 1]);
    // e~ i before a consonant is e~.
    if (t[i].name == "e~" && i + 2 < t.size() && t[i + 1].glide && t[i + 1].name == "i" &&
        !Vocalic(t[i + 2])) {
      t.erase(t.begin() + static_cast<long>(i) + 1);
      next_vocalic = i + 1 < t.size() && Vocalic(t[i + 1]);
    }
    // A vowel before a nasal onset is nasal in any case.
    if (t[i].vowel && i + 2 < t.size() &&
        (t[i + 1].name == "m" || t[i + 1].name == "n" || t[i + 1].name == "nh") &&
        Vocalic(t[i + 2])) {
      // Example: k a~ m a becomes k a m a, because m is followed by a vowel.
      t[i].name = Oral(t[i].name);
    }
    // An l with no vocalic token after it becomes the glide u (s O l gives s O u); the l of l i,
    // from lh, stays.
    if (t[i].name == "l" && !next_vocalic) t[i] = Glide("u");
  }
  std::vector<Phone> out;
  for (const Tok& k : t) out.push_back(Phone{k.name, k.stressed});
  return out;
}

int CountSyllables(const std::vector<Tok>& t) {
  return static_cast<int>(std::count_if(t.begin(), t.end(), [](const Tok& k) { return k.vowel; }));
}

bool StartsWith(std::string_view s, size_t i, const char* p) {
  return s.compare(i, std::strlen(p), p) == 0;
}

}  // namespace

Transcription FromPhonemeText(std::string_view s) {
  std::vector<Tok> t;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (std::strchr("[]/ ", c) != nullptr) continue;
    if (c == '_') {
      // The next character is consumed into an unknown "?_" name; at the end of the text the name
      // ends in a blank.
      t.push_back(Consonant(std::string("?_") + (i + 1 < s.size() ? s[++i] : ' ')));
    } else if (StartsWith(s, i, "tch")) {
      t.push_back(Consonant("tS"));
      i += 2;
    } else if (StartsWith(s, i, "dj")) {
      t.push_back(Consonant("dZ"));
      ++i;
    } else if (StartsWith(s, i, "nh")) {
      t.push_back(Consonant("nh"));
      ++i;
    } else if (StartsWith(s, i, "lh")) {
      // The glide i after this l keeps Normalize from turning it into u, matching espeak's l^.
      t.push_back(Consonant("l"));
      t.push_back(Glide("i"));
      ++i;
    } else if (StartsWith(s, i, "rr")) {
      t.push_back(Consonant("rr"));
      ++i;
    } else if (std::strchr("aeiouAEIOU", c) != nullptr) {
      bool stressed = c >= 'A' && c <= 'Z';
      char v = static_cast<char>(stressed ? c + 32 : c);
      char mark = i + 1 < s.size() ? s[i + 1] : '\0';
      std::string name(1, v);
      if (mark == '~') {
        name += '~';
        ++i;
      } else if (mark == '^') {
        ++i;
      } else if (v == 'e' || v == 'o') {
        name = v == 'e' ? "E" : "O";  // without a mark, e and o are open
      }
      t.push_back(Vowel(name, stressed));
    } else if (c == 'w') {
      t.push_back(Glide("u"));
    } else if (c == 'y') {
      t.push_back(Glide("i"));
    } else if (c == 'x') {
      t.push_back(Consonant("S"));
    } else if (c == 'j') {
      t.push_back(Consonant("Z"));
    } else if (c == 'c' || c == 'q') {
      t.push_back(Consonant("k"));
    } else if (c == 'h') {
      continue;
    } else if (std::strchr("bdfgklmnprstvz", c) != nullptr) {
      t.push_back(Consonant(std::string(1, c)));
    } else {
      t.push_back(Consonant(std::string("?") + c));
    }
  }
  Transcription out;
  out.syllables = CountSyllables(t);
  out.phones = Normalize(std::move(t));
  return out;
}

Transcription FromEspeak(std::string_view s) {
  std::vector<Tok> t;
  // Set by an apostrophe and spent only by add_vowel, so a stress mark before consonants or glides
  // carries over to the next vowel.
  bool stress_next = false;
  auto add_vowel = [&](std::string name) {
    t.push_back(Vowel(std::move(name), stress_next));
    stress_next = false;
  };
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    // Read before the branches so a following "~" applies to this vowel or semivowel and is
    // skipped by the ++i below.
    bool nasal = i + 1 < s.size() && s[i + 1] == '~';
    if (c == '\'') {
      stress_next = true;
    } else if (std::strchr(",#;-@:_ \t", c) != nullptr) {
      continue;
    } else if (StartsWith(s, i, "tS") || StartsWith(s, i, "dZ")) {
      t.push_back(Consonant(std::string(s.substr(i, 2))));
      ++i;
    } else if (StartsWith(s, i, "n^")) {
      t.push_back(Consonant("nh"));
      ++i;
    } else if (StartsWith(s, i, "l^")) {
      t.push_back(Consonant("l"));
      t.push_back(Glide("i"));
      ++i;
    } else if (std::strchr("&aeEiIoOuUyjw", c) != nullptr) {
      std::string name = c == '&' ? "a" : std::string(1, c);
      if (c == 'I' || c == 'y' || c == 'j') name = "i";
      if (c == 'U' || c == 'w') name = "u";
      if (nasal) ++i;
      // I, U and y are reduced vowels after a consonant and semivowels after a vowel.
      bool semivowel = c == 'j' || c == 'w' ||
                       (std::strchr("IUy", c) != nullptr && !t.empty() && t.back().vowel);
      if (semivowel) {
        if (nasal) t.back().name = Nasal(t.back().name);  // &U~ is a~ u
        t.push_back(Glide(name));
      } else {
        add_vowel(nasal ? Nasal(name) : name);
      }
    } else if (c == 'x' || c == 'h') {
      t.push_back(Consonant("rr"));
    } else if (c == '*' || c == 'R' || c == 'r') {
      t.push_back(Consonant("r"));
    } else if (c == 'N') {
      // Kept as a glide named "N" so that IsNasalCoda removes it and nasalizes the vowel before
      // it.
      t.push_back(Glide("N"));
    } else if (std::strchr("bdfgklmnpstvzSZ", c) != nullptr) {
      t.push_back(Consonant(std::string(1, c)));
    } else {
      t.push_back(Consonant(std::string("?") + c));
    }
  }
  Transcription out;
  out.syllables = CountSyllables(t);
  out.phones = Normalize(std::move(t));
  return out;
}

std::string PhonesText(const std::vector<Phone>& phones, bool with_stress) {
  std::string out;
  for (const Phone& p : phones) {
    if (!out.empty()) out += ' ';
    if (with_stress && p.stressed) out += '\'';
    out += p.name;
  }
  return out;
}

// Levenshtein distance over phone names in one rolling row: row[j] holds the cost of the first i
// phones of ours against the first j of the reference, and diag carries the previous row's value
// at j - 1.
WordScore CompareWord(const Transcription& ours, const Transcription& ref) {
  const auto& a = ours.phones;
  const auto& b = ref.phones;
  std::vector<int> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (size_t i = 1; i <= a.size(); ++i) {
    int diag = row[0];
    row[0] = static_cast<int>(i);
    for (size_t j = 1; j <= b.size(); ++j) {
      int up = row[j];
      int sub = diag + (a[i - 1].name == b[j - 1].name ? 0 : 1);
      // row[j] + 1 is a deletion from ours, row[j - 1] + 1 an insertion, sub a match or
      // substitution; k a s a against k a z a ends at 1.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, sub});
      diag = up;
    }
  }
  WordScore score;
  score.errors = row[b.size()];
  score.reference_phones = static_cast<int>(b.size());
  // Stress counts only when the reference has two or more syllables, so unstressed m a r against m
  // 'a r is still correct.
  bool stress_counts = ref.syllables >= 2;
  score.correct =
      score.errors == 0 && (!stress_counts || std::equal(a.begin(), a.end(), b.begin(), b.end()));
  return score;
}

}  // namespace tessaron
