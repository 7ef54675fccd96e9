// Where the front end shows the faults it finds in its data files. The program shows them
// on its console (written, spoken, then a key); outside a console they go to standard
// error. Tests record them.
#ifndef TESSARON_FRONTEND_MESSAGE_BOX_H_
#define TESSARON_FRONTEND_MESSAGE_BOX_H_

#include <string>

namespace tessaron::frontend {

class MessageBox {
 public:
  virtual ~MessageBox() = default;
  // Shows one cp1252 message and returns once the user has seen it.
  virtual void Show(const std::string& text) = 0;
};

// Writes each message as one UTF-8 line on standard error.
class StderrMessageBox final : public MessageBox {
 public:
  void Show(const std::string& text) override;
};

}  // namespace tessaron::frontend

#endif  // TESSARON_FRONTEND_MESSAGE_BOX_H_
