// Offline translation between English, Spanish, Portuguese, French and Italian with the
// Apertium pairs Debian ships. Pairs without an Apertium package of their own go through
// Spanish, which every installed pair has on one side.
#ifndef TESSARON_SERVICE_TRANSLATOR_H_
#define TESSARON_SERVICE_TRANSLATOR_H_

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "service/pipeline_worker.h"
#include "service/start_gate.h"
#include "service/translation_backend.h"
#include "service/turn_order.h"

namespace tessaron {

// The Apertium modes that take `source` to `target`, in order (one, or two through Spanish).
// Empty when the languages are equal or no route exists.
std::vector<std::string> TranslationRoute(std::string_view source, std::string_view target);

// Thread-safe. Owns one warm pipeline, with its own thread and queue, per mode: requests for
// one pipeline take turns, different pipelines work in parallel, and a pipeline that is
// stalled holds up only its own queue. Under a load that one pipeline cannot keep up with,
// every queue keeps to one order of the requests (see turn_order.h), so that the requests of
// the other pairs do not take the CPU from the older ones waiting for it. A pivot's hop uses the
// same pipeline as the direct pair of that mode (its output unmarked afterwards, see
// StripUnknownMarks), so a user of both pays for one.
//
// Memory stays bounded: a pipeline idle for `options.idle_ms` ends its stages, and when a
// pipeline starts, the least recently used idle ones are retired until at most `max_stages`
// stages stay warm (0: no cap). A busy pipeline is never retired, so the cap may be passed
// for as long as more pipelines than it holds are in use at once. Retiring happens on the
// retired pipeline's own thread: no request waits for it. So does starting, with the loading
// stages held while other pipelines have work (see start_gate.h): a cold start does not slow
// the warm answers of other pairs.
class Translator final : public TranslationBackend {
 public:
  explicit Translator(std::string modes_dir = "/usr/share/apertium/modes",
                      PipelineWorkerOptions options = {}, size_t max_stages = 0);
  ~Translator();  // jobs still waiting are done with an error
  Translator(const Translator&) = delete;
  Translator& operator=(const Translator&) = delete;

  void Translate(TranslationJob job) override;

  // Translate, waiting for the result.
  TranslationResult TranslateNow(std::string_view source, std::string_view target,
                                 std::string_view text);

  // The stages' process ids of a running pipeline, by mode. For tests.
  std::vector<pid_t> StagePids(const std::string& mode);

 private:
  struct Route;
  void Step(std::shared_ptr<Route> route);
  // Null when the mode file is missing or unreadable.
  PipelineWorker* WorkerFor(const std::string& mode);
  // On `starting`'s thread, before its `stages` start: asks the least recently used idle
  // pipelines to retire until the warm stages fit under the cap.
  void MakeRoom(PipelineWorker* starting, size_t stages);

  const std::string modes_dir_;
  StartGate start_gate_;  // before the workers, which use it
  TurnOrder turn_order_;  // likewise
  const PipelineWorkerOptions options_;
  const size_t max_stages_;
  std::mutex mu_;
  bool stopping_ = false;
  std::map<std::string, std::unique_ptr<PipelineWorker>> workers_;
};

}  // namespace tessaron

#endif  // TESSARON_SERVICE_TRANSLATOR_H_
