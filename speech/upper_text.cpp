/*
 * Upper-cases text one byte at a time: a to z and every byte from 224 up move down by 32.
 */
#include "speech/routing.h"

namespace tessaron {

std::string UpperText(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || u >= 224) c = static_cast<char>(u - 32);
  }
  return out;
}

}  // namespace tessaron
