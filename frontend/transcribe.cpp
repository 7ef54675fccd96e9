/*
 * Turns coded words into transcription lines. Transcribe echoes each coded line as a ';' header,
 * then adds a boundary, a pause, or the word's phonemes from ApplyExceptions, the stress functions
 * and ApplyRules, all into one list. LiaisonPass then edits that finished list in place, so it
 * runs last.
 */
#include "frontend/transcribe.h"

#include <algorithm>

#include "frontend/letters.h"
#include "frontend/rule_engine.h"
#include "frontend/stress.h"

namespace tessaron::frontend {
namespace {

// The exceptions must be sorted by word in byte order for this binary search.
const std::string* FindException(std::string_view word, const std::vector<Exception>& list) {
  auto it = std::lower_bound(list.begin(), list.end(), word,
                             [](const Exception& e, std::string_view w) { return e.word < w; });
  if (it != list.end() && it->word == word) return &it->replacement;
  return nullptr;
}

const char* PauseFor(char mark) {
  switch (mark) {
    case ',':
      return "_,";
    case ':':
      return "_:";
    case ';':
      return "_;";
    case '.':
      return "_.";
    case '(':
      return "_(";
    case ')':
      return "_)";
    case '!':
      return "_!";
    case '?':
      return "_?";
    default:
      return nullptr;
  }
}

bool IsMark(char c) {
  return c == ' ' || c == '!' || c == '(' || c == ')' || c == ',' || c == '.' || c == ':' ||
         c == ';' || c == '?';
}

}  // namespace

std::string ApplyExceptions(std::string_view word, const std::vector<Exception>& exceptions) {
  std::string_view stem = word;
  while (!stem.empty()) {
    if (const std::string* r = FindException(stem, exceptions)) {
      return *r + std::string(word.substr(stem.size()));
    }
    char last = stem.back();
    // Only trailing S and M are peeled: for SIMS, SIMS, then SIM, then SI is looked up; BONS stops
    // at N.
    if (last != 'S' && last != 'M') break;
    stem.remove_suffix(1);
  }
  return std::string(word);
}

std::vector<std::string> Transcribe(const std::vector<std::string>& coded, const Tables& tables) {
  std::vector<std::string> lines;
  lines.reserve(coded.size() * 8);
  for (const std::string& line : coded) {
    lines.push_back(";" + line);
    // Skips the code and bar; a line under four characters becomes an empty word, a boundary.
    std::string word = UpperText(std::string_view(line).substr(std::min<size_t>(4, line.size())));
    if (word.empty()) {
      lines.push_back("__");
      lines.push_back("");
    } else if (IsMark(word[0])) {
      if (const char* pause = PauseFor(word[0])) lines.push_back(pause);
    } else {
      std::string spelling = ApplyExceptions(word, tables.exceptions);
      int stress = IsUnstressedWord(spelling) ? 0 : StressedPosition(spelling);
      ApplyRules(spelling, stress, tables, &lines);
    }
  }
  lines.push_back("__");
  LiaisonPass(&lines);
  return lines;
}

void LiaisonPass(std::vector<std::string>* lines) {
  std::vector<std::string>& l = *lines;
  // At a header h, h-2 is the previous word's last phoneme; a stressed vowel starts with '>' and a
  // pause with '_', so neither triggers liaison.
  for (size_t h = 3; h + 1 < l.size(); ++h) {
    if (l[h].empty() || l[h][0] != ';') continue;
    std::string_view next = l[h + 1];
    if (!next.empty() && next[0] == '\xA8') next.remove_prefix(1);
    if (next.empty() || std::string_view("aeiouwy").find(next[0]) == std::string_view::npos) {
      continue;
    }
    if (l[h - 2] == "r2") l[h - 2] = "r";
    if (l[h - 2] == "s2") l[h - 2] = "z";
  }
}

}  // namespace tessaron::frontend
