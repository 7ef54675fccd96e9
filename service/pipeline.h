// One warm Apertium pipeline: its stages run as child processes joined by pipes and stay
// running between requests. Each request is written followed by an end mark (a format block
// with the request's number, which the stages pass through untouched) and a NUL; every stage
// runs with null-flush, so the answer comes back followed by a NUL too. A stage that reaches
// the end of its input also writes a NUL, so when a stage dies mid-request the stages after it
// flush a cut answer with a NUL: only an answer that carries its end mark is complete.
#ifndef TESSARON_SERVICE_PIPELINE_H_
#define TESSARON_SERVICE_PIPELINE_H_

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "service/mode_file.h"
#include "service/start_gate.h"

namespace tessaron {

enum class PipelineResult { kOk, kTimedOut, kFailed };

// Thread-safe: one request at a time, the others wait for their turn.
class Pipeline final {
 public:
  // `stages` are exec'ed as given (PATH is searched), stdin to stdout, stderr inherited.
  // While a stage loads, `gate` (may be null; must outlive the pipeline) may hold it for the
  // warm work of other pipelines, and this pipeline's own work counts as warm work there.
  explicit Pipeline(std::vector<PipelineStage> stages, int start_timeout_ms = 30000,
                    StartGate* gate = nullptr);
  ~Pipeline();  // kills the stages
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;

  // Sends `input` (stream format, no NUL) and collects the answer up to its end mark. The
  // stages are started on first use and restarted when one of them has died; fresh stages
  // first answer an empty request within `start_timeout_ms`, as they load their dictionaries,
  // and then get `timeout_ms` for the input like warm ones. A pipeline that does not answer
  // in time is killed, and the next request starts a fresh one; so is one whose answer grows
  // past `max_output` bytes. When a warm pipeline fails the request (a stage died before or
  // during it), the request is tried once more on fresh stages.
  PipelineResult Translate(std::string_view input, int timeout_ms, std::string* output,
                           size_t max_output = 1 << 20);

  // Called for each input of TranslateMany as soon as its answer is complete (or it failed),
  // in input order; `output` is empty unless the result is kOk.
  using AnswerSink = std::function<void(size_t index, PipelineResult result, std::string output)>;

  // Asked, each time an answer has come, for inputs to send after those already given: it
  // appends them to `inputs`, with their time bounds to `timeouts_ms`, or leaves both as they
  // are. A caller that hands on its waiting work this way keeps the stages busy: they never
  // run dry between one group of inputs and the next, which under load costs as much as the
  // translating (every stage waits to be woken in turn as the last input passes through).
  using MoreInputs =
      std::function<void(std::vector<std::string_view>* inputs, std::vector<int>* timeouts_ms)>;

  // Several inputs written at once, each with its own end mark: the stages work on one while
  // the next is already in the pipe, with no round trip between them, which is what keeps a
  // long queue short. Each answer must come within its input's time bound of the one
  // before it (of the start, for the first). Failures are as for Translate, per
  // input: the input the pipeline was on when it failed or ran out of time gets the result
  // (after its one more try on fresh stages for a failure of warm ones), and the inputs
  // after it go on to fresh stages. Inputs that `more` adds are treated alike, and numbered
  // on from the given ones; it returns when every input has its answer and `more` adds none.
  void TranslateMany(std::vector<std::string_view> inputs, std::vector<int> timeouts_ms,
                     const AnswerSink& sink, const MoreInputs& more = nullptr,
                     size_t max_output = 1 << 20);

  // From any thread: the request in progress (and any later one) fails at once. For
  // shutting down.
  void Interrupt();

  // Ends the stages cleanly: their input is closed, so each finishes and exits, and those
  // still running after `grace_ms` are killed. Waits for a request in progress. The next
  // Translate starts fresh stages.
  void Retire(int grace_ms = 500);

  // True while the stages run (they may have died since the last request).
  bool Running();
  size_t stage_count() const { return stages_.size(); }

  // The stages' process ids while running (empty when stopped). For tests.
  std::vector<pid_t> StagePids();

 private:
  // Starts the stages one by one, each once those before it have loaded, all by `deadline`
  // (on the MonotonicMs clock): kTimedOut when a stage was not ready by then.
  PipelineResult Start(int64_t deadline);
  // Sends an empty record into the stages started so far and waits for it on `fd`, the
  // output of the last one, `pid`, which is loading: true once it came through.
  bool Loaded(int fd, pid_t pid, int64_t deadline);
  void Stop();
  bool Alive();
  // Sends inputs[first...] and hands each complete answer to `sink` (indexes counted from
  // 0); *answered counts them. After each answer `more` (may be empty) may add inputs,
  // which are sent too. kOk when every input was answered.
  PipelineResult Exchange(std::vector<std::string_view>* inputs, size_t first,
                          std::vector<int>* timeouts_ms, size_t max_output, const AnswerSink& sink,
                          const MoreInputs& more, size_t* answered);

  const std::vector<PipelineStage> stages_;
  const int start_timeout_ms_;
  StartGate* const gate_;
  int interrupt_[2] = {-1, -1};  // a byte in this pipe ends every wait
  std::atomic<bool> interrupted_{false};
  std::mutex mu_;
  std::vector<pid_t> pids_;
  int to_first_ = -1;      // write end of the first stage's stdin
  int from_last_ = -1;     // read end of the last stage's stdout
  uint64_t requests_ = 0;  // numbers the end marks
};

}  // namespace tessaron

#endif  // TESSARON_SERVICE_PIPELINE_H_
