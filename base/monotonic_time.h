// Milliseconds on the steady clock, for the deadlines of waits that really pass (the service,
// the terminal's Escape timeout, the real console clock). Code that tests drive in fake time
// reads the console's Clock instead.
#ifndef TESSARON_BASE_MONOTONIC_TIME_H_
#define TESSARON_BASE_MONOTONIC_TIME_H_

#include <chrono>
#include <cstdint>

namespace tessaron {

inline int64_t MonotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace tessaron

#endif  // TESSARON_BASE_MONOTONIC_TIME_H_
