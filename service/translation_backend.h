// What the HTTP side hands a translator, and what it gets back. The local Apertium translator
// and the forwarding ones (LibreTranslate, APY) take the same jobs and give the same results,
// so tessaron sees the same answers whichever one is chosen.
#ifndef TESSARON_SERVICE_TRANSLATION_BACKEND_H_
#define TESSARON_SERVICE_TRANSLATION_BACKEND_H_

#include <functional>
#include <string>
#include <string_view>

namespace tessaron {

struct TranslationResult {
  int status = 200;    // 200, or the HTTP error status
  std::string reason;  // Portuguese, for the status line
  std::string text;    // UTF-8
};

struct TranslationJob {
  std::string source, target;       // known language codes (see translate_request.h)
  std::string text;                 // UTF-8
  std::string client;               // the client's address: requests of one client take turns
  std::function<bool()> abandoned;  // may be empty
  // Called once, on a worker's thread or at once on the caller's.
  std::function<void(TranslationResult)> done;
};

class TranslationBackend {
 public:
  virtual ~TranslationBackend() = default;
  // Thread-safe; never blocks for long: the work is queued and `job.done` called later.
  virtual void Translate(TranslationJob job) = 0;
};

}  // namespace tessaron

#endif  // TESSARON_SERVICE_TRANSLATION_BACKEND_H_
