// tessaron: the talking translator. main() makes the program's parts on the real devices
// and hands over to the main sequence (app/program.h).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "app/console_message_box.h"
#include "app/first_run.h"
#include "app/program.h"
#include "app/program_runtime.h"
#include "braille_display/brlapi_display.h"
#include "console/console.h"
#include "engines/system_engines.h"
#include "speech/audio_device.h"
#include "speech/routing.h"
#include "speech/speech_control.h"

namespace {

// Standard input, output or error not open (started with "<&-"): /dev/null takes its place,
// so no file the program opens later becomes one of them by accident.
void KeepStandardDescriptorsOpen() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    int null_fd = open("/dev/null", O_RDWR);
    if (null_fd >= 0 && null_fd != fd) {
      dup2(null_fd, fd);
      close(null_fd);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tessaron;
  KeepStandardDescriptorsOpen();
  // Before anything reads a setting (the window's settings are read as it is made): the
  // first run installs the configuration.
  std::string config_file;
  const ConfigSetUp config = SetUpConfiguration(&config_file);
  // Every part of the program, made in order; never destroyed, as the program ends through
  // DoneConsole.
  ProgramRuntime runtime(RuntimeParts{.console = {},
                                      .audio = MakeSystemAudioDevice(),
                                      .tone_audio = MakeSystemAudioDevice(),
                                      .braille_display = MakeBrlapiDisplay()});
  BindStandardStreams();
  InstallSystemEngines({.sound = &runtime.speech().player(),
                        .ondina_messages = std::make_unique<ConsoleMessageBox>(),
                        .refused = PlayBuzz,
                        .say_natively = SpeakNatively});
  TessaronMain(runtime, std::vector<std::string>(argv + 1, argv + argc), config);
}
