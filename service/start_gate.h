// Keeps the start of cold pipelines out of the way of warm ones. A stage that is loading its
// dictionaries wants a core for a good while; on a machine with two, that core is taken from
// the warm pipelines of other pairs, whose answers then wait for it stage after stage. The
// gate holds every loading stage stopped (SIGSTOP) while any warm pipeline has work in its
// stages, and lets it go on (SIGCONT) as soon as none has: warm answers never share the CPU
// with a start, and a start goes on in the gaps between them. So that endless warm work
// cannot keep a start from ever finishing, a stage held for `max_hold_ms` in a row then runs
// for `run_ms` before it may be held again.
#ifndef TESSARON_SERVICE_START_GATE_H_
#define TESSARON_SERVICE_START_GATE_H_

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace tessaron {

// Thread-safe.
class StartGate final {
 public:
  explicit StartGate(int max_hold_ms = 50, int run_ms = 10)
      : max_hold_ms_(max_hold_ms), run_ms_(run_ms) {}
  ~StartGate();  // lets every held stage go on
  StartGate(const StartGate&) = delete;
  StartGate& operator=(const StartGate&) = delete;

  // Warm work in the stages of one pipeline, from its start to its last answer.
  void BeginWarmWork();
  void EndWarmWork();

  // A stage that starts loading, a child of this process, until it is Loaded. Held at once
  // while warm work is in the stages.
  void Loading(pid_t pid);
  // The stage is ready, failed or is about to be killed: it is let go on if it was held.
  void Loaded(pid_t pid);
  // Called every few milliseconds while `pid` loads: holds it again after its run, or lets it
  // run once it has been held for max_hold_ms.
  void Tick(pid_t pid);

  // For tests: the loading stages held now, and whether warm work is in the stages.
  std::vector<pid_t> Held();
  bool WarmWorkInStages();

 private:
  struct Stage {
    bool held = false;
    int64_t since_ms = 0;      // held since
    int64_t run_until_ms = 0;  // not to be held before
  };
  void Hold(pid_t pid, Stage* stage, int64_t now);
  void Release(pid_t pid, Stage* stage);

  const int max_hold_ms_;
  const int run_ms_;
  std::mutex mu_;
  int warm_work_ = 0;
  std::map<pid_t, Stage> loading_;
};

// Warm work for as long as it lives; nothing when `gate` is null.
class WarmWork final {
 public:
  explicit WarmWork(StartGate* gate) : gate_(gate) {
    if (gate_ != nullptr) gate_->BeginWarmWork();
  }
  ~WarmWork() {
    if (gate_ != nullptr) gate_->EndWarmWork();
  }
  WarmWork(const WarmWork&) = delete;
  WarmWork& operator=(const WarmWork&) = delete;

 private:
  StartGate* const gate_;
};

}  // namespace tessaron

#endif  // TESSARON_SERVICE_START_GATE_H_
