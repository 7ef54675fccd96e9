#include "service/pipeline.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <deque>

#include "base/monotonic_time.h"

extern char** environ;

namespace tessaron {
namespace {

// Writing to a stage that has died must give EPIPE, not end the whole service.
void IgnoreSigpipeOnce() {
  static const bool done = [] {
    signal(SIGPIPE, SIG_IGN);
    return true;
  }();
  (void)done;
}

// The parent's environment with a UTF-8 character type, which the stages need to read and
// write the text as UTF-8.
std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    std::string_view entry(*e);
    if (entry.starts_with("LC_ALL=") || entry.starts_with("LC_CTYPE=")) continue;
    env.emplace_back(entry);
  }
  env.emplace_back("LC_ALL=C.UTF-8");
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// How often a wait for a loading stage looks at the gate.
constexpr int kGateTickMs = 5;
// What an empty record may grow to on its way through the stages.
constexpr size_t kMaxProbeAnswer = 1 << 16;

void CloseFd(int* fd) {
  if (*fd >= 0) close(*fd);
  *fd = -1;
}

}  // namespace

Pipeline::Pipeline(std::vector<PipelineStage> stages, int start_timeout_ms, StartGate* gate)
    : stages_(std::move(stages)), start_timeout_ms_(start_timeout_ms), gate_(gate) {
  IgnoreSigpipeOnce();
  if (pipe2(interrupt_, O_CLOEXEC | O_NONBLOCK) != 0) interrupt_[0] = interrupt_[1] = -1;
}

Pipeline::~Pipeline() {
  Stop();
  CloseFd(&interrupt_[0]);
  CloseFd(&interrupt_[1]);
}

void Pipeline::Interrupt() {
  interrupted_ = true;
  if (interrupt_[1] >= 0) {
    ssize_t ignored = write(interrupt_[1], "x", 1);
    (void)ignored;
  }
}

std::vector<pid_t> Pipeline::StagePids() {
  std::lock_guard<std::mutex> lock(mu_);
  return pids_;
}

bool Pipeline::Running() {
  std::lock_guard<std::mutex> lock(mu_);
  return !pids_.empty();
}

void Pipeline::Retire(int grace_ms) {
  std::lock_guard<std::mutex> lock(mu_);
  if (pids_.empty()) return;
  // With its input closed the first stage flushes and ends, which closes the input of the
  // next, and so on down the pipeline.
  CloseFd(&to_first_);
  CloseFd(&from_last_);
  const int64_t deadline = MonotonicMs() + grace_ms;
  for (;;) {
    bool running = false;
    for (pid_t& pid : pids_) {
      if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == pid) pid = -1;
      running = running || pid > 0;
    }
    if (!running || MonotonicMs() >= deadline) break;
    usleep(5000);
  }
  Stop();  // kills and reaps what is left
}

bool Pipeline::Loaded(int fd, pid_t pid, int64_t deadline) {
  // A format block passes every stage untouched, and each one flushes at the NUL once it is
  // ready to read.
  static constexpr char kEmpty[] = "[]";
  if (write(to_first_, kEmpty, sizeof kEmpty) != static_cast<ssize_t>(sizeof kEmpty)) return false;
  if (gate_ != nullptr) gate_->Loading(pid);
  bool loaded = false;
  size_t received = 0;
  char chunk[4096];
  for (;;) {
    int64_t left = deadline - MonotonicMs();
    if (left <= 0) break;
    // With a gate, the wait wakes every few milliseconds for it to hold the stage again or
    // let it run.
    if (gate_ != nullptr) left = std::min<int64_t>(left, kGateTickMs);
    pollfd fds[2] = {{fd, POLLIN, 0}, {interrupt_[0], POLLIN, 0}};
    int ready = poll(fds, 2, static_cast<int>(left));
    if (gate_ != nullptr) gate_->Tick(pid);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0 || fds[1].revents != 0) break;
    if (fds[0].revents == 0) continue;
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (memchr(chunk, '\0', n) != nullptr) {
      loaded = true;
      break;
    }
    received += n;
    if (received > kMaxProbeAnswer) break;  // an empty record does not come back so long
  }
  if (gate_ != nullptr) gate_->Loaded(pid);
  return loaded;
}

