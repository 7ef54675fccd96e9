// Comparing our phoneme text with espeak-ng's Brazilian Portuguese transcriptions
// (espeak-ng -v pt-br -x). Both are read into one small alphabet, with the differences
// that are only notation or predictable allophony removed the same way on both sides:
//
//   ours        espeak      common      note
//   a a^        a &         a
//   e^ e        e E         e E         closed and open e; o^ o likewise (o O)
//   V~          V~, V+N     V~          a vowel before a nasal coda is nasal; the coda goes
//   y w         I j y U w   i u         semivowels and reduced final e, o are i and u
//   x j         S Z         S Z
//   tch dj      tS dZ       tS dZ
//   rr          x           rr          strong r
//   r           r * R       r           tap
//   nh lh       n^ l^ lj    nh lj       lh is l + i: espeak writes both
//   l (coda)    l U w       u           l closing a syllable is spoken u
//   ks          ks          k s
//
// Further reductions on both sides: a vowel before m, n or nh that begins the next
// syllable is not counted as nasal; e~ i before a consonant is e~; espeak's epenthetic
// @ and its secondary stress are dropped. Stress is compared for words of two syllables
// or more, where it is a property of one vowel.
#ifndef TESSARON_TOOLS_G2P_COMPARE_H_
#define TESSARON_TOOLS_G2P_COMPARE_H_

#include <string>
#include <string_view>
#include <vector>

namespace tessaron {

struct Phone {
  std::string name;       // in the common alphabet; unknown symbols start with "?"
  bool stressed = false;  // only on vowels
  bool operator==(const Phone&) const = default;
};

struct Transcription {
  std::vector<Phone> phones;
  int syllables = 0;  // syllabic vowels
};

Transcription FromPhonemeText(std::string_view phoneme_text);
Transcription FromEspeak(std::string_view espeak);

// The phones as text, stressed vowels after a "'", blank-separated ("k 'a z a").
std::string PhonesText(const std::vector<Phone>& phones, bool with_stress = true);

struct WordScore {
  bool correct = false;  // same phones, and same stress where it counts
  int errors = 0;        // edit distance over phones, stress not counted
  int reference_phones = 0;
};

WordScore CompareWord(const Transcription& ours, const Transcription& reference);

}  // namespace tessaron

#endif  // TESSARON_TOOLS_G2P_COMPARE_H_
