/*
 * Converts each cp1252 message to UTF-8 and writes it as one line to standard error.
 */
#include "frontend/message_box.h"

#include <cstdio>

#include "base/cp1252.h"

namespace tessaron::frontend {

void StderrMessageBox::Show(const std::string& text) {
  std::string line = Cp1252ToUtf8(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace tessaron::frontend
