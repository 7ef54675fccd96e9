// How an utterance's melody ends, measured on its phoneme lines as the voice renders them:
// the pitch points joined by straight lines, held before the first point and after the last.
// A question should end above the sentence's usual pitch and a statement below it; this is
// what tells whether the last word got its contour.
#ifndef TESSARON_FRONTEND_SENTENCE_MELODY_H_
#define TESSARON_FRONTEND_SENTENCE_MELODY_H_

#include <string>
#include <vector>

namespace tessaron::frontend {

struct EndingPitch {
  double end_hz = 0;          // at the end of the last vowel or glide: the last pitch heard
  double body_median_hz = 0;  // median at the middles of the vowels and glides before the last word
  std::string last_word;      // the word of that last vowel, as its comment line names it
  double Ratio() const { return body_median_hz > 0 ? end_hz / body_median_hz : 0; }
};

// lines: phoneme lines as BuildPhonemeLines makes them (";word" comments start words).
// Vowels and glides are the phonemes that carry the melody (CarriesMelody). When the last
// word is the only one, its own vowels and glides before the last make the body. False when
// the lines hold no pitch point or no vowel.
bool MeasureEndingPitch(const std::vector<std::string>& lines, EndingPitch* out);

}  // namespace tessaron::frontend

#endif  // TESSARON_FRONTEND_SENTENCE_MELODY_H_
