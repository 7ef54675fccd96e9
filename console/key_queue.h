// The 64-byte key queue with its admission limits. A key that does not fit is dropped
// without a sound, so a flood of keys can never block the program or grow memory.
#ifndef TESSARON_CONSOLE_KEY_QUEUE_H_
#define TESSARON_CONSOLE_KEY_QUEUE_H_

#include <cstring>

namespace tessaron {

class KeyQueue {
 public:
  static constexpr int kCapacity = 64;

  int size() const { return count_; }
  bool empty() const { return count_ == 0; }
  void Clear() { count_ = 0; }

  // A one-byte key (a character): while fewer than 64 bytes are queued.
  bool PushChar(unsigned char b) {
    if (count_ >= kCapacity) return false;
    bytes_[count_++] = b;
    return true;
  }
  // A two-byte key (0 and its code): while at most 62 bytes are queued.
  bool PushExtended(unsigned char code) {
    if (count_ > kCapacity - 2) return false;
    bytes_[count_++] = 0;
    bytes_[count_++] = code;
    return true;
  }
  // A character of the Braille keyboard: while at most 63 bytes are queued.
  bool PushBraille(unsigned char b) { return PushChar(b); }

  // Removes the first one-byte key equal to b (the code byte of a two-byte key does not
  // count); the keys behind it move up. False, with the queue unchanged, when none is queued.
  bool Take(unsigned char b) {
    for (int i = 0; i < count_; ++i) {
      if (bytes_[i] == 0) {
        ++i;  // skip the code of a two-byte key
        continue;
      }
      if (bytes_[i] == b) {
        --count_;
        std::memmove(bytes_ + i, bytes_ + i + 1, count_ - i);
        return true;
      }
    }
    return false;
  }

  // Removes the first key when it is the one-byte key b; false, with the queue unchanged,
  // otherwise.
  bool TakeFirst(unsigned char b) {
    if (count_ == 0 || bytes_[0] != b) return false;
    Pop();
    return true;
  }

  // The first byte; the queue must not be empty.
  unsigned char Pop() {
    unsigned char b = bytes_[0];
    --count_;
    std::memmove(bytes_, bytes_ + 1, count_);
    return b;
  }

 private:
  unsigned char bytes_[kCapacity] = {};
  int count_ = 0;
};

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_KEY_QUEUE_H_
