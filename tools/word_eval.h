// The part the two pronunciation measures (g2p-eval for the native voice, frontend-eval for
// OndinaTTS) share: their word-list options, the random sample of a dictionary they can
// draw, espeak-ng's reference for the words, and the report. Each tool only says how its
// voice transcribes one word.
#ifndef TESSARON_TOOLS_WORD_EVAL_H_
#define TESSARON_TOOLS_WORD_EVAL_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/g2p_compare.h"

namespace tessaron {

struct WordEvalOptions {
  std::string words;      // UTF-8 word list, one a line
  std::string reference;  // saved espeak-ng transcriptions (word, tab, transcription a line)
  bool reference_given = false;
  bool own_list = false;  // another list than the committed one: without --reference, its
                          // reference comes from espeak-ng alone
  int sample = 0;         // > 0: that many words drawn at random from `words`
  uint64_t seed = 0;
  bool seed_given = false;
  std::string write_reference;  // where to save the reference used, when not empty
  int errors = 0;               // list the first N words we get wrong, and the missing units
  bool all = false;             // list every word, right or wrong
};

// Takes the option `arg` when it is one of the shared ones (FILE, --sample N, --seed S,
// --reference PATH, --write-reference PATH, --errors N, --all); `value` gives the argument that
// follows. False when `arg` is not one of them.
bool TakeWordEvalOption(const std::string& arg, const std::function<std::string()>& value,
                        WordEvalOptions* opt);

// The usage lines of the shared options.
extern const char kWordEvalUsage[];

// The entries of a dictionary (UTF-8, one a line) that are ordinary words: made only of
// cp1252 letters and starting with a small letter, so no proper names, abbreviations,
// hyphenated or apostrophed forms. In the list's order.
std::vector<std::string> CommonWords(std::string_view utf8_list);

// `count` words drawn from `words` without repetition, the same ones for the same seed on
// every machine (a partial Fisher-Yates shuffle driven by a 64-bit Mersenne Twister). All of
// them, shuffled, when `count` is at least their number.
std::vector<std::string> SampleWords(const std::vector<std::string>& words, size_t count,
                                     uint64_t seed);

// How one voice said one word.
struct SaidWord {
  std::string shown;  // its own phoneme text, for the listing
  Transcription ours;
  std::vector<std::string> missing_units;  // units it needs that the voice's database lacks
};

// Reads or samples the words, gets espeak-ng's reference for them and prints the report:
// the seed first when sampling ("seed S"), the listed words, then
//   words N accuracy A% per P% missing-units M
// where M counts the distinct units the words need and the database lacks. 0 on success, 1 when the
// list cannot be read or espeak-ng cannot be run (with a message naming `tool`).
int RunWordEval(const char* tool, WordEvalOptions opt,
                const std::function<SaidWord(const std::string& utf8_word)>& say);

}  // namespace tessaron

#endif  // TESSARON_TOOLS_WORD_EVAL_H_
