// The program's own translation service: when the settings point at the local service's
// default address and nothing answers there, the program starts tessaron-translator from
// its own directory and stops it at its end. A service already running (started by hand,
// by another user's program, or for a whole school) is left alone.
#ifndef TESSARON_APP_OWN_TRANSLATOR_H_
#define TESSARON_APP_OWN_TRANSLATOR_H_

#include <string>

namespace tessaron {

enum class OwnTranslator {
  kNotNeeded,       // the settings name another service
  kAlreadyRunning,  // something answers on the default address
  kStarted,         // started by us, and listening
  kFailed,          // not found, ended at once, or not listening within the bound
};

// The service program beside the executable in `bin_dir` (an installed bin directory), or
// in the build tree's service directory; "" when there is none.
std::string TranslatorProgram(const std::string& bin_dir);

// Whether something accepts connections on the local service's default address.
bool DefaultServiceAnswers();

// Starts the service when it is needed and waits until it listens: at most kStartLimitMs,
// serving the console meanwhile and clicking once a second. The service ends with the
// program, also when the program is killed.
OwnTranslator StartOwnTranslator();
inline constexpr int kStartLimitMs = 10000;

// Stops the service StartOwnTranslator started (nothing otherwise), waiting a bounded time
// for its end.
void StopOwnTranslator();

}  // namespace tessaron

#endif  // TESSARON_APP_OWN_TRANSLATOR_H_
