#include "app/translation_jobs.h"

#include <string>
#include <vector>

#include "app/messages.h"
#include "app/result_delivery.h"
#include "app/screen_result.h"
#include "app/translation_request.h"
#include "app/translation_state.h"
#include "app/version.h"
#include "console/console.h"
#include "console_ui/line_editor.h"
#include "speech/routing.h"

namespace tessaron {
namespace {

// The clipboard text is read as into an area of 64 001 bytes: 64 000 characters at most.
constexpr size_t kClipboardLimit = 64000;
// A phrase taken from the clipboard: the first line, at most this long.
constexpr size_t kClipboardPhrase = 149;

}  // namespace

bool TranslatePhrase(char kind, std::string_view phrase) {
  const TranslationState& state = Translation();
  std::string translation, status;
  const FetchResult result =
      FetchTranslation(phrase, state.SourceLanguage, state.TargetLanguage, &translation, &status);
  bool delivered = false;
  // A cut or abandoned request has been said as such already; it has no status to add.
  if (result != FetchResult::kIncomplete && result != FetchResult::kAbandoned) {
    // "HTTP/1.0 200 OK" is said as "200 OK".
    if (const size_t blank = status.find(' '); blank != std::string::npos) {
      status.erase(0, blank + 1);
    }
    if (!status.starts_with("200")) {
      SayMessage("TRERRO", 1);
      WriteLnSpoken(status);
    } else {
      switch (kind) {
        case 'A':
          delivered = WriteResult(translation, state.TargetFileName);
          break;
        case 'L':
          ShowTranslation(translation, state.TargetLanguage);
          delivered = true;
          break;
        case 'T':
          delivered = PutResultOnClipboard(translation);
          break;
        default:
          break;
      }
    }
  }
  WriteString("\r\n");
  return delivered;
}

void WriteScreenHeader(int empty_lines) {
  ClrScr();
  TextBackground(1);
  WriteString(MessageText("TRINIC"));
  WriteString(kVersion);
  WriteString("\r\n");
  TextBackground(0);
  for (int i = 0; i < empty_lines; ++i) WriteString("\r\n");
}

void TranslatePhrases(char kind) {
  WriteScreenHeader(1);
  SayMessage("TRINITRD", 2);
  SayMessage("TRTECFR1", 1);
  SayMessage("TRTECFR2", 1);
  SayMessage("TRTECFR3", 2);
  for (;;) {
    SayMessage("TRTECFRA", 1);
    std::string phrase;
    ReadTypedLine(&phrase);
    if (phrase.empty()) return;
    TranslatePhrase(kind, phrase);
  }
}

void TranslateClipboard(char kind) {
  // One byte more than the limit, to tell a text at the limit from a longer one.
  std::vector<char> area(kClipboardLimit + 2, '\0');
  GetClipboardText(area.data(), area.size());
  std::string text(area.data());
  if (text.size() > kClipboardLimit) {
    SayMessage("TRLIMIT", 2);
    text.resize(kClipboardLimit);
  }
  if (text.size() > kClipboardPhrase) text.resize(kClipboardPhrase);
  if (const size_t cr = text.find('\r'); cr != std::string::npos) text.erase(cr);
  if (const size_t lf = text.find('\n'); lf != std::string::npos) text.erase(lf);
  TranslatePhrase(kind, text);
}

}  // namespace tessaron
