// The main sequence on the headless console: start-up with its banner and command line,
// the usage path, shut-down, and one whole interactive run whose screen is compared with
// what was spoken.
#include "app/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "app/app_testing.h"
#include "app/languages.h"
#include "app/messages.h"
#include "app/own_translator.h"
#include "app/translation_state.h"
#include "base/config.h"
#include "console/console.h"
#include "speech/speech_control.h"
#include "speech/speech_state.h"

namespace tessaron {
namespace {

class ProgramTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The program starts speech itself.
    EndSpeech();
    Forget();
  }
};

TEST_F(ProgramTest, TheBannerIsSaidExceptItsSecondLineAndTheVoicesArePrepared) {
  TInfoSAPI english;
  english.modeName = "English (America)";
  voices_->voices = {english};
  EXPECT_EQ(StartUp({}), StartOutcome::kReady);
  EXPECT_TRUE(Translation().Interactive);
  const Names said = Said();
  ASSERT_GE(said.size(), 2u);
  EXPECT_EQ(said[0], MessageText("TRINIC"));
  EXPECT_EQ(said[1], "2.0");
  EXPECT_EQ(said.size(), 2u);
  EXPECT_EQ(console_.ScreenRow(1), Padded(MessageText("TRINIC") + "2.0"));
  EXPECT_EQ(console_.ScreenRow(4), Padded(MessageText("TRGOOGLE")));
  EXPECT_EQ(ReadScreenAttr(1, 4) & 0x0F, 2);  // green
  EXPECT_EQ(GetTextAttr() & 0x0F, 15);
  EXPECT_EQ(Setting("en"), "4,1");
}

// A home that could not take the configuration: the user hears why after the banner. The
// local service named in the settings is the fixture's, so no service of our own starts.
TEST_F(ProgramTest, ARunOnATemporaryConfigurationSaysSoAfterTheBanner) {
  EXPECT_EQ(StartUp({}, ConfigSetUp::kTemporary), StartOutcome::kReady);
  const Names said = Said();
  ASSERT_EQ(said.size(), 3u);
  EXPECT_EQ(said[1], "2.0");
  EXPECT_EQ(said[2], MessageText("TRCFGNAO"));
}

// The settings name the local service's default address and nothing answers there: the
// service program of the build tree is started, and ShutDown stops it.
TEST_F(ProgramTest, TheOwnServiceIsStartedForTheDefaultAddressAndStoppedAtTheEnd) {
  ASSERT_TRUE(WriteConfigValue("TESSARON", "SERVIDOR", ""));
  if (DefaultServiceAnswers()) GTEST_SKIP() << "127.0.0.1:7654 is in use";
  EXPECT_EQ(StartUp({}), StartOutcome::kReady);
  const Names said = Said();
  EXPECT_EQ(std::count(said.begin(), said.end(), MessageText("TRSRVNAO")), 0);
  EXPECT_TRUE(DefaultServiceAnswers());
  ShutDown();
  EXPECT_FALSE(DefaultServiceAnswers());
}

TEST_F(ProgramTest, AKeyCutsTheBannerShortAndStaysForTheReader) {
  engine_->busy_per_utterance = 1000;  // each text would keep the engine busy for long
  const int64_t start = Now();
  console_.PressKeyAt(start + 250, kVkDown);
  EXPECT_EQ(StartUp({}), StartOutcome::kReady);
  EXPECT_LT(Now() - start, 1000);
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), 80);
}

TEST_F(ProgramTest, TheCommandLineGivesTheBatchFields) {
  const std::string source = PathOf("fonte.txt");
  std::ofstream(source) << "casa\n";
  using Args = std::vector<std::string>;
  static const struct {
    Args args;
    const char* target;
  } kCases[] = {
      {{"pt", "en", "SOURCE", "out.txt"}, "out.txt"},
      {{"pt", "en", "SOURCE"}, ""},
      {{"pt", "en", "SOURCE", "a b.txt", "extra", "more"}, "a b.txt"},
  };
  for (const auto& c : kCases) {
    Args args = c.args;
    std::replace(args.begin(), args.end(), std::string("SOURCE"), source);
    EXPECT_EQ(StartUp(args), StartOutcome::kReady);
    const TranslationState& state = Translation();
    EXPECT_FALSE(state.Interactive);
    EXPECT_EQ(state.SourceLanguage, "pt");
    EXPECT_EQ(state.TargetLanguage, "en");
    EXPECT_EQ(state.SourceFileName, source);
    EXPECT_EQ(state.TargetFileName, c.target);
    EndSpeech();
  }
}

