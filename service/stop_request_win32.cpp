#include <windows.h>

#include "service/stop_request.h"

namespace tessaron {
namespace {

// Set by the console's handler thread, waited for by the main thread.
HANDLE stop_event = nullptr;

BOOL WINAPI OnConsoleEvent(DWORD kind) {
  switch (kind) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      SetEvent(stop_event);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void PrepareServiceProcess() {
  stop_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void WaitForStopRequest() {
  if (stop_event != nullptr) WaitForSingleObject(stop_event, INFINITE);
}

}  // namespace tessaron
