// espeak-ng's Brazilian Portuguese transcriptions (espeak-ng -v pt-br -q -x), the reference
// the pronunciation measures (g2p-eval, frontend-eval) compare against.
#ifndef TESSARON_TOOLS_ESPEAK_REFERENCE_H_
#define TESSARON_TOOLS_ESPEAK_REFERENCE_H_

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tessaron {

// The lines of `text` without their line ends and the blanks around them.
std::vector<std::string> TrimmedLines(std::string_view text);

// Adds espeak-ng's transcription of each UTF-8 word to *reference, asking for all of them in
// one run (one clause a line) and word by word when the lines do not pair up. False when
// espeak-ng cannot be run.
bool AddEspeakTranscriptions(const std::vector<std::string>& words,
                             std::map<std::string, std::string>* reference);

// The words of a word list: one a line, blank lines and "#" comments left out.
std::vector<std::string> WordList(std::string_view text);

// The reference for `words`: the saved one in `saved_path` (word, tab, transcription a line)
// unless that is empty or missing, completed by espeak-ng for the words it lacks. False when
// espeak-ng cannot be run.
bool LoadReference(const std::vector<std::string>& words, const std::string& saved_path,
                   std::map<std::string, std::string>* reference);

}  // namespace tessaron

#endif  // TESSARON_TOOLS_ESPEAK_REFERENCE_H_
