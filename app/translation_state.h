// The program-wide translation state: whether the program runs interactively, the two
// language codes and the two file names. Start-up fills it in batch mode, interactive mode
// fills it pass by pass, and the jobs read it. It lives for the whole run and starts empty.
#ifndef TESSARON_APP_TRANSLATION_STATE_H_
#define TESSARON_APP_TRANSLATION_STATE_H_

#include <string>

namespace tessaron {

struct TranslationState {
  bool Interactive = false;
  std::string SourceLanguage;  // codes as the translation service expects them
  std::string TargetLanguage;
  std::string SourceFileName;  // empty when none
  std::string TargetFileName;
};

// The one record of the run (main thread). Tests set it to TranslationState{} to start empty.
TranslationState& Translation();

}  // namespace tessaron

#endif  // TESSARON_APP_TRANSLATION_STATE_H_
