// What each recording of the letters directory says: the characters ("_" + decimal code),
// the number, time and date words, the editor's sounds and the spelling alphabet.
#ifndef TESSARON_TOOLS_LETTER_TEXTS_H_
#define TESSARON_TOOLS_LETTER_TEXTS_H_

#include <string>
#include <vector>

namespace tessaron {

struct RecordingText {
  std::string name;  // file name without ".wav"
  std::string text;  // Portuguese, UTF-8, as espeak-ng should read it
};

// Every spoken recording of the letters directory, each name once, in a fixed order. The
// telephone tones are not here: they are computed, not spoken.
std::vector<RecordingText> LetterDirectoryTexts();

// The names of the telephone tone recordings: "dtmf_0" to "dtmf_9", "dtmf_X" (the star)
// and "dtmf_#", with the key each one sounds.
struct ToneName {
  std::string name;
  char key;
};
std::vector<ToneName> ToneNames();

}  // namespace tessaron

#endif  // TESSARON_TOOLS_LETTER_TEXTS_H_
