// The last prosody pass: each phoneme of the transcription becomes one line of MBROLA
// input, "name duration [position pitch]", with pauses, lengthening of stressed syllables,
// the word's pitch points and bridges where the voice lacks a diphone.
#ifndef TESSARON_FRONTEND_PHONEME_LINES_H_
#define TESSARON_FRONTEND_PHONEME_LINES_H_

#include <string>
#include <string_view>
#include <vector>

#include "frontend/tables.h"

namespace tessaron::frontend {

// Vowels, oral and nasal, and the glides y and w: the phonemes whose names begin with a, e,
// i, o, u, y or w. They carry the melody; a pitch point on a voiceless consonant is not heard.
bool CarriesMelody(std::string_view phoneme);

// phonemes: the output of Transcribe. Word headers become MBROLA comments (";word"),
// empty lines stay. Durations are bounded (an absurd pause or factor cannot overflow).
//
// A word's pitch points: its code's first digit at the middle of its first phoneme, the
// second at 80 % of its stressed phoneme, and the third, the word's end, at the middle of
// its last vowel or glide after the stress (of its last phoneme when it has none). When
// one phoneme takes two points, they go at 30 % and 90 % of it, so that a word ending in
// its stressed vowel (amanhã, café) still rises or falls. A word without a stress mark
// that ends a phrase (a mark, a pause or the end follows it) is stressed on its first
// vowel or glide: said alone, "não", "é" or "um" carry the sentence's end like any word.
std::vector<std::string> BuildPhonemeLines(const std::vector<std::string>& phonemes,
                                           const Tables& tables, double duration_factor,
                                           double pitch_factor);

}  // namespace tessaron::frontend

#endif  // TESSARON_FRONTEND_PHONEME_LINES_H_
