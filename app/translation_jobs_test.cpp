// The jobs against a fake translation service: the status said when it is not 200, the
// typed-phrase loop and its end, the target file, the clipboard as source and as
// destination, and the screen path with its voice switch and the words left untranslated.
#include "app/translation_jobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/app_testing.h"
#include "app/marked_words.h"
#include "app/messages.h"
#include "app/translation_state.h"
#include "base/config.h"
#include "console/console.h"
#include "engines/dispatcher.h"
#include "speech/speech_state.h"

namespace tessaron {
namespace {

class TranslationJobsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Translation().SourceLanguage = "pt";
    Translation().TargetLanguage = "en";
  }
  std::vector<std::string> Phrases() const {
    std::vector<std::string> phrases;
    for (const auto& r : translator_.requests()) phrases.push_back(r.phrase);
    return phrases;
  }
};

TEST_F(TranslationJobsTest, AStatusOtherThan200IsSaidAndNothingDelivered) {
  const std::string target = PathOf("alvo.txt");
  Translation().TargetFileName = target;
  static const struct {
    const char* status_line;
    const char* said;
  } kCases[] = {
      {"HTTP/1.1 302 Found", "302 Found"},
      {"HTTP/1.0 404 Not Found", "404 Not Found"},
      {"HTTP/1.0 200OK", nullptr},  // "200" starts what is left: delivered
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.status_line);
    translator_.SetStatus(c.status_line);
    Forget();
    const bool delivered = TranslatePhrase('A', "casa");
    if (c.said) {
      EXPECT_FALSE(delivered);
      EXPECT_EQ(Said(), (Names{MessageText("TRERRO"), c.said}));
      EXPECT_FALSE(std::filesystem::exists(target));
    } else {
      EXPECT_TRUE(delivered);
      EXPECT_EQ(ReadFile(target), "en: casa\r\n");
    }
  }
  EXPECT_EQ(translator_.requests().size(), 3u);
  EXPECT_EQ(translator_.requests()[0].source, "pt");
  EXPECT_EQ(translator_.requests()[0].target, "en");
}

TEST_F(TranslationJobsTest, AnUnreachableServiceIsSaidAndTheStatusIsEmpty) {
  ASSERT_TRUE(WriteConfigValue("TESSARON", "SERVIDOR", "127.0.0.1:1"));
  EXPECT_FALSE(TranslatePhrase('L', "casa"));
  // The status is empty: an empty line follows the message.
  EXPECT_EQ(Said(), (Names{MessageText("TRNOGOOG"), MessageText("TRERRO"), ""}));
}

TEST_F(TranslationJobsTest, TheTypedPhraseLoopEndsWithEscOrAnEmptyLine) {
  for (const Keys& end :
       {Keys{Text("\r")}, Keys{Key(kVkEscape)}, Keys{Text("ab"), Key(kVkEscape)}}) {
    Send(end);
    Forget();
    TranslatePhrases('A');
    EXPECT_EQ(Phrases(), std::vector<std::string>{});
    const Names said = Said();
    EXPECT_EQ(said,
              (Names{MessageText("TRINITRD"), MessageText("TRTECFR1"), MessageText("TRTECFR2"),
                     MessageText("TRTECFR3"), MessageText("TRTECFRA")}));
    // The fresh screen starts with the header, written without being said.
    EXPECT_EQ(console_.ScreenRow(1), Padded(MessageText("TRINIC") + "2.0"));
    EXPECT_EQ(console_.ScreenRow(3).substr(0, 20), MessageText("TRINITRD"));
    EXPECT_EQ(ReadScreenAttr(1, 1) >> 4, 1);  // on blue
  }
}

TEST_F(TranslationJobsTest, PhrasesToAFileThatDoesNotExistYet) {
  const std::string target = PathOf("novo.txt");
  Translation().TargetFileName = target;
  translator_.Translate("o gato", "the *gato");  // the mark stays in a file
  Send({Text("casa\r"), Text("o gato\r"), Text("\r")});
  TranslatePhrases('A');
  EXPECT_EQ(Phrases(), (std::vector<std::string>{"casa", "o gato"}));
  EXPECT_EQ(ReadFile(target), "en: casa\r\nthe *gato\r\n");
}

