// The test launcher: remembers every launch instead of starting anything. Linked by tests
// only.
#ifndef TESSARON_SPEECH_RECORDING_LAUNCHER_H_
#define TESSARON_SPEECH_RECORDING_LAUNCHER_H_

#include <string>
#include <vector>

#include "speech/launcher.h"

namespace tessaron {

// Remembers every launch and answers `result`.
class RecordingLauncher final : public Launcher {
 public:
  struct Started {
    std::string program;
    std::vector<std::string> arguments;
    bool operator==(const Started&) const = default;
  };
  bool Launch(const std::string& program, const std::vector<std::string>& arguments) override {
    started.push_back({program, arguments});
    return result;
  }
  std::vector<Started> started;
  bool result = true;
};

}  // namespace tessaron

#endif  // TESSARON_SPEECH_RECORDING_LAUNCHER_H_
