#include "service/pipeline_worker.h"

#include <algorithm>
#include <chrono>
#include <deque>

namespace tessaron {
namespace {

int64_t NowNs() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

constexpr size_t kMaxJobsInOneRun = 4096;
// How often a queue whose front waits for another's looks again without being woken: a
// queue stops holding the others when its stages stop answering, which wakes nobody.
constexpr auto kTurnRecheck = std::chrono::milliseconds(10);

}  // namespace

PipelineWorker::PipelineWorker(std::vector<PipelineStage> stages, PipelineWorkerOptions options,
                               StartHook before_start)
    : options_(options),
      own_order_(options.turn_order == nullptr ? std::make_unique<TurnOrder>() : nullptr),
      order_(options.turn_order != nullptr ? options.turn_order : own_order_.get()),
      before_start_(std::move(before_start)),
      pipeline_(std::move(stages), options.start_timeout_ms, options.start_gate) {
  last_used_ns_ = NowNs();
  member_ = order_->Join([this] {
    order_moved_ = true;
    ready_.notify_all();
  });
  thread_ = std::thread([this] { Work(); });
}

PipelineWorker::~PipelineWorker() {
  Stop();
  order_->Leave(member_);
}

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
    if (!job.place) job.place = order_->Take(job.client, job.input.size());
    const TurnOrder::Place place = *job.place;
    queue_.emplace(place, std::move(job));
    ShowLocked();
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
      jobs = TakeLocked(0, 0);
      if (!jobs.empty()) {
        running_job_ = true;
        return jobs;
      }
      // Older requests of another pipeline go first.
      ready_.wait_for(lock, kTurnRecheck,
                      [this] { return stopping_ || order_moved_.exchange(false); });
      continue;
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
    auto front = queue_.begin();
    const size_t next = front->second.input.size();
    if (jobs + taken.size() > 0 && bytes + next > options_.max_in_flight_bytes) break;
    if (!order_->MayGo(member_, front->first)) break;
    order_->Went(front->first);
    bytes += next;
    taken.push_back(std::move(front->second));
    queue_.erase(front);
  }
  if (!taken.empty()) {
    // Wanted again: whoever asked for the retirement must look elsewhere.
    retire_requested_ = false;
    ShowLocked();
  }
  return taken;
}

void PipelineWorker::ShowLocked() {
  order_->Show(member_, queue_.empty() ? std::nullopt : std::optional(queue_.begin()->first),
               answered_ns_);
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
      // Called after each answer: the stages are warm and answering.
      answered_ns_ = NowNs();
      if (stopping_) return;
      jobs = TakeLocked(held.size(), bytes);
      if (jobs.empty()) ShowLocked();
    }
    add(std::move(jobs), more_inputs, more_timeouts_ms);
  };
  pipeline_.TranslateMany(
      std::move(inputs), std::move(timeouts_ms),
      [&](size_t, PipelineResult result, std::string output) {
        PipelineJob job = std::move(held.front());
        held.pop_front();
        bytes -= job.input.size();
        // Marked used before the caller hears its answer: a request it then makes of
        // another pair may start a pipeline that retires the least recently used one.
        last_used_ns_ = NowNs();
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
      std::lock_guard<std::mutex> lock(mu_);
      answered_ns_ = 0;
      ShowLocked();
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
    PipelineJob job = std::move(queue_.begin()->second);
    queue_.erase(queue_.begin());
    lock.unlock();
    job.done(PipelineResult::kFailed, "");
    lock.lock();
  }
  answered_ns_ = 0;
  ShowLocked();
}

}  // namespace tessaron
