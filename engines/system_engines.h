// Installs the real engines of this system in the dispatcher: espeak-ng for type 4 (and
// every type other than 3, 5 and 54), Speech Dispatcher for types 5 and 54, one connection
// each, and OndinaTTS for type 3, which reads its settings now. What the engines need of the
// layers above them is handed in.
#ifndef TESSARON_ENGINES_SYSTEM_ENGINES_H_
#define TESSARON_ENGINES_SYSTEM_ENGINES_H_

#include <functional>
#include <memory>
#include <string_view>

#include "base/pcm_output.h"
#include "frontend/message_box.h"

namespace tessaron {

struct SystemEngineParts {
  // Where espeak-ng and OndinaTTS play: the runtime's wave player, which must outlive the
  // dispatcher. Not null.
  PcmOutput* sound = nullptr;
  // Where the OndinaTTS front end shows the faults of its data files: the console in the
  // program, standard error in a command that has no console to answer on. Not null.
  std::unique_ptr<frontend::MessageBox> ondina_messages;
  // The sound the user hears when Speech Dispatcher refuses a text (the program's buzz).
  std::function<void()> refused;
  // Says a cp1252 text with the program's own voice and returns when it has been heard: the
  // Windows voices hand it what they could not say. May be empty where no engine uses it.
  std::function<void(std::string_view)> say_natively;
};

void InstallSystemEngines(SystemEngineParts parts);

}  // namespace tessaron

#endif  // TESSARON_ENGINES_SYSTEM_ENGINES_H_
