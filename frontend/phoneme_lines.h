// The last prosody pass: each phoneme of the transcription becomes one line of MBROLA
// input, "name duration [position pitch]", with pauses, lengthening of stressed syllables,
// the word's pitch points and bridges where the voice lacks a diphone.
#ifndef TESSARON_FRONTEND_PHONEME_LINES_H_
#define TESSARON_FRONTEND_PHONEME_LINES_H_

#include <string>
#include <vector>

#include "frontend/tables.h"

namespace tessaron::frontend {

// phonemes: the output of Transcribe. Word headers become MBROLA comments (";word"),
// empty lines stay. Durations are bounded (an absurd pause or factor cannot overflow).
std::vector<std::string> BuildPhonemeLines(const std::vector<std::string>& phonemes,
                                           const Tables& tables, double duration_factor,
                                           double pitch_factor);

}  // namespace tessaron::frontend

#endif  // TESSARON_FRONTEND_PHONEME_LINES_H_
