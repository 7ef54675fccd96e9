#include "service/pipeline_worker.h"

#include <algorithm>
#include <chrono>
#include <deque>

namespace tessaron {
namespace {

int64_t NowNs() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

constexpr size_t kMaxJobsInOneRun = 4096;

}  // namespace

PipelineWorker::PipelineWorker(std::vector<PipelineStage> stages, PipelineWorkerOptions options,
                               StartHook before_start)
    : options_(options),
      before_start_(std::move(before_start)),
      pipeline_(std::move(stages), options.start_timeout_ms, options.start_gate) {
  last_used_ns_ = NowNs();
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

void PipelineWorker::RequestRetire() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    retire_requested_ = true;
  }
  warm_stages_ = 0;
  ready_.notify_one();
}

bool PipelineWorker::Busy() {
  std::lock_guard<std::mutex> lock(mu_);
  return running_job_ || !queue_.empty();
}

int PipelineWorker::TimeoutMs(size_t bytes) const {
  int64_t ms = options_.base_timeout_ms + static_cast<int64_t>(bytes) * options_.per_byte_us / 1000;
  return static_cast<int>(std::min<int64_t>(ms, 600000));
}

std::vector<PipelineJob> PipelineWorker::Next(bool* retire) {
  *retire = false;
  std::vector<PipelineJob> jobs;
  std::unique_lock<std::mutex> lock(mu_);
  for (;;) {
    if (stopping_) return jobs;
    if (!queue_.empty()) {
      running_job_ = true;
      return TakeLocked(0, 0);
    }
    if (retire_requested_) {
      retire_requested_ = false;
      *retire = true;
      return jobs;
    }
    const bool warm = pipeline_.Running();
    if (warm && options_.idle_ms > 0) {
      const int64_t left = last_used_ns_ + options_.idle_ms * int64_t{1000000} - NowNs();
      if (left <= 0) {
        *retire = true;
        return jobs;
      }
      ready_.wait_for(lock, std::chrono::nanoseconds(left));
    } else {
      ready_.wait(lock);
    }
  }
}

std::vector<PipelineJob> PipelineWorker::TakeLocked(size_t jobs, size_t bytes) {
  std::vector<PipelineJob> taken;
  const size_t max_jobs = std::max<size_t>(options_.max_in_flight, 1);
  while (!queue_.empty() && jobs + taken.size() < max_jobs) {
    const size_t next = queue_.Peek()->input.size();
    if (jobs + taken.size() > 0 && bytes + next > options_.max_in_flight_bytes) break;
    bytes += next;
    taken.push_back(std::move(*queue_.Pop()));
  }
  // Wanted again: whoever asked for the retirement must look elsewhere.
  if (!taken.empty()) retire_requested_ = false;
  return taken;
}

void PipelineWorker::Run(std::vector<PipelineJob> first) {
  // The jobs given to the stages and not yet answered, oldest first: the stages answer in
  // order. A deque, so that the inputs the pipeline holds views of stay where they are.
  std::deque<PipelineJob> held;
  size_t bytes = 0;  // of the held jobs' inputs
  size_t given = 0;
  auto add = [&](std::vector<PipelineJob> jobs, std::vector<std::string_view>* inputs,
                 std::vector<int>* timeouts_ms) {
    for (PipelineJob& job : jobs) {
      if (job.abandoned && job.abandoned()) {
        job.done(PipelineResult::kFailed, "");
        continue;
      }
      held.push_back(std::move(job));
      inputs->push_back(held.back().input);
      timeouts_ms->push_back(TimeoutMs(held.back().input.size()));
      bytes += held.back().input.size();
      ++given;
    }
  };
  std::vector<std::string_view> inputs;
  std::vector<int> timeouts_ms;
  add(std::move(first), &inputs, &timeouts_ms);
  if (held.empty()) return;
  if (!pipeline_.Running()) {
    warm_stages_ = pipeline_.stage_count();
    if (before_start_) before_start_(this, pipeline_.stage_count());
  }
  auto more = [&](std::vector<std::string_view>* more_inputs, std::vector<int>* more_timeouts_ms) {
    // Bounded, so that under endless load the pipeline's bookkeeping of one run stays small.
    if (given >= kMaxJobsInOneRun) return;
    std::vector<PipelineJob> jobs;
    {
      std::lock_guard<std::mutex> lock(mu_);
      if (stopping_) return;
      jobs = TakeLocked(held.size(), bytes);
    }
    add(std::move(jobs), more_inputs, more_timeouts_ms);
  };
  pipeline_.TranslateMany(
      std::move(inputs), std::move(timeouts_ms),
      [&](size_t, PipelineResult result, std::string output) {
        PipelineJob job = std::move(held.front());
        held.pop_front();
        bytes -= job.input.size();
        job.done(result, std::move(output));
      },
      more);
  warm_stages_ = pipeline_.Running() ? pipeline_.stage_count() : 0;
  last_used_ns_ = NowNs();
}

void PipelineWorker::Work() {
  for (;;) {
    bool retire = false;
    std::vector<PipelineJob> jobs = Next(&retire);
    if (retire) {
      warm_stages_ = 0;
      pipeline_.Retire();
      continue;
    }
    if (jobs.empty()) break;  // stopping
    Run(std::move(jobs));
    std::lock_guard<std::mutex> lock(mu_);
    running_job_ = false;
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
