#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <initializer_list>

#include "service/stop_request.h"

namespace tessaron {
namespace {

// The stages' pipes must not land on 0, 1 or 2 when this program was started with one of
// them closed.
void KeepStandardDescriptorsOpen() {
  for (int fd = 0; fd < 3; ++fd) {
    if (fcntl(fd, F_GETFD) < 0) open("/dev/null", O_RDWR);
  }
}

// Idle and slow clients each hold a descriptor; the hard limit is what this process may have.
void RaiseDescriptorLimit() {
  rlimit limit = {};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, sig);
  return signals;
}

}  // namespace

void PrepareServiceProcess() {
  KeepStandardDescriptorsOpen();
  RaiseDescriptorLimit();
  // Signals are taken by sigwait below, never by the worker threads.
  const sigset_t signals = StopSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void WaitForStopRequest() {
  const sigset_t signals = StopSignals();
  int sig = 0;
  sigwait(&signals, &sig);
}

}  // namespace tessaron
