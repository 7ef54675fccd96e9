// The event half of the console: events posted from other threads, the pumps and waits,
// and Delay. Only PostEvent and PostWaveDone run off the main thread.
#include <mutex>

#include "console/clock.h"
#include "console/console.h"
#include "console/console_core.h"

namespace tessaron {
namespace {

void Post(const PostedEvents::Posted& event) {
  PostedEvents& q = Core().posted;
  std::lock_guard<std::mutex> lock(q.mu);
  q.events.push_back(event);
  if (q.wake_target) q.wake_target->Wake();
}

// A handler that keeps posting cannot hold the pump forever: one pump serves at most this
// many rounds.
constexpr int kMaxPumpRounds = 64;

// The surface, told first how many key bytes the queue can take now (none while DoneConsole
// discards the queued keys: the program's end reads no more of a terminal or pipe).
Backend* Surface(ConsoleCore& c) {
  if (c.surface) {
    c.surface->SetKeyRoom(c.discarding_keys ? 0 : KeyQueue::kCapacity - c.keys.size());
  }
  return c.surface.get();
}

// The next input event to serve: one WaitMessage already took, else the surface's.
bool NextInput(ConsoleCore& c, InputEvent* event) {
  if (!c.input.empty()) {
    *event = c.input.front();
    c.input.pop_front();
    return true;
  }
  Backend* surface = Surface(c);
  return surface != nullptr && surface->PollEvent(event);
}

}  // namespace

bool PostedPending() {
  PostedEvents& q = Core().posted;
  std::lock_guard<std::mutex> lock(q.mu);
  return !q.events.empty();
}

void ServePosted() {
  ConsoleCore& c = Core();
  PostedEvents& q = c.posted;
  size_t n;
  {
    std::lock_guard<std::mutex> lock(q.mu);
    n = q.events.size();
  }
  // Only what was there when serving began; later posts wait for the next round.
  for (; n > 0; --n) {
    PostedEvents::Posted event;
    {
      std::lock_guard<std::mutex> lock(q.mu);
      if (q.events.empty()) return;
      event = q.events.front();
      q.events.pop_front();
    }
    if (event.wave_done) {
      if (c.wave_done) c.wave_done(event.param1, event.param2);
    } else if (auto hook = c.posted_hooks.find(event.code); hook != c.posted_hooks.end()) {
      const std::function<void()> handler = hook->second;  // it may change the hooks
      handler();
    }
  }
}

void PostEvent(int code) { Post({false, code, 0, 0}); }

void PostWaveDone(uintptr_t param1, uintptr_t param2) { Post({true, 0, param1, param2}); }

void PostedEventHook(int code, std::function<void()> handler) {
  ConsoleCore& c = Core();
  if (handler) {
    c.posted_hooks[code] = std::move(handler);
  } else {
    c.posted_hooks.erase(code);
  }
}

void WaveDoneHook(WaveDoneHandler handler) { Core().wave_done = std::move(handler); }

void PumpMessages() {
  ConsoleCore& c = Core();
  for (int round = 0; round < kMaxPumpRounds; ++round) {
    InputEvent event;
    bool served = PostedPending();
    // One event at a time, so the room a surface is told is the room left.
    while (NextInput(c, &event)) {
      HandleInput(event);
      served = true;
    }
    ServePosted();
    if (!served) return;
  }
}

void WaitMessage() {
  InitConsole();
  ConsoleCore& c = Core();
  for (;;) {
    if (!c.input.empty() || PostedPending() || !c.surface) return;
    InputEvent event;
    Backend* surface = Surface(c);
    if (surface->PollEvent(&event)) {
      c.input.push_back(event);
      return;
    }
    surface->WaitForEvent(-1);
  }
}

void Delay(uint16_t ms) {
  ConsoleCore& c = Core();
  Clock& clock = GetClock();
  const int64_t deadline = clock.NowMs() + ms;
  for (;;) {
    PumpMessages();
    const int64_t now = clock.NowMs();
    if (now >= deadline) return;
    if (Backend* surface = Surface(c)) {
      surface->WaitForEvent(deadline - now);
    } else {
      clock.SleepMs(deadline - now);
    }
  }
}

}  // namespace tessaron
