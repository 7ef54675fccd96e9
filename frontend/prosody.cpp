/*
 * Turns normalised text into a word list and then into prosody-coded lines. BuildWordList splits
 * the text into words and single marks, tags each with a two-character class from the sorted key
 * table, and inserts "[--]" at the start and after sentence marks. AssignProsodyCodes reads those
 * lines back, matches each line's class and its neighbours' against the patterns in order, and
 * writes "ddd|text" lines, carrying the last digit of each code forward to resolve '?'.
 */
#include "frontend/prosody.h"

#include <algorithm>

#include "frontend/letters.h"

namespace tessaron::frontend {
namespace {

// Binary search on the uppercased word, so keys must be sorted ascending by word. A short class is
// padded with spaces: "Q" becomes "Q ".
std::string KeyClass(std::string_view word, const std::vector<TChave>& keys) {
  std::string upper = UpperText(word);
  auto it = std::lower_bound(keys.begin(), keys.end(), upper,
                             [](const TChave& k, const std::string& w) { return k.word < w; });
  if (it == keys.end() || it->word != upper) return "XX";
  std::string klass = it->klass.substr(0, 2);
  klass.resize(2, ' ');  // keeps "[cl]" four characters wide
  return klass;
}

// The class BuildWordList gives a ")" token, since a mark's class is the mark twice.
constexpr std::string_view kClosingBracket = "))";

std::string ClassOf(const std::string& line) { return line.size() < 2 ? "" : line.substr(1, 2); }

}  // namespace

std::vector<std::string> BuildWordList(std::string_view text, const std::vector<TChave>& keys) {
  std::vector<std::string> list = {"[--]"};
  size_t p = 0;
  while (true) {
    while (p < text.size() && text[p] == ' ') ++p;
    if (p >= text.size()) break;
    std::string klass, token;
    // Two or more dots become one token "." with class ".-"; a single dot falls to the mark branch
    // and gets "..".
    if (text.substr(p).starts_with("..")) {
      klass = ".-";
      token = ".";
      while (p < text.size() && text[p] == '.') ++p;
    } else if (!IsLetter(static_cast<unsigned char>(text[p]))) {
      klass = std::string(2, text[p]);
      token = std::string(1, text[p]);
      ++p;
    } else {
      size_t start = p;
      while (p < text.size() && IsLetter(static_cast<unsigned char>(text[p]))) ++p;
      token = std::string(text.substr(start, p - start));
      klass = KeyClass(token, keys);
    }
    list.push_back("[" + klass + "]" + token);
    // A dot run's "." token also starts a new sentence.
    if (token[0] == '!' || token[0] == '.' || token[0] == '?') list.push_back("[--]");
  }
  return list;
}

std::vector<std::string> AssignProsodyCodes(const std::vector<std::string>& word_list,
                                            const std::vector<TProsodia>& patterns, bool matching) {
  std::vector<const std::string*> lines;
  for (const std::string& line : word_list) {
    // Empty lines are dropped before neighbours are found, so the words on either side of one see
    // each other.
    if (!line.empty()) lines.push_back(&line);
  }
  std::vector<std::string> coded;
  coded.reserve(lines.size());
  char last_digit = '5';
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string previous = i > 0 ? ClassOf(*lines[i - 1]) : "";
    std::string current = ClassOf(*lines[i]);
    // A closing bracket is looked past, so that the word it closes still sees the mark
    // that ends the sentence: "(amanhã)?" rises like "amanhã?".
    size_t n = i + 1;
    while (n < lines.size() && ClassOf(*lines[n]) == kClosingBracket) ++n;
    std::string next = n < lines.size() ? ClassOf(*lines[n]) : "";
    std::string code = "555";
    if (matching) {
      // The first pattern in order whose non-empty fields all equal the classes wins; an empty
      // field matches anything.
      for (const TProsodia& p : patterns) {
        if ((p.previous.empty() || p.previous == previous) &&
            (p.current.empty() || p.current == current) && (p.next.empty() || p.next == next)) {
          code = p.code;
          break;
        }
      }
    }
    code.resize(3, '5');
    // '?' takes the previous code's last digit, which starts as '5', and the new code then
    // supplies the next digit: "?37" after "555" gives "537", and a "?12" after it gives "712".
    if (code[0] == '?') code[0] = last_digit;
    last_digit = code[2];
    // Drops the four-character "[cl]"; a bare boundary line gives empty text.
    coded.push_back(code + "|" + (lines[i]->size() > 4 ? lines[i]->substr(4) : ""));
  }
  return coded;
}

}  // namespace tessaron::frontend
