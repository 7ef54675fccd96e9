/*
 * Pauses stage processes that are still loading with SIGSTOP while warm work runs, and resumes
 * them with SIGCONT. warm_work_ counts nested BeginWarmWork and EndWarmWork calls. loading_ maps
 * each pid to its Stage. Tick lets a stage held for max_hold_ms_ run for run_ms_ before it may be
 * held again. Every method works under mu_, and the destructor resumes everything still held.
 */
#include "service/start_gate.h"

#include <signal.h>

#include "base/monotonic_time.h"

namespace tessaron {

StartGate::~StartGate() {
  std::lock_guard<std::mutex> lock(mu_);
  for (auto& [pid, stage] : loading_) Release(pid, &stage);
}

void StartGate::Hold(pid_t pid, Stage* stage, int64_t now) {
  // A stage already held, or still inside its run window, is left alone. held is set only when the
  // signal was delivered.
  if (stage->held || now < stage->run_until_ms) return;
  if (kill(pid, SIGSTOP) == 0) {
    stage->held = true;
    stage->since_ms = now;
  }
}

void StartGate::Release(pid_t pid, Stage* stage) {
  if (!stage->held) return;
  kill(pid, SIGCONT);
  stage->held = false;
}

void StartGate::BeginWarmWork() {
  std::lock_guard<std::mutex> lock(mu_);
  // Only the step from 0 to 1 holds stages; nested calls just count up.
  if (warm_work_++ > 0 || loading_.empty()) return;
  const int64_t now = MonotonicMs();
  for (auto& [pid, stage] : loading_) Hold(pid, &stage, now);
}

void StartGate::EndWarmWork() {
  std::lock_guard<std::mutex> lock(mu_);
  // Only the last EndWarmWork releases the stages.
  if (--warm_work_ > 0) return;
  for (auto& [pid, stage] : loading_) Release(pid, &stage);
}

void StartGate::Loading(pid_t pid) {
  std::lock_guard<std::mutex> lock(mu_);
  // operator[] adds a fresh Stage for a new pid, which is held at once if warm work is running.
  Stage& stage = loading_[pid];
  if (warm_work_ > 0) Hold(pid, &stage, MonotonicMs());
}

void StartGate::Loaded(pid_t pid) {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = loading_.find(pid);
  if (it == loading_.end()) return;
  Release(pid, &it->second);
  // Released before erasing, so a pid is never dropped from the map while stopped.
  loading_.erase(it);
}

void StartGate::Tick(pid_t pid) {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = loading_.find(pid);
  if (it == loading_.end()) return;
  Stage& stage = it->second;
  const int64_t now = MonotonicMs();
  // A stage held too long is resumed and gets run_until_ms set, so Hold skips it until now passes
  // run_until_ms.
  if (stage.held && now - stage.since_ms >= max_hold_ms_) {
    Release(pid, &stage);
    stage.run_until_ms = now + run_ms_;
  } else if (!stage.held && warm_work_ > 0) {
    Hold(pid, &stage, now);
  }
}

std::vector<pid_t> StartGate::Held() {
  std::lock_guard<std::mutex> lock(mu_);
  std::vector<pid_t> held;
  for (const auto& [pid, stage] : loading_) {
    if (stage.held) held.push_back(pid);
  }
  return held;
}

bool StartGate::WarmWorkInStages() {
  std::lock_guard<std::mutex> lock(mu_);
  return warm_work_ > 0;
}

}  // namespace tessaron
