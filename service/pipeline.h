// One warm Apertium pipeline: its stages run as child processes joined by pipes and stay
// running between requests. Each request is written followed by a NUL; every stage runs
// with null-flush, so the answer comes back followed by a NUL too.
#ifndef TESSARON_SERVICE_PIPELINE_H_
#define TESSARON_SERVICE_PIPELINE_H_

#include <sys/types.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "service/mode_file.h"

namespace tessaron {

enum class PipelineResult { kOk, kTimedOut, kFailed };

// Thread-safe: one request at a time, the others wait for their turn.
class Pipeline final {
 public:
  // `stages` are exec'ed as given (PATH is searched), stdin to stdout, stderr inherited.
  explicit Pipeline(std::vector<PipelineStage> stages, int start_timeout_ms = 30000);
  ~Pipeline();  // kills the stages
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;

  // Sends `input` (stream format, no NUL) and collects the answer up to its NUL. The stages
  // are started on first use and restarted when one of them has died. A pipeline that does
  // not answer within `timeout_ms` (at least `start_timeout_ms` for freshly started stages,
  // which load their dictionaries first) is killed, and the next request starts a fresh
  // one; so is one whose answer grows past `max_output` bytes.
  PipelineResult Translate(std::string_view input, int timeout_ms, std::string* output,
                           size_t max_output = 1 << 20);

  // The stages' process ids while running (empty when stopped). For tests.
  std::vector<pid_t> StagePids();

 private:
  bool Start();
  void Stop();
  bool Alive();
  PipelineResult Exchange(std::string_view input, int timeout_ms, size_t max_output,
                          std::string* output);

  const std::vector<PipelineStage> stages_;
  const int start_timeout_ms_;
  std::mutex mu_;
  std::vector<pid_t> pids_;
  int to_first_ = -1;   // write end of the first stage's stdin
  int from_last_ = -1;  // read end of the last stage's stdout
};

}  // namespace tessaron

#endif  // TESSARON_SERVICE_PIPELINE_H_
