// Everything the translator runs on. The speech runtime's owners come first (console,
// engines, synthesizer, wave player, speech control; speech/runtime.h), then those of the
// layers above them: the socket layer, the widgets' state and the translation state. They
// are torn down in the reverse order. main() makes one on the real devices; tests of the
// whole sequence make the same owners from their fixtures.
#ifndef TESSARON_APP_PROGRAM_RUNTIME_H_
#define TESSARON_APP_PROGRAM_RUNTIME_H_

#include <utility>

#include "app/translation_state.h"
#include "console_ui/widget_state.h"
#include "net/socket.h"
#include "speech/runtime.h"

namespace tessaron {

class ProgramRuntime final {
 public:
  explicit ProgramRuntime(RuntimeParts parts) : speech_(std::move(parts)) {}
  ProgramRuntime(const ProgramRuntime&) = delete;
  ProgramRuntime& operator=(const ProgramRuntime&) = delete;

  Runtime& speech() { return speech_; }
  TranslationState& translation() { return translation_.state(); }

 private:
  // Members are made in this order and destroyed in the reverse one.
  Runtime speech_;
  SocketLayer sockets_;
  WidgetState widgets_;
  TranslationRecord translation_;
};

}  // namespace tessaron

#endif  // TESSARON_APP_PROGRAM_RUNTIME_H_
