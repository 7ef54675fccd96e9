#include "frontend/stress.h"

#include <string>

#include "frontend/letters.h"

namespace tessaron::frontend {
namespace {

bool In(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

constexpr std::string_view kAccentedStress = "\xE0\xE1\xE2\xE3\xE9\xEA\xED\xF3\xF4\xF5\xFA";
constexpr std::string_view kVowelsWy = "aeiouwy\xFC";

// The scan from the last letter towards the first: its state, and the stressed position
// found so far. States 0 to 5 follow a final a, e or o (or the first letter seen); 10, 20
// and 21 a final u or i; 30 and 40 a final consonant or m.
struct Scan {
  const std::string& w;  // the word in lower case
  int state = 0;
  int result = 0;
  char At(int i) const { return i >= 1 && i <= static_cast<int>(w.size()) ? w[i - 1] : '\0'; }
};

// The last letter decides which ending the word has. Never stops the scan.
void TakeLastLetter(Scan* s, char c, int i) {
  if (In("aeo", c)) {
    s->result = i;
    s->state = 1;
  } else if (c == 'u') {
    s->result = i;
    s->state = 10;
  } else if (c == 'i') {
    s->result = i;
    s->state = 20;
  } else if (c == 'm' || (c == 'n' && s->At(i + 1) == 's')) {
    // -ns is the plural of -m: homens, viagens are stressed as homem, viagem.
    s->state = 40;
  } else if (c != 's') {
    s->state = 30;
  }
}

// Paroxytones: the vowel before the final one, with qu and gu seen through. True to stop.
bool StepVowelEnding(Scan* s, char c, int i) {
  switch (s->state) {
    case 1:
      if (c == 'u') {
        s->state = 4;
        return false;
      }
      if (In(kVowelsWy, c)) {
        // An i between two vowels closes the syllable of the first, which is the stressed
        // one: praia, meio, passeia, passeiam.
        s->result = c == 'i' && In("aeo", s->At(i - 1)) ? i - 1 : i;
        return true;
      }
      s->state = 2;
      return false;
    case 2:
      if (In("aeo", c)) {
        s->result = i;
        return true;
      }
      if (c == 'i' || c == 'u') {
        s->result = i;
        s->state = 3;
      }
      return false;
    case 3:
      if (In("aeo", c)) {
        // An i or u before nh keeps the stress from the vowel before it: rainha, moinho.
        if (s->At(i + 2) != 'n' || s->At(i + 3) != 'h') s->result = i;
        return true;
      }
      if (c != 'u') return true;
      s->state = 5;
      return false;
    case 4:
      if (c == 'g' || c == 'q') {
        s->result = i + 2;
        s->state = 2;
        return false;
      }
      s->result = i + 1;
      return true;
    default:  // 5
      s->result = (c == 'g' || c == 'q') ? i + 2 : i + 1;
      return true;
  }
}

// Oxytones in u and i, and the other endings that are stressed on their last vowel.
bool StepStressedEnding(Scan* s, char c, int i) {
  switch (s->state) {
    case 10:
      if (In("aeio", c)) s->result = i;
      return true;
    case 20:
      // A final i after a vowel is the glide of that vowel's syllable: pareai, passeei.
      if (In("aeo", c)) {
        s->result = i;
        return true;
      }
      if (c != 'u') return true;
      s->state = 21;
      return false;
    case 21:
      s->result = (c == 'g' || c == 'q') ? i + 2 : i + 1;
      return true;
    case 30:
      if (!In(kVowelsWy, c)) return false;
      s->result = i;
      return true;
    default:  // 40
      if (In("iou", c)) {
        s->result = i;
        return true;
      }
      if (c == 'a' || c == 'e') {
        s->result = i;
        s->state = 1;
      } else {
        s->state = 0;
      }
      return false;
  }
}

bool Step(Scan* s, char c, int i) {
  if (s->state == 0) {
    TakeLastLetter(s, c, i);
    return false;
  }
  if (s->state <= 5) return StepVowelEnding(s, c, i);
  return StepStressedEnding(s, c, i);
}

}  // namespace

bool IsUnstressedWord(std::string_view w) {
  return w.size() <= 2 || w == "POR" || w == "DAS" || w == "DOS" || w == "COM" || w == "N\xC3O" ||
         w == "SIM";
}

int StressedPosition(std::string_view word) {
  std::string w = LowerText(word);
  const int n = static_cast<int>(w.size());
  for (int i = n; i >= 1; --i) {
    if (In(kAccentedStress, w[i - 1])) return i;
  }
  if (w.find_first_of(kVowelsWy) == std::string::npos) return 0;
  Scan scan{w};
  int i = n;
  while (i >= 1 && !Step(&scan, w[i - 1], i)) --i;
  return scan.result;
}

}  // namespace tessaron::frontend