TEST_F(ProgramTest, AnUnusableCommandLineGivesTheUsageAndWaitsForEnter) {
  const Names kUsage = {MessageText("TRUSO1"), MessageText("TRUSO2"), MessageText("TRUSO3"),
                        MessageText("TRENTER")};
  using Args = std::vector<std::string>;
  static const struct {
    Args args;
    bool missing_file;
  } kCases[] = {
      {{"pt"}, false},
      {{"pt", "en"}, false},
      {{"pt", "en", "/nao/existe.txt", "out.txt"}, true},
      {{"pt", "en", "/tmp"}, true},  // a directory is no file to translate
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args.size());
    Send({Text("\r")});
    Forget();
    EXPECT_EQ(StartUp(c.args), StartOutcome::kUsageShown);
    EXPECT_EQ(console_.ScriptLeft(), 0u);  // Enter was read
    Names said = Said();
    ASSERT_GE(said.size(), 2u + kUsage.size());
    said.erase(said.begin(), said.begin() + 2);  // the banner
    Names expected = kUsage;
    if (c.missing_file) expected.insert(expected.begin(), MessageText("TRARQNAO"));
    EXPECT_EQ(said, expected);
    EXPECT_FALSE(Speech().engine_active());  // speech has been ended
  }
}

TEST_F(ProgramTest, ShutDownSaysGoodbyeAndEndsSpeech) {
  ASSERT_EQ(StartUp({}), StartOutcome::kReady);
  Forget();
  ShutDown();
  EXPECT_EQ(Said(), Names{MessageText("TRFIM")});
  EXPECT_FALSE(Speech().engine_active());
  EXPECT_NE(console_.ScreenText().find("\nFim do Tessaron"), std::string::npos);
}

TEST_F(ProgramTest, TheWindowTitleIsSetAfterStartUp) {
  ASSERT_EQ(StartUp({}), StartOutcome::kReady);
  EXPECT_NE(console_.Title(), "Tessaron");
  Send({Key(kVkEscape), Text("n")});
  EXPECT_EQ(RunTranslation(), 0);
  EXPECT_EQ(console_.Title(), "Tessaron");
}

// Batch mode: the file job to the target file, exit code 0 when every line was translated,
// 1 when the service is gone (the lines then keep their original text).
TEST_F(ProgramTest, TheBatchJobTranslatesTheFileAndItsExitCodeSaysWhetherAllWent) {
  const std::string source = PathOf("tres.txt");
  std::ofstream(source, std::ios::binary) << "um\ndois\ntr\xeas\n";
  static const struct {
    bool service;
    int exit_code;
    const char* target;
  } kCases[] = {
      {true, 0, "en: um\r\nen: dois\r\nen: tr\xeas\r\n"},
      {false, 1, "um\r\ndois\r\ntr\xeas\r\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.exit_code);
    const std::string target = PathOf(c.service ? "com.txt" : "sem.txt");
    if (!c.service) {
      ASSERT_TRUE(WriteConfigValue("TESSARON", "SERVIDOR", "127.0.0.1:1"));
    }
    ASSERT_EQ(StartUp({"pt", "en", source, target}), StartOutcome::kReady);
    EXPECT_EQ(RunTranslation(), c.exit_code);
    EXPECT_EQ(ReadFile(target), c.target);
    ShutDown();
  }
}

// One whole interactive run: a phrase typed and translated to the screen, "s" for more, a
// pass given up, "n". Every text the program writes is heard, in order, except the texts
// written without speaking, listed here; the widgets' own drawings (menu entries, heard
// when the user reaches them, and the typed characters, heard as typed) are left aside.
TEST_F(ProgramTest, EverythingWrittenInAWholeRunIsHeard) {
  Send({Key(kVkDown), Text("\r"), Text("\r"),  // Português para Inglês
        Text("\r"), Text("\r"),                // a typed line, to the screen
        Text("casa\r"), Text("\r"),            // the phrase, then Enter in the editor
        Text("\r"),                            // the end of the phrases
        Text("s"), Key(kVkEscape), Text("n")});
  console_.RecordWrites();
  ASSERT_EQ(StartUp({}), StartOutcome::kReady);
  EXPECT_EQ(RunTranslation(), 0);
  ShutDown();
  EXPECT_EQ(console_.ScriptLeft(), 0u);

  // Texts the widgets draw.
  std::set<std::string> widget_texts = {"c", "ca", "cas", "casa", "s", "n"};
  for (const TLingua& l : Languages) widget_texts.emplace(l.Name);
  for (const char* key : {"TREDICAO", "TRTRARQ", "TRAREATR", "TREDITAV"}) {
    widget_texts.insert(MessageText(key));
  }
  const Names said = Said();
  std::vector<std::string> unheard;
  size_t from = 0;
  const std::vector<std::string> writes = console_.Writes();
  for (std::string piece : writes) {
    std::erase(piece, '\r');
    std::erase(piece, '\n');
    const size_t first = piece.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    piece = piece.substr(first, piece.find_last_not_of(' ') - first + 1);
    if (widget_texts.contains(piece)) continue;
    size_t j = from;
    while (j < said.size() && said[j].find(piece) == std::string::npos) ++j;
    if (j == said.size()) {
      unheard.push_back(piece);
    } else {
      from = j;
    }
  }
  const std::string kHeader = MessageText("TRINIC");
  EXPECT_EQ(unheard, (std::vector<std::string>{
                         MessageText("TRGOOGLE"),  // written with a negative count
                         kHeader.substr(0, kHeader.size() - 1), "2.0",  // the phrases' screen
                         kHeader.substr(0, kHeader.size() - 1), "2.0",  // the header after "s"
                     }));
  EXPECT_NE(std::ranges::find(said, "en: casa"), said.end());
}

}  // namespace
}  // namespace tessaron
