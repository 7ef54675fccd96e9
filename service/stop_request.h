// How the service learns that it must end: SIGINT, SIGTERM or SIGHUP on POSIX; Ctrl+C, the
// console closing, log-off or shut-down on Windows. One file per system.
#ifndef TESSARON_SERVICE_STOP_REQUEST_H_
#define TESSARON_SERVICE_STOP_REQUEST_H_

namespace tessaron {

// Called first, before any thread starts: readies the process to serve (on POSIX the
// standard descriptors kept open and the descriptor limit raised) and holds back the stop
// requests for WaitForStopRequest, so that no worker thread is interrupted by one.
void PrepareServiceProcess();

// Blocks until a stop is asked for.
void WaitForStopRequest();

}  // namespace tessaron

#endif  // TESSARON_SERVICE_STOP_REQUEST_H_
