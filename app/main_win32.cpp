// tessaron.exe: the talking translator on Windows. main() makes the program's parts on the
// Windows devices (the console's own window, waveOut) and hands over to the main sequence
// (app/program.h). The arguments come in the system's code page, which for the languages
// this program serves is the program's own.
#include <memory>
#include <string>
#include <vector>

#include "app/console_message_box.h"
#include "app/first_run.h"
#include "app/program.h"
#include "app/program_runtime.h"
#include "console/console.h"
#include "engines/system_engines.h"
#include "speech/audio_device.h"
#include "speech/routing.h"
#include "speech/speech_control.h"

int main(int argc, char** argv) {
  using namespace tessaron;
  // Before anything reads a setting (the window's settings are read as it is made): the
  // first run installs the configuration.
  std::string config_file;
  const ConfigSetUp config = SetUpConfiguration(&config_file);
  // Every part of the program, made in order; never destroyed, as the program ends through
  // DoneConsole.
  ProgramRuntime runtime(RuntimeParts{
      .console = {}, .audio = MakeSystemAudioDevice(), .tone_audio = MakeSystemAudioDevice()});
  BindStandardStreams();
  InstallSystemEngines({.sound = &runtime.speech().player(),
                        .ondina_messages = std::make_unique<ConsoleMessageBox>(),
                        .refused = PlayBuzz,
                        .say_natively = SpeakNatively});
  TessaronMain(runtime, std::vector<std::string>(argv + 1, argv + argc), config);
}
