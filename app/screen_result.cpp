#include "app/screen_result.h"

#include <string>

#include "app/languages.h"
#include "app/marked_words.h"
#include "app/messages.h"
#include "base/config.h"
#include "console/console.h"
#include "console_ui/line_editor.h"
#include "speech/speech_control.h"

namespace tessaron {
namespace {

// The line editor's field for a translation, as for a typed phrase.
constexpr int kEditorLength = 255;

}  // namespace

void ShowTranslation(std::string_view translation, std::string_view target_language) {
  SayMessage("TREDIT", 1);
  while (IsSpeaking()) Delay(500);
  SelectLanguageVoice(target_language);
  const std::vector<TextRun> runs = SplitMarkedWords(translation);
  SpeakMarkedText(runs);
  std::string text = UnmarkedText(runs);
  ReadLineSpoken(&text, WhereX(), WhereY(), kEditorLength, RunColours(runs));
  EndSpeech();
  // The standard voice, started as at start-up; it started then, so its data is there.
  InitSpeech(0, ConfigValue("TESSARON", "DIRTESSARON"));
}

}  // namespace tessaron
