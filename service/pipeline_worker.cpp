#include "service/pipeline_worker.h"

#include <algorithm>

namespace tessaron {

PipelineWorker::PipelineWorker(std::vector<PipelineStage> stages, PipelineWorkerOptions options)
    : options_(options), pipeline_(std::move(stages), options.start_timeout_ms) {
  thread_ = std::thread([this] { Work(); });
}

PipelineWorker::~PipelineWorker() { Stop(); }

void PipelineWorker::Stop() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    stopping_ = true;
  }
  pipeline_.Interrupt();
  ready_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool PipelineWorker::Submit(PipelineJob job) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (stopping_ || queue_.size() >= options_.max_waiting) return false;
    std::string client = job.client;
    queue_.Push(client, std::move(job));
  }
  ready_.notify_one();
  return true;
}

int PipelineWorker::TimeoutMs(size_t bytes) const {
  int64_t ms = options_.base_timeout_ms + static_cast<int64_t>(bytes) * options_.per_byte_us / 1000;
  return static_cast<int>(std::min<int64_t>(ms, 600000));
}

void PipelineWorker::Work() {
  for (;;) {
    PipelineJob job;
    {
      std::unique_lock<std::mutex> lock(mu_);
      ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) break;
      job = std::move(*queue_.Pop());
    }
    if (job.abandoned && job.abandoned()) {
      job.done(PipelineResult::kFailed, "");
      continue;
    }
    std::string output;
    PipelineResult result = pipeline_.Translate(job.input, TimeoutMs(job.input.size()), &output);
    job.done(result, std::move(output));
  }
  // Shutting down: nobody else will serve what still waits.
  std::unique_lock<std::mutex> lock(mu_);
  while (!queue_.empty()) {
    PipelineJob job = std::move(*queue_.Pop());
    lock.unlock();
    job.done(PipelineResult::kFailed, "");
    lock.lock();
  }
}

}  // namespace tessaron