PipelineResult Pipeline::Start(int64_t deadline) {
  if (stages_.empty()) return PipelineResult::kFailed;
  std::vector<std::string> env = ChildEnvironment();
  std::vector<char*> envp = Pointers(env);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  bool ok = true;
  bool late = false;
  int input[2];
  if (pipe2(input, O_CLOEXEC) != 0) ok = false;
  int stage_in = ok ? input[0] : -1;
  if (ok) to_first_ = input[1];
  for (size_t k = 0; ok && k < stages_.size(); ++k) {
    int next[2];
    if (pipe2(next, O_CLOEXEC) != 0) {
      ok = false;
      break;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, stage_in, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, next[1], STDOUT_FILENO);
    std::vector<std::string> args = stages_[k];
    std::vector<char*> argv = Pointers(args);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), envp.data()) == 0) {
      pids_.push_back(pid);
    } else {
      ok = false;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(stage_in);
    close(next[1]);
    stage_in = next[0];
    // Loading a dictionary takes a stage a good share of a core; started all at once, the
    // stages would take both cores from the warm pipelines of other pairs, and their
    // answers would wait. One stage loads at a time, the next starting when the ones before
    // it pass an empty record on; the last one's passing it says the pipeline is ready.
    if (ok && !Loaded(stage_in, pids_.back(), deadline)) {
      ok = false;
      late = MonotonicMs() >= deadline;
    }
  }
  posix_spawnattr_destroy(&attr);
  if (!ok) {
    if (stage_in >= 0) close(stage_in);
    Stop();
    return late ? PipelineResult::kTimedOut : PipelineResult::kFailed;
  }
  from_last_ = stage_in;
  fcntl(to_first_, F_SETFL, fcntl(to_first_, F_GETFL) | O_NONBLOCK);
  fcntl(from_last_, F_SETFL, fcntl(from_last_, F_GETFL) | O_NONBLOCK);
  return PipelineResult::kOk;
}

void Pipeline::Stop() {
  CloseFd(&to_first_);
  CloseFd(&from_last_);
  for (pid_t pid : pids_) {
    if (pid > 0) kill(pid, SIGKILL);
  }
  for (pid_t pid : pids_) {
    if (pid <= 0) continue;
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  pids_.clear();
}

bool Pipeline::Alive() {
  bool alive = !pids_.empty();
  for (pid_t& pid : pids_) {
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == pid) {
      pid = -1;  // reaped; Stop must not wait for it again
    }
    if (pid <= 0) alive = false;
  }
  return alive;
}

