// The front end from text to MBROLA phoneme lines, in the order the voice runs it:
// normalisation, word list, prosody codes, transcription, phoneme lines.
#ifndef TESSARON_FRONTEND_TEXT_TO_PHONEME_LINES_H_
#define TESSARON_FRONTEND_TEXT_TO_PHONEME_LINES_H_

#include <string>
#include <string_view>
#include <vector>

#include "frontend/tables.h"

namespace tessaron::frontend {

std::vector<std::string> TextToPhonemeLines(std::string_view text, const Tables& tables,
                                            double duration_factor, double pitch_factor);

}  // namespace tessaron::frontend

#endif  // TESSARON_FRONTEND_TEXT_TO_PHONEME_LINES_H_
