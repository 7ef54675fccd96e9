#include "console/real_time_pacer.h"

#include <chrono>
#include <thread>

namespace tessaron {
namespace {

// The alarm arms the next one: the flag outlives the pacer, as the last alarm may run after it.
void Arm(FakeClock* clock, std::shared_ptr<bool> running) {
  clock->AddAlarm(clock->NowMs() + 1, [clock, running] {
    if (!*running) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Arm(clock, running);
  });
}

}  // namespace

RealTimePacer::RealTimePacer(FakeClock* clock) : running_(std::make_shared<bool>(true)) {
  Arm(clock, running_);
}

}  // namespace tessaron
