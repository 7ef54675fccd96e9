// tessaron: the program's current shell, until interactive mode (language and destination
// choice, file chooser, line editor) exists. Start-up and shut-down run as the finished
// program runs them; between them a plain loop translates typed phrases from one language
// to another: Portuguese to English, or the two codes given on the command line. With three
// or four arguments (languages, source file, target file) it runs the file job, which needs
// no key: it also runs with standard input closed, from a script.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "app/message_voice.h"
#include "app/messages.h"
#include "app/translation_request.h"
#include "base/config.h"
#include "console/console.h"
#include "engines/system_engines.h"
#include "net/socket.h"
#include "speech/audio_device.h"
#include "speech/routing.h"
#include "speech/runtime.h"
#include "speech/speech_control.h"

namespace tessaron {
namespace {

constexpr std::string_view kVersion = "2.0";
constexpr std::string_view kNoMultiLine =
    "A tradu\xe7\xe3o multilinha est\xe1 temporariamente proibida";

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
constexpr std::string_view kLanguages[] = {"en", "pt", "es", "fr", "it", "de"};

// The code in lower case when it is one of the languages offered, else "".
std::string KnownLanguage(std::string_view code) {
  std::string lower(code);
  for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  for (std::string_view language : kLanguages) {
    if (lower == language) return lower;
  }
  return "";
}

// Without the synthesizer's data the program cannot speak: the two lines of error text, a
// line awaited so a user can read them, and the end with exit code 1 (so a script sees
// that start-up failed).
void StartSpeech() {
  std::string error;
  // The program directory is where the recordings of messages are looked for.
  if (InitSpeech(0, ConfigValue("TESSARON", "DIRTESSARON"), &error) != 0) {
    WriteBuf(error.data(), static_cast<uint16_t>(error.size()));
    char line[256];
    ReadBuf(line, sizeof line);
    while (KeyPressed()) ReadKey();
    std::exit(1);
  }
  UseSpeechForMessages();
}

void Banner() {
  TextBackground(1);
  SayMessage("TRINIC", 0);
  WriteLnSpoken(kVersion);
  TextBackground(0);
  std::cout << "\n\n";
  TextColor(2);
  SayMessage("TRGOOGLE", -2);
  TextColor(15);
  // A key pressed meanwhile cuts the banner short.
  while (IsSpeaking()) Delay(100);
}

// Usage, a wait for Enter, and the end: no farewell, the socket layer never started.
[[noreturn]] void Usage() {
  SayMessage("TRUSO1", 1);
  SayMessage("TRUSO2", 1);
  SayMessage("TRUSO3", 2);
  SayMessage("TRENTER", 1);
  std::string line;
  std::getline(std::cin, line);
  EndSpeech();
  DoneConsole();
}

// One phrase translated and said, or the service's status said when it gave none.
void TranslatePhrase(std::string_view phrase, std::string_view source, std::string_view target) {
  std::string translation, status;
  const FetchResult result = FetchTranslation(phrase, source, target, &translation, &status);
  // A cut or abandoned request has already been said as such; there is no status to add.
  if (result == FetchResult::kIncomplete || result == FetchResult::kAbandoned) {
    std::cout << '\n';
    return;
  }
  // "HTTP/1.0 200 OK" is said as "200 OK".
  const size_t blank = status.find(' ');
  if (blank != std::string::npos) status.erase(0, blank + 1);
  if (status.starts_with("200")) {
    WriteLnSpoken(translation);
  } else {
    SayMessage("TRERRO", 1);
    WriteLnSpoken(status);
  }
  std::cout << '\n';
}

void TranslatePhrases(std::string_view source, std::string_view target) {
  SayMessage("TRINITRD", 2);
  SayMessage("TRTECFR1", 1);
  std::string phrase;
  for (;;) {
    SayMessage("TRTECFRA", 1);
    if (!std::getline(std::cin, phrase) || phrase.empty()) return;
    TranslatePhrase(phrase, source, target);
  }
}

// The file job: multi-line translation is not available, and it says so. No file is read or
// written.
void TranslateFile(std::string_view source_file, char kind, std::string_view target_file) {
  (void)source_file;
  (void)kind;
  (void)target_file;
  WriteLnSpoken(kNoMultiLine);
}

[[noreturn]] void ShutDown() {
  std::cout << '\n';
  SayMessage("TRFIM", 0);
  NetStop();
  EndSpeech();  // the farewell is heard to its end
  DoneConsole();
}

}  // namespace
}  // namespace tessaron

int main(int argc, char** argv) {
  using namespace tessaron;
  KeepStandardDescriptorsOpen();
  // Every part of the program, made in order; never destroyed, as the program ends through
  // DoneConsole or exit.
  Runtime runtime(RuntimeParts{
      .console = {}, .audio = MakeSdlAudioDevice(), .tone_audio = MakeSdlAudioDevice()});
  BindStandardStreams();
  InstallSystemEngines();
  StartSpeech();
  Banner();

  std::string source = "pt";
  std::string target = "en";
  if (argc >= 4) {
    // Batch mode: the language codes are passed on as given; the source file must exist.
    const std::string source_file = argv[3];
    const std::string target_file = argc >= 5 ? argv[4] : "";
    std::error_code error;
    if (!std::filesystem::exists(source_file, error)) {
      SayMessage("TRARQNAO", 2);
      Usage();
    }
    NetStart();
    SetConsoleTitle("Tessaron");
    TranslateFile(source_file, 'A', target_file);
    ShutDown();
  }
  if (argc != 1) {
    if (argc != 3) Usage();
    source = KnownLanguage(argv[1]);
    target = KnownLanguage(argv[2]);
    for (const char* code : {argv[1], argv[2]}) {
      if (KnownLanguage(code).empty())
        WriteLnSpoken("L\xedngua desconhecida: " + std::string(code));
    }
    if (source.empty() || target.empty()) Usage();
  }

  NetStart();
  SetConsoleTitle("Tessaron");
  TranslatePhrases(source, target);
  ShutDown();
}
