// One pipeline with a thread of its own and a queue in front of it, so that requests for one
// translation direction wait only for that direction: a busy or stalled pipeline holds up its
// own queue and no other. The queue serves clients in turn (see fair_queue.h).
#ifndef TESSARON_SERVICE_PIPELINE_WORKER_H_
#define TESSARON_SERVICE_PIPELINE_WORKER_H_

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "service/fair_queue.h"
#include "service/pipeline.h"

namespace tessaron {

struct PipelineJob {
  std::string client;  // whose turn it is: the client's address
  std::string input;   // stream format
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
};

class PipelineWorker final {
 public:
  PipelineWorker(std::vector<PipelineStage> stages, PipelineWorkerOptions options = {});
  ~PipelineWorker();  // Stop
  PipelineWorker(const PipelineWorker&) = delete;
  PipelineWorker& operator=(const PipelineWorker&) = delete;

  // Queues the job. False, without calling job.done, when the queue is full.
  bool Submit(PipelineJob job);

  // The time bound of one input of `bytes` bytes on warm stages.
  int TimeoutMs(size_t bytes) const;

  std::vector<pid_t> StagePids() { return pipeline_.StagePids(); }

  // Cuts the job in progress short, does the waiting ones with kFailed and ends the thread;
  // later jobs are refused. Other workers may still Submit meanwhile.
  void Stop();

 private:
  void Work();

  const PipelineWorkerOptions options_;
  Pipeline pipeline_;
  std::mutex mu_;
  std::condition_variable ready_;
  FairQueue<PipelineJob> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tessaron

#endif  // TESSARON_SERVICE_PIPELINE_WORKER_H_
