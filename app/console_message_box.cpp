#include "app/console_message_box.h"

#include "console/console.h"
#include "speech/routing.h"
#include "speech/speech_control.h"

namespace tessaron {

void ConsoleMessageBox::Show(const std::string& text) {
  WriteLnSpoken(text);
  // A key pressed while the message is heard silences it and is the one that confirms it.
  WaitWhileSpeaking();
  ReadKey();
}

}  // namespace tessaron
