#include "synth/stressed_vowel.h"

#include "synth/letter_classes.h"

namespace tessaron {
namespace {

using letters::IsConsonant;
using letters::IsVowel;

enum class State { kS0, kS1, kS2, kS3, kS4, kS5, kS8 };

bool OneOf(char c, const char* set) {
  for (; *set != '\0'; ++set) {
    if (c == *set) return true;
  }
  return false;
}

}  // namespace

void MarkStress(std::string* word, int vowels, bool accent) {
  std::string& w = *word;
  const long n = static_cast<long>(w.size());
  if (accent) return;
  if (vowels < 2 && !(vowels == 1 && n > 0 && w[n - 1] == 'l')) return;
  // Letters by 1-based position; outside the word there is no letter.
  auto at = [&](long k) -> char { return k >= 1 && k <= n ? w[k - 1] : '\0'; };
  auto stress = [&](long k) {
    if (k >= 1 && k <= n) w[k - 1] = letters::Upper(w[k - 1]);
  };
  State s = State::kS0;
  for (long k = n; k >= 1; --k) {
    char c = at(k);
    switch (s) {
      case State::kS0:
        if (OneOf(c, "aeo"))
          s = State::kS5;
        else if (OneOf(c, "iu"))
          s = State::kS3;
        else if (OneOf(c, "lnrxz"))
          s = State::kS1;
        else if (c == 'm')
          s = State::kS2;
        else if (c == 's')
          s = State::kS4;
        break;
      case State::kS1:
        if (IsVowel(c)) return stress(k);
        break;
      case State::kS2:
        if (OneOf(c, "ae"))
          s = State::kS5;
        else if (OneOf(c, "iu"))
          s = State::kS3;
        else if (c == 'o')
          return stress(k);
        break;
      case State::kS3:
        // The i or u after k is stressed when k is a consonant, or the u of gu or qu
        // (aqui, caqui): that u only spells the consonant.
        if (IsConsonant(c)) return stress(k + 1);
        if ((c == 'u' || c == 'U') && OneOf(at(k - 1), "gq")) return stress(k + 1);
        if (c == '"' && OneOf(at(k - 1), "uU")) return stress(k + 1);  // ü is said as w
        return stress(k);
      case State::kS4:
        if (OneOf(c, "aeo"))
          s = State::kS5;
        else if (OneOf(c, "iu"))
          s = State::kS3;
        break;
      case State::kS5:
        if (OneOf(c, "aeo")) return stress(k);
        if (OneOf(c, "iu")) s = State::kS8;
        break;
      case State::kS8: {
        // The u of gue, gui, que, qui is no vowel: parque, sangue, clique are stressed
        // further left.
        if (OneOf(c, "gq") && OneOf(at(k + 1), "uU") && OneOf(at(k + 2), "eiEI")) {
          s = State::kS5;
          break;
        }
        if (IsConsonant(c) || ((c == 'u' || c == 'U') && OneOf(at(k - 1), "gq"))) {
          return stress(k + 1);
        }
        // The dieresis of a u said as w (lingüiça, tranqüilo): the vowel after it is stressed.
        if (c == '"' && OneOf(at(k - 1), "uU")) return stress(k + 1);
        char c2 = at(k + 2);
        char c3 = at(k + 3);
        bool closes = (c2 == 'n' && c3 == 'h') || (c2 == 'r' && c3 == 'r') ||
                      (IsConsonant(c3) && c3 != 'h' && c3 != 'H');
        if (OneOf(c2, "lmnrz") && closes) return stress(k + 1);
        return stress(k);
      }
    }
  }
}

}  // namespace tessaron
