#include "app/interactive.h"

#include <unistd.h>

#include <string_view>

#include "app/languages.h"
#include "app/messages.h"
#include "app/result_delivery.h"
#include "app/translate_file.h"
#include "app/translation_jobs.h"
#include "app/translation_state.h"
#include "base/files.h"
#include "console/console.h"
#include "console_ui/file_chooser.h"
#include "console_ui/file_names.h"
#include "console_ui/option_selector.h"
#include "speech/routing.h"

namespace tessaron {
namespace {

constexpr uint8_t kMenuColour = 4;  // red
constexpr int kFileListRows = 10;

void LineBreak() { WriteString("\r\n"); }

void GiveUp() {
  LineBreak();
  SayMessage("TRDESIST", 1);
}

// A language menu at the cursor; the chosen language's number (1..6), or 0.
int ChooseLanguage() {
  BeginOptions(WhereX(), WhereY(), 15, 10, kMenuColour);
  for (const TLingua& language : Languages) AddOption(language.MessageKey, language.Name);
  return ChooseOption();
}

// A three-option menu at the cursor; the first letter of the chosen text, or 0.
char ChooseKind(std::string_view first, std::string_view second, std::string_view third) {
  BeginOptions(WhereX(), WhereY(), 30, 3, kMenuColour);
  for (std::string_view key : {first, second, third}) AddOption(key, MessageText(key));
  if (ChooseOption() == 0) return 0;
  WriteString(ChosenOption());
  LineBreak();
  const char kind = ChosenOption().front();
  LineBreak();
  return kind;
}

// Asks for a file name; false when the user gave none. The name is a path on disk (UTF-8);
// it is written as the screen shows names.
bool AskFile(std::string_view prompt_key, std::string* name) {
  SayMessage(prompt_key, 1);
  *name = AskFileName(kFileListRows);
  if (name->empty()) return false;
  WriteString(ShownName(*name));
  LineBreak();
  return true;
}

// Whether two names are one file on disk, however each is spelled. By the system's file
// identity: stat()'s inode number is 0 for every file on Windows.
bool SameFile(const std::string& a, const std::string& b) {
  FileIdentity ia, ib;
  return !a.empty() && !b.empty() && GetFileIdentity(a, &ia) && GetFileIdentity(b, &ib) &&
         ia.device == ib.device && ia.file == ib.file;
}

// The file that receives the translations; never the file being translated, which would
// be lost (removed before the job reads it, or written while it reads). False when the user
// gave no name.
bool AskTargetFile(char object, const std::string& source_file, std::string* target_file) {
  for (;;) {
    if (!AskFile("TRINFGER", target_file)) return false;
    if (object != 'A' || !SameFile(source_file, *target_file)) return true;
    SayMessage("TRMESMOA", 1);
  }
}

// One key read and spoken, and a line break; the key byte (0 for an extended key).
unsigned char AskKey(std::string_view message_key) {
  SayMessage(message_key, 0);
  unsigned char key = 0, extended = ' ';
  ReadKeySpoken(&key, &extended);
  LineBreak();
  return key;
}

// One pass: the choices, the existing-file question and the job.
void TranslationPass() {
  TranslationState& state = Translation();
  char object = 0, destination = 0;
  if (!ChooseLanguages(&state.SourceLanguage, &state.TargetLanguage) ||
      !ChooseObjectAndDestination(&object, &destination, &state.SourceFileName,
                                  &state.TargetFileName)) {
    return;
  }
  // Asked whatever the destination: a name kept from an earlier pass counts too.
  if (!state.TargetFileName.empty() && FileExists(state.TargetFileName)) {
    unsigned char key = AskKey("TRARQEXI");
    // A name kept from an earlier pass may be this pass's source: it is not removed.
    while ((key == 'R' || key == 'r') && object == 'A' &&
           SameFile(state.SourceFileName, state.TargetFileName)) {
      SayMessage("TRMESMOA", 1);
      key = AskKey("TRARQEXI");
    }
    if (key == 27) return;
    // A file that cannot be removed is added to instead (the job appends).
    if (key == 'R' || key == 'r') unlink(state.TargetFileName.c_str());
  }
  switch (object) {
    case 'A':
      // Lines collected for the clipboard go through the same replace-or-add question.
      TranslateFile(state.SourceFileName, destination, state.TargetFileName, PutResultOnClipboard);
      break;
    case 'L':
      TranslatePhrases(destination);
      break;
    case 'T':
      TranslateClipboard(destination);
      break;
    default:
      break;
  }
}

}  // namespace

bool ChooseLanguages(std::string* source_code, std::string* target_code) {
  source_code->clear();
  target_code->clear();
  ReserveLines(10);
  SayMessage("TRLINORG", 0);
  int choice = ChooseLanguage();
  if (choice == 0) {
    GiveUp();
    return false;
  }
  *source_code = Languages[choice - 1].Code;
  const std::string source_name = ChosenOption();
  WriteString(source_name);
  LineBreak();

  ReserveLines(10);
  LineBreak();
  SayMessage("TRLINDST", 0);
  choice = ChooseLanguage();
  if (choice == 0) {
    GiveUp();
    return false;
  }
  *target_code = Languages[choice - 1].Code;
  const std::string target_name = ChosenOption();
  WriteString(target_name);
  LineBreak();

  LineBreak();
  SayMessage("TRSELEC", 0);
  TextBackground(5);
  WriteLnSpoken(source_name + MessageText("TRPARA") + target_name);
  TextBackground(0);
  return true;
}

bool ChooseObjectAndDestination(char* object, char* destination, std::string* source_file,
                                std::string* target_file) {
  LineBreak();
  ReserveLines(3);
  SayMessage("TRTIPORI", 0);
  *object = ChooseKind("TREDICAO", "TRTRARQ", "TRAREATR");
  if (*object == 0) {
    GiveUp();
    return false;
  }
  ReserveLines(3);
  SayMessage("TRTIPDST", 0);
  *destination = ChooseKind("TREDITAV", "TRTRARQ", "TRAREATR");
  if (*destination == 0) {
    GiveUp();
    return false;
  }
  ReserveLines(11);
  if (*object == 'A' && !AskFile("TRINFARQ", source_file)) {
    GiveUp();
    return false;
  }
  LineBreak();
  ReserveLines(11);
  if (*destination == 'A' && !AskTargetFile(*object, *source_file, target_file)) {
    GiveUp();
    return false;
  }
  return true;
}

void RunInteractive() {
  for (;;) {
    TranslationPass();
    LineBreak();
    const unsigned char key = AskKey("TRMAIS");
    if (key != 'S' && key != 's') return;
    WriteScreenHeader(2);
  }
}

}  // namespace tessaron
