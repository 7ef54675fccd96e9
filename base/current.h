// The object a module's free functions act on. A module whose state lives in an owner object
// (the console, the wave player, the synthesizer, speech control, the engine dispatcher)
// keeps the operations the rest of the program calls as free functions; they reach the
// owner that is current. An owner is current for the life of a Scope it holds, and the one
// current before it is current again when that Scope ends, so owners must be created and
// destroyed in nested order (the runtime does so, speech/runtime.h).
//
// There is no stand-in: a free function reached while its owner does not exist would
// otherwise act on nothing, and a user who cannot see the screen would hear nothing and
// never learn why. Required() stops the process instead, naming the missing owner, in
// every build.
#ifndef TESSARON_BASE_CURRENT_H_
#define TESSARON_BASE_CURRENT_H_

#include <atomic>

namespace tessaron {

// Writes "no <owner>: ..." on standard error and aborts.
[[noreturn]] void MissingOwner(const char* owner);

template <typename T>
class Current {
 public:
  class Scope {
   public:
    explicit Scope(T* object) : previous_(Slot().exchange(object)) {}
    ~Scope() { Slot().store(previous_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    T* previous_;
  };

  // The current owner, or nullptr when none exists. Any thread may ask.
  static T* Get() { return Slot().load(); }

  // The current owner; when none exists the process stops with a message that names
  // `owner` (a programming error: the runtime, or a test's, was not made).
  static T& Required(const char* owner) {
    T* current = Get();
    if (current == nullptr) MissingOwner(owner);
    return *current;
  }

 private:
  static std::atomic<T*>& Slot() {
    static std::atomic<T*> slot{nullptr};
    return slot;
  }
};

}  // namespace tessaron

#endif  // TESSARON_BASE_CURRENT_H_
