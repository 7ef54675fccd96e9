// The front end's messages as the program shows them: the text is written on the console
// and spoken, then the user's key lets the program go on.
#ifndef TESSARON_FRONTEND_CONSOLE_MESSAGE_BOX_H_
#define TESSARON_FRONTEND_CONSOLE_MESSAGE_BOX_H_

#include <string>

#include "frontend/message_box.h"

namespace tessaron::frontend {

// Needs the program's console and speech (speech/runtime.h).
class ConsoleMessageBox final : public MessageBox {
 public:
  void Show(const std::string& text) override;
};

}  // namespace tessaron::frontend

#endif  // TESSARON_FRONTEND_CONSOLE_MESSAGE_BOX_H_
