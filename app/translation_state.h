// The program-wide translation state: whether the program runs interactively, the two
// language codes and the two file names. Start-up fills it in batch mode, interactive mode
// fills it pass by pass, and the jobs read it. It lives for the whole run and starts empty.
#ifndef TESSARON_APP_TRANSLATION_STATE_H_
#define TESSARON_APP_TRANSLATION_STATE_H_

#include <string>

#include "base/current.h"

namespace tessaron {

struct TranslationState {
  bool Interactive = false;
  std::string SourceLanguage;  // codes as the translation service expects them
  std::string TargetLanguage;
  std::string SourceFileName;  // empty when none
  std::string TargetFileName;
};

// The owner of the run's record, empty at first and current from creation to destruction.
// The program's runtime makes one (app/program_runtime.h); so does each test of the jobs.
class TranslationRecord final {
 public:
  TranslationRecord() : current_(&state_) {}
  TranslationRecord(const TranslationRecord&) = delete;
  TranslationRecord& operator=(const TranslationRecord&) = delete;

  TranslationState& state() { return state_; }

 private:
  TranslationState state_;
  Current<TranslationState>::Scope current_;
};

// The record of the current owner (main thread); the program stops when there is none.
TranslationState& Translation();

}  // namespace tessaron

#endif  // TESSARON_APP_TRANSLATION_STATE_H_
