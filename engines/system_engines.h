// Installs the real engines of this system in the dispatcher: espeak-ng for type 4 (and
// every type other than 3, 5 and 54), Speech Dispatcher for types 5 and 54, one connection
// each, and OndinaTTS for type 3, which reads its settings now. The OndinaTTS front end
// shows its data-file faults on the console, or on standard error when `console_messages`
// is false (a command that has no console to answer on).
#ifndef TESSARON_ENGINES_SYSTEM_ENGINES_H_
#define TESSARON_ENGINES_SYSTEM_ENGINES_H_

namespace tessaron {

void InstallSystemEngines(bool console_messages = true);

}  // namespace tessaron

#endif  // TESSARON_ENGINES_SYSTEM_ENGINES_H_
