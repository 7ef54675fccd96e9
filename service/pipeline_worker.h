// One pipeline with a thread of its own and a queue in front of it, so that requests for one
// translation direction wait only for that direction: a busy or stalled pipeline holds up its
// own queue, and holds the others only to the order that all the pipelines of one owner
// share (see turn_order.h), in which clients take turns. The thread
// also retires its pipeline, ending the stages, when it has been idle for a while or when
// its owner asks (to keep the number of warm stages down); the next job starts it again.
#ifndef TESSARON_SERVICE_PIPELINE_WORKER_H_
#define TESSARON_SERVICE_PIPELINE_WORKER_H_

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "service/pipeline.h"
#include "service/turn_order.h"

namespace tessaron {

struct PipelineJob {
  std::string client;  // whose turn it is: the client's address
  std::string input;   // stream format
  // The job's place in the turn order; taken by Submit when empty.
  std::optional<TurnOrder::Place> place;
  // True when nobody waits for the answer any more; such a job is skipped. May be empty.
  std::function<bool()> abandoned;
  // Called once on the worker's thread, with the answer when the result is kOk.
  std::function<void(PipelineResult, std::string)> done;
};

struct PipelineWorkerOptions {
  size_t max_waiting = 256;  // jobs in the queue beyond this are refused
  // The time a warm pipeline gets for one input: this much, plus `per_byte_us` for each byte
  // of it. Apertium needs well under a millisecond a byte; the bound is what lets a stalled
  // stage be found (and replaced) soon instead of holding its queue for seconds.
  int base_timeout_ms = 2000;
  int per_byte_us = 2000;
  int start_timeout_ms = 30000;  // for fresh stages to load their dictionaries
  // Jobs in the stages at once, in the queue's order (see Pipeline::TranslateMany): under
  // load they are answered without a round trip through every stage each, and a job that
  // comes while others are in the stages joins them as soon as one is answered.
  // Long texts go fewer at a time: the jobs in the stages keep every stage of the pipeline
  // busy at once, and long texts would then take both cores from the other pairs for long.
  size_t max_in_flight = 16;
  size_t max_in_flight_bytes = 4096;  // a job longer than this goes alone
  // Warm stages that have served no job for this long are ended; 0: never.
  int idle_ms = 0;
  // Shared by the workers of one owner, which it must outlive (see start_gate.h); may be null.
  StartGate* start_gate = nullptr;
  // Shared by the workers of one owner, which it must outlive; null: the worker keeps an
  // order of its own, in which its clients take turns.
  TurnOrder* turn_order = nullptr;
};

class PipelineWorker final {
 public:
  // Called on the worker's thread just before it starts cold stages, with their number; the
  // owner may make room for them then.
  using StartHook = std::function<void(PipelineWorker* worker, size_t stages)>;

  PipelineWorker(std::vector<PipelineStage> stages, PipelineWorkerOptions options = {},
                 StartHook before_start = nullptr);
  ~PipelineWorker();  // Stop
  PipelineWorker(const PipelineWorker&) = delete;
  PipelineWorker& operator=(const PipelineWorker&) = delete;

  // Queues the job. False, without calling job.done, when the queue is full.
  bool Submit(PipelineJob job);

  // The time bound of one input of `bytes` bytes on warm stages.
  int TimeoutMs(size_t bytes) const;

  std::vector<pid_t> StagePids() { return pipeline_.StagePids(); }

  // From any thread; never waits for the retirement. The stages end as soon as no job waits
  // or runs; a job that comes first keeps them warm.
  void RequestRetire();

  // For the owner's choice of what to retire. Stages counted as warm: started or about to
  // start, not yet asked to retire.
  size_t WarmStages() const { return warm_stages_; }
  bool Busy();  // a job waits or runs
  // When the last job ended (or the worker was made), in steady-clock nanoseconds.
  int64_t LastUsedNs() const { return last_used_ns_; }

  // Cuts the job in progress short, does the waiting ones with kFailed and ends the thread;
  // later jobs are refused. Other workers may still Submit meanwhile.
  void Stop();

 private:
  void Work();
  // Waits for jobs whose turn has come, a retirement or the end; the jobs (see TakeLocked),
  // or none.
  std::vector<PipelineJob> Next(bool* retire);
  // With mu_ held: the waiting jobs, in turn, that fit beside `jobs` already in the stages
  // holding `bytes` of input, within max_in_flight and max_in_flight_bytes, as far as the
  // turn order lets them go.
  std::vector<PipelineJob> TakeLocked(size_t jobs, size_t bytes);
  // With mu_ held: shows the turn order this queue's front and whether the stages answer.
  void ShowLocked();
  // Runs `jobs` and every job that comes while they are in the stages.
  void Run(std::vector<PipelineJob> jobs);

  const PipelineWorkerOptions options_;
  std::unique_ptr<TurnOrder> own_order_;  // when the options give none
  TurnOrder* const order_;
  int member_ = -1;
  const StartHook before_start_;
  Pipeline pipeline_;
  std::atomic<size_t> warm_stages_{0};
  std::atomic<int64_t> last_used_ns_{0};
  std::mutex mu_;
  std::condition_variable ready_;
  std::map<TurnOrder::Place, PipelineJob> queue_;  // in turn order
  std::atomic<bool> order_moved_{false};  // another queue's front moved: look at ours again
  int64_t answered_ns_ = 0;               // when the stages last answered; 0: not warm
  bool stopping_ = false;
  bool running_job_ = false;
  bool retire_requested_ = false;
  std::thread thread_;
};

}  // namespace tessaron

#endif  // TESSARON_SERVICE_PIPELINE_WORKER_H_
