/*
 * Builds the local backend as a Translator over the system's Apertium modes directory, with the
 * chosen idle time and stage cap.
 */
#include "service/local_backend.h"
#include "service/translator.h"

namespace tessaron {

std::unique_ptr<TranslationBackend> MakeLocalBackend(const BackendChoice& choice, std::string*) {
  PipelineWorkerOptions options;
  options.idle_ms = choice.idle_ms;
  return std::make_unique<Translator>("/usr/share/apertium/modes", options, choice.max_stages);
}

}  // namespace tessaron
