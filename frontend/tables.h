// The front end's tables, filled from its five data files and read by the passes.
#ifndef TESSARON_FRONTEND_TABLES_H_
#define TESSARON_FRONTEND_TABLES_H_

#include <array>
#include <string>
#include <vector>

namespace tessaron::frontend {

// Capacities of the tables. A file with more entries loads up to the limit, and the loader
// says so once; nothing past the limit is stored.
inline constexpr size_t kMaxExceptions = 15000;
inline constexpr size_t kMaxAbbreviations = 2000;
inline constexpr size_t kMaxDurations = 100;
inline constexpr size_t kMaxKeys = 1000;
inline constexpr size_t kMaxPatterns = 300;
inline constexpr int kDefaultBasePitch = 230;

// One letter-to-sound rule: when `match` is spelled at the current letter and the letters
// around it fit the two contexts, `result` gives the phonemes ("&" separates them).
struct Rule {
  std::string left;    // up to 5 context symbols
  std::string match;   // 1 to 5 letters
  std::string right;   // up to 5 context symbols
  std::string result;  // up to 20 characters
};

struct Exception {
  std::string word;         // upper case
  std::string replacement;  // the spelling the rules read instead
};

struct Abbreviation {
  std::string key;  // upper case
  std::string expansion;
};

struct Duration {
  std::string phoneme;  // up to 2 characters
  int milliseconds = 100;
};

// `TChave`: the prosodic class of one word.
struct TChave {
  std::string word;   // upper case
  std::string klass;  // up to 2 characters
};

// `TProsodia`: the classes of the previous, current and next word (an empty field matches
// any class) and the three-digit code they give the current word.
struct TProsodia {
  std::string previous, current, next;  // up to 3 characters each
  std::string code;
};

struct Tables {
  // One list per character code; only 32 to 255 are ever filled. Rules keep file order.
  std::array<std::vector<Rule>, 256> rules;
  std::vector<Exception> exceptions;        // sorted by word, byte order
  std::vector<Abbreviation> abbreviations;  // file order
  std::vector<Duration> durations;
  std::vector<TChave> keys;         // sorted by word, byte order
  std::vector<TProsodia> patterns;  // file order
  int base_pitch = kDefaultBasePitch;
  std::array<int, 10> pitch_table{100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
  std::vector<std::string> diphones;  // "a-b", sorted without regard to letter case
};

}  // namespace tessaron::frontend

#endif  // TESSARON_FRONTEND_TABLES_H_