PipelineResult Pipeline::Exchange(std::vector<std::string_view>* inputs, size_t first,
                                  std::vector<int>* timeouts_ms, size_t max_output,
                                  const AnswerSink& sink, const MoreInputs& more,
                                  size_t* answered) {
  *answered = 0;
  std::deque<std::string> marks;  // of the inputs sent and not yet answered, in order
  std::string data;               // what is still to be written
  size_t written = 0;
  size_t sent = first;  // inputs[first, sent) are in `data` or in the stages
  auto send_new = [&] {
    for (; sent < inputs->size(); ++sent) {
      marks.push_back("[tessaron " + std::to_string(++requests_) + "]");
      data += (*inputs)[sent];
      data += marks.back();
      data += '\0';
    }
  };
  send_new();
  std::string received;
  size_t scanned = 0;  // bytes of `received` known to hold no NUL
  int64_t deadline = MonotonicMs() + (*timeouts_ms)[first];
  char chunk[16384];
  for (;;) {
    int64_t left = deadline - MonotonicMs();
    if (left <= 0) return PipelineResult::kTimedOut;
    pollfd fds[3];
    int count = 0;
    int write_slot = -1;
    if (written < data.size()) {
      write_slot = count;
      fds[count++] = {to_first_, POLLOUT, 0};
    }
    int read_slot = count;
    fds[count++] = {from_last_, POLLIN, 0};
    fds[count++] = {interrupt_[0], POLLIN, 0};
    int ready = poll(fds, count, static_cast<int>(left));
    if (ready < 0) {
      if (errno == EINTR) continue;
      return PipelineResult::kFailed;
    }
    if (fds[count - 1].revents != 0) return PipelineResult::kFailed;  // interrupted
    if (write_slot >= 0 && fds[write_slot].revents != 0) {
      ssize_t n = write(to_first_, data.data() + written, data.size() - written);
      if (n > 0) {
        written += n;
        if (written == data.size()) {
          data.clear();
          written = 0;
        }
      } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
        return PipelineResult::kFailed;  // the first stage is gone
      }
    }
    if (fds[read_slot].revents != 0) {
      ssize_t n = read(from_last_, chunk, sizeof chunk);
      if (n == 0) return PipelineResult::kFailed;  // a stage ended
      if (n < 0) {
        if (errno == EAGAIN || errno == EINTR) continue;
        return PipelineResult::kFailed;
      }
      received.append(chunk, n);
      for (size_t nul; (nul = received.find('\0', scanned)) != std::string::npos;) {
        // A NUL without the end mark before it is a stage flushing at the end of its input:
        // one before it died, and the answer is cut.
        size_t end = received.rfind(marks.front(), nul);
        if (end == std::string::npos) return PipelineResult::kFailed;
        sink(first + *answered, PipelineResult::kOk, received.substr(0, end));
        received.erase(0, nul + 1);
        scanned = 0;
        marks.pop_front();
        ++*answered;
        if (more) {
          more(inputs, timeouts_ms);
          send_new();
        }
        if (marks.empty()) return PipelineResult::kOk;
        deadline = MonotonicMs() + (*timeouts_ms)[first + *answered];
      }
      scanned = received.size();
      if (received.size() > max_output) return PipelineResult::kFailed;
    }
  }
}

PipelineResult Pipeline::Translate(std::string_view input, int timeout_ms, std::string* output,
                                   size_t max_output) {
  PipelineResult result = PipelineResult::kFailed;
  output->clear();
  TranslateMany(
      {input}, {timeout_ms},
      [&](size_t, PipelineResult r, std::string text) {
        result = r;
        *output = std::move(text);
      },
      nullptr, max_output);
  return result;
}

void Pipeline::TranslateMany(std::vector<std::string_view> inputs, std::vector<int> timeouts_ms,
                             const AnswerSink& sink, const MoreInputs& more, size_t max_output) {
  std::lock_guard<std::mutex> lock(mu_);
  size_t done = 0;       // inputs handed to the sink
  bool retried = false;  // the input at `done` has had its one more try
  auto give_up = [&](size_t to, PipelineResult result) {
    for (; done < to; ++done) sink(done, result, "");
  };
  while (done < inputs.size()) {
    if (interrupted_) return give_up(inputs.size(), PipelineResult::kFailed);
    bool fresh = false;
    if (!Alive()) {
      Stop();
      const int64_t deadline = MonotonicMs() + start_timeout_ms_;
      PipelineResult started = Start(deadline);
      if (started != PipelineResult::kOk) return give_up(inputs.size(), started);
      // Start has waited for the stages to load their dictionaries, which takes seconds on
      // a busy machine, so the text's own time bound can be short.
      fresh = true;
    }
    size_t answered = 0;
    PipelineResult result;
    {
      WarmWork warm(gate_);
      result = Exchange(&inputs, done, &timeouts_ms, max_output, sink, more, &answered);
    }
    if (answered > 0) retried = false;
    done += answered;
    if (result == PipelineResult::kOk) return;
    // Whatever it was doing, a pipeline that failed a request is not trusted with the next.
    Stop();
    // A warm pipeline may have lost a stage since it was last looked at, or during this
    // request: that deserves one more try on fresh stages. A time-out does not: it would only
    // double the wait.
    if (result == PipelineResult::kTimedOut || fresh || retried) {
      give_up(done + 1, result);
      retried = false;
    } else {
      retried = true;
    }
  }
}

}  // namespace tessaron
