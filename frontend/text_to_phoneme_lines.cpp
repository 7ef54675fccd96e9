/*
 * Chains the passes on one text, each taking the previous pass's output; only the last pass, which
 * builds phoneme lines, sees the duration and pitch factors.
 */
#include "frontend/text_to_phoneme_lines.h"

#include "frontend/normalise.h"
#include "frontend/phoneme_lines.h"
#include "frontend/prosody.h"
#include "frontend/transcribe.h"

namespace tessaron::frontend {

std::vector<std::string> TextToPhonemeLines(std::string_view text, const Tables& tables,
                                            double duration_factor, double pitch_factor) {
  std::string normalised = NormaliseText(text, tables.abbreviations);
  // Words get classes from the keys, then codes from the patterns.
  std::vector<std::string> coded =
      AssignProsodyCodes(BuildWordList(normalised, tables.keys), tables.patterns, true);
  return BuildPhonemeLines(Transcribe(coded, tables), tables, duration_factor, pitch_factor);
}

}  // namespace tessaron::frontend
