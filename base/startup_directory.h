// The owner of the start-up directory: where the second copy of KORVAL.INI is looked for,
// and what "@" stands for when the family names no program directory (base/config.h).
// Speech start records the process's current directory in it (RecordStartupDirectory);
// until then the current directory of the moment is used. Current from creation to
// destruction (base/current.h): the runtime makes one (speech/runtime.h), so does each test
// of the configuration; asking for the start-up directory while none exists stops the
// program naming it. Main thread only.
#ifndef TESSARON_BASE_STARTUP_DIRECTORY_H_
#define TESSARON_BASE_STARTUP_DIRECTORY_H_

#include <optional>
#include <string>

#include "base/current.h"

namespace tessaron {

class StartupDirectoryRecord final {
 public:
  StartupDirectoryRecord() : current_(this) {}
  StartupDirectoryRecord(const StartupDirectoryRecord&) = delete;
  StartupDirectoryRecord& operator=(const StartupDirectoryRecord&) = delete;

  // The directory recorded or set; nullopt before either.
  std::optional<std::string>& recorded() { return recorded_; }

 private:
  std::optional<std::string> recorded_;
  Current<StartupDirectoryRecord>::Scope current_;
};

}  // namespace tessaron

#endif  // TESSARON_BASE_STARTUP_DIRECTORY_H_
