#include "app/program.h"

#include <sys/stat.h>

#include "app/interactive.h"
#include "app/languages.h"
#include "app/message_voice.h"
#include "app/messages.h"
#include "app/own_translator.h"
#include "app/translate_file.h"
#include "app/translation_state.h"
#include "app/version.h"
#include "base/config.h"
#include "console/console.h"
#include "net/socket.h"
#include "speech/routing.h"
#include "speech/speech_control.h"

namespace tessaron {
namespace {

// The line awaited after a message the user must read before the program ends with
// `exit_code`. Closing the window, or standard input at its end, ends it with the same code:
// the program failed however the wait ends.
void AwaitLine(int exit_code) {
  SetClosingExitCode(exit_code);
  char line[256];
  ReadBuf(line, sizeof line);
}

// A source file the job can open: anything but a directory.
bool SourceFileExists(const std::string& name) {
  struct stat st;
  return !name.empty() && stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

void Banner() {
  TextBackground(1);
  SayMessage("TRINIC", 0);
  WriteLnSpoken(kVersion);
  TextBackground(0);
  WriteString("\r\n\r\n");
  TextColor(2);
  SayMessage("TRGOOGLE", -2);
  TextColor(15);
  // A key pressed meanwhile cuts the banner short.
  while (IsSpeaking()) Delay(100);
}

// Usage: no farewell follows and the socket layer is never started.
void Usage() {
  SayMessage("TRUSO1", 1);
  SayMessage("TRUSO2", 1);
  SayMessage("TRUSO3", 2);
  SayMessage("TRENTER", 1);
  AwaitLine(kUsageExit);
  EndSpeech();
}

}  // namespace

StartOutcome StartUp(const std::vector<std::string>& arguments, ConfigSetUp config) {
  // The program directory is where the recordings of messages are looked for.
  std::string error;
  if (InitSpeech(0, ConfigValue("TESSARON", "DIRTESSARON"), &error) != 0) {
    WriteString(error);
    AwaitLine(kSpeechFailedExit);
    return StartOutcome::kSpeechFailed;
  }
  Banner();
  if (config == ConfigSetUp::kTemporary) SayMessage("TRCFGNAO", 1);
  PrepareLanguageVoices();

  TranslationState& state = Translation();
  state.Interactive = arguments.empty();
  if (!state.Interactive) {
    if (arguments.size() < 3) {
      Usage();
      return StartOutcome::kUsageShown;
    }
    std::string* fields[] = {&state.SourceLanguage, &state.TargetLanguage, &state.SourceFileName,
                             &state.TargetFileName};
    for (size_t i = 0; i < 4; ++i) *fields[i] = i < arguments.size() ? arguments[i] : "";
    if (!SourceFileExists(state.SourceFileName)) {
      SayMessage("TRARQNAO", 2);
      Usage();
      return StartOutcome::kUsageShown;
    }
  }
  // A socket layer that cannot start shows up as unreachable service at each request.
  NetStart();
  if (StartOwnTranslator() == OwnTranslator::kFailed) SayMessage("TRSRVNAO", 1);
  return StartOutcome::kReady;
}

int RunTranslation() {
  SetConsoleTitle("Tessaron");
  const TranslationState& state = Translation();
  if (state.Interactive) {
    RunInteractive();
    return 0;
  }
  return TranslateFile(state.SourceFileName, 'A', state.TargetFileName) ? 0 : 1;
}

void ShutDown() {
  WriteString("\r\n");
  SayMessage("TRFIM", 0);
  NetStop();
  StopOwnTranslator();
  EndSpeech();  // the farewell is heard to its end
}

// Everything below acts on the runtime's owners through the modules' free functions; the
// runtime is asked for so that no caller can reach this without having made one.
void TessaronMain(ProgramRuntime& /*runtime*/, const std::vector<std::string>& arguments,
                  ConfigSetUp config) {
  const SpeechMessages messages;  // for the whole run: DoneConsole ends the process
  switch (StartUp(arguments, config)) {
    case StartOutcome::kSpeechFailed:
      DoneConsole(kSpeechFailedExit);
    case StartOutcome::kUsageShown:
      DoneConsole(kUsageExit);
    case StartOutcome::kReady:
      break;
  }
  const int code = RunTranslation();
  ShutDown();
  DoneConsole(code);
}

}  // namespace tessaron
