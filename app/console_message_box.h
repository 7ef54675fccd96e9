// The OndinaTTS front end's messages as the program shows them: the text is written on the
// console and spoken, then the user's key lets the program go on. The program hands one to
// the engines it installs (engines/system_engines.h).
#ifndef TESSARON_APP_CONSOLE_MESSAGE_BOX_H_
#define TESSARON_APP_CONSOLE_MESSAGE_BOX_H_

#include <string>

#include "frontend/message_box.h"

namespace tessaron {

// Needs the program's console and speech (speech/runtime.h).
class ConsoleMessageBox final : public frontend::MessageBox {
 public:
  void Show(const std::string& text) override;
};

}  // namespace tessaron

#endif  // TESSARON_APP_CONSOLE_MESSAGE_BOX_H_