TEST_F(TranslationJobsTest, TheFirstLineOfTheClipboardIsTranslated) {
  static const struct {
    const char* name;
    std::string clipboard;
    std::string phrase;
    bool too_big;
  } kCases[] = {
      {"two lines CR LF", "um\r\ndois", "um", false},
      {"two lines LF", "um\ndois", "um", false},
      {"200 characters", std::string(200, 'a'), std::string(149, 'a'), false},
      {"64 000 characters", std::string(64000, 'c'), std::string(149, 'c'), false},
      {"70 000 characters", "linha\r\n" + std::string(70000, 'b'), "linha", true},
      {"empty", "", "", false},
  };
  const std::string target = PathOf("clip.txt");
  Translation().TargetFileName = target;
  std::string expected_file;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    console_.SetClipboard(c.clipboard);
    Forget();
    TranslateClipboard('A');
    ASSERT_FALSE(translator_.requests().empty());
    EXPECT_EQ(translator_.requests().back().phrase, c.phrase);
    const bool said_limit = std::ranges::count(Said(), MessageText("TRLIMIT")) == 1;
    EXPECT_EQ(said_limit, c.too_big);
    expected_file += "en: " + c.phrase + "\r\n";
  }
  EXPECT_EQ(ReadFile(target), expected_file);
}

TEST_F(TranslationJobsTest, ClipboardToClipboardReplacingOrAdding) {
  static const struct {
    const char* key;
    const char* after;
  } kCases[] = {{"S", "en: frase"}, {"N", "frase\r\nen: frase"}};
  for (const auto& c : kCases) {
    console_.SetClipboard("frase");
    Send({Text(c.key)});
    TranslateClipboard('T');
    EXPECT_EQ(console_.Clipboard(), c.after) << c.key;
  }
}

// The screen path: "Editore a resposta.", the target language's voice, the translation
// spoken and shown in the editor, then the standard voice as at start-up.
TEST_F(TranslationJobsTest, TheScreenPathSpeaksInTheTargetVoiceAndRestoresTheStandardOne) {
  ASSERT_TRUE(WriteConfigValue("TESSARON", "en", "4,2"));
  translator_.Translate("casa", "house");
  Send({Key(kVkRight), Text("\r")});  // in the editor: a move, then Enter
  Forget();
  const int standard_opens = engine_->Count("open 0 0 0");
  EXPECT_TRUE(TranslatePhrase('L', "casa"));
  EXPECT_EQ(Said(), Names{MessageText("TREDIT")});  // the standard voice said only that
  // The espeak-ng voice 2 was opened for English and said the translation, then closed.
  const std::vector<std::string>& calls = voices_->calls;
  auto at = [&](const std::string& call) { return std::ranges::find(calls, call) - calls.begin(); };
  ASSERT_LT(at("open 2 140 80"), static_cast<long>(calls.size()));
  EXPECT_LT(at("open 2 140 80"), at("speak house"));
  EXPECT_LT(at("speak house"), at("close"));
  // The standard speech is started again: its engine open, and the same type in use.
  EXPECT_TRUE(Speech().engine_active());
  EXPECT_EQ(CurrentEngineType(), kEngineService);
  EXPECT_EQ(engine_->Count("open 0 0 0"), standard_opens + 1);
  EXPECT_NE(console_.ScreenText().find("\nhouse"), std::string::npos);
}

// Words the translator could not translate: no "*" on the screen or in speech, a colour
// and a sound of their own; other stars are plain text.
TEST_F(TranslationJobsTest, UntranslatedWordsAreShownInColourAndSpokenAfterTheirSound) {
  translator_.Translate("o gato e 2 * 3", "the *gato and 2 * 3");
  Send({Text("\r")});
  Forget();
  const size_t blocks_before = audio_->blocks.size();
  EXPECT_TRUE(TranslatePhrase('L', "o gato e 2 * 3"));
  EXPECT_EQ(Said(), (Names{MessageText("TREDIT"), "the ", "gato", " and 2 * 3"}));
  // The sound came once, between "the " and "gato".
  const std::vector<uint8_t>& sound = UntranslatedWordSound();
  const std::vector<uint8_t> samples(sound.begin() + 44, sound.end());
  int sounds = 0;
  for (size_t i = blocks_before; i < audio_->blocks.size(); ++i) {
    if (audio_->blocks[i].bytes == samples) ++sounds;
  }
  EXPECT_EQ(sounds, 1);
  const Names heard = Heard();
  const auto said_gato = std::ranges::find(heard, "say gato");
  ASSERT_NE(said_gato, heard.end());
  EXPECT_EQ(*(said_gato - 1), "synth");
  // On the screen: the text without the mark, the word in its colour.
  const std::string text = console_.ScreenText();
  const size_t at = text.find("the gato and 2 * 3");
  ASSERT_NE(at, std::string::npos);
  const int row = static_cast<int>(std::count(text.begin(), text.begin() + at, '\n')) + 1;
  EXPECT_EQ(ReadScreenAttr(5, row) & 0x0F, kUntranslatedColour);  // g
  EXPECT_EQ(ReadScreenAttr(8, row) & 0x0F, kUntranslatedColour);  // o
  EXPECT_NE(ReadScreenAttr(1, row) & 0x0F, kUntranslatedColour);
  EXPECT_NE(ReadScreenAttr(9, row) & 0x0F, kUntranslatedColour);
}

}  // namespace
}  // namespace tessaron
