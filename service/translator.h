// Offline translation between English, Spanish, Portuguese, French and Italian with the
// Apertium pairs Debian ships. Pairs without an Apertium package of their own go through
// Spanish, which every installed pair has on one side.
#ifndef TESSARON_SERVICE_TRANSLATOR_H_
#define TESSARON_SERVICE_TRANSLATOR_H_

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "service/pipeline.h"

namespace tessaron {

// The Apertium modes that take `source` to `target`, in order (one, or two through Spanish).
// Empty when the languages are equal or no route exists.
std::vector<std::string> TranslationRoute(std::string_view source, std::string_view target);

struct TranslationResult {
  int status = 200;    // 200, or the HTTP error status
  std::string reason;  // Portuguese, for the status line
  std::string text;    // UTF-8
};

// Thread-safe. Owns one warm pipeline per mode and marking (see mode_file.h); requests for
// the same pipeline take turns, different pipelines work in parallel.
class Translator final {
 public:
  explicit Translator(std::string modes_dir = "/usr/share/apertium/modes", int timeout_ms = 10000);

  TranslationResult Translate(std::string_view source, std::string_view target,
                              std::string_view text);

 private:
  // Null when the mode file is missing or unreadable.
  Pipeline* PipelineFor(const std::string& mode, bool mark_unknown);

  const std::string modes_dir_;
  const int timeout_ms_;
  std::mutex mu_;
  std::map<std::string, std::unique_ptr<Pipeline>> pipelines_;
};

}  // namespace tessaron

#endif  // TESSARON_SERVICE_TRANSLATOR_H_
