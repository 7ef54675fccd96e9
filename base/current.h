// The object a module's free functions act on. A module whose state lives in an owner object
// (the console, the wave player, the synthesizer, speech control, the engine dispatcher)
// keeps the operations the rest of the program calls as free functions; they reach the
// owner that is current. An owner is current for the life of a Scope it holds, and the one
// current before it is current again when that Scope ends, so owners must be created and
// destroyed in nested order (the runtime does so, speech/runtime.h).
#ifndef TESSARON_BASE_CURRENT_H_
#define TESSARON_BASE_CURRENT_H_

#include <atomic>

namespace tessaron {

template <typename T>
class Current {
 public:
  class Scope {
   public:
    // `install` false: a scope that changes nothing (an owner made as a module's idle
    // default, used only while no other owner exists).
    explicit Scope(T* object, bool install = true)
        : installed_(install), previous_(install ? Slot().exchange(object) : nullptr) {}
    ~Scope() {
      if (installed_) Slot().store(previous_);
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    bool installed_;
    T* previous_;
  };

  // The current owner, or nullptr when none exists. Any thread may ask.
  static T* Get() { return Slot().load(); }

 private:
  static std::atomic<T*>& Slot() {
    static std::atomic<T*> slot{nullptr};
    return slot;
  }
};

}  // namespace tessaron

#endif  // TESSARON_BASE_CURRENT_H_
