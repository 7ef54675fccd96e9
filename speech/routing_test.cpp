#include "speech/routing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "braille_display/braille_mirror.h"
#include "braille_display/fake_display.h"
#include "console/console.h"
#include "engines/dispatcher.h"
#include "engines/scripted_adapter.h"
#include "speech/recording_launcher.h"
#include "speech/routing_testing.h"
#include "speech/speech_state.h"
#include "speech/wave_player.h"

namespace tessaron {
namespace {

class RoutingTest : public SpeakingTest {
 protected:
  void SetUp() override {
    SpeakingTest::SetUp();
    RecordAll();
  }
  Names Say(std::string_view text) {
    ForgetHeard();
    SpeakText(text);
    return Heard();
  }
};

TEST_F(RoutingTest, NumbersAndDigits) {
  static const struct {
    const char* text;
    Names heard;
  } kCases[] = {
      {"007", {"_zero", "_zero", "_sete"}},
      {"123456",
       {"_cento", "_e", "_vinte", "_e", "_tres", "_mil", "_e", "_quatroc", "_e", "_cinquen", "_e",
        "_seis"}},
      {"1234567", {"_49", "_50", "_51", "_52", "_53", "_54", "_55"}},
      {"12-34", {"_49", "_50", "_45", "_51", "_52"}},
      {"-5", {"_MENOS", "_cinco"}},
      {"16 17", {"_dezesse", "_dezeset"}},
      {"3.14", {"_tres", "_46", "_quatorz"}},
  };
  for (const auto& c : kCases) EXPECT_EQ(Say(c.text), c.heard) << c.text;
}

TEST_F(RoutingTest, SymbolsPunctuationAndClicks) {
  static const struct {
    const char* text;
    Names heard;
  } kCases[] = {
      {"=====", {"_61", "_61", "_61", "_61", "click"}},
      {"-----", {"_45", "_45", "_45", "_45", "click", "_45"}},
      {"::::://", {"_58", "_58", "_58", "_58", "click", "_58", "_47", "_47"}},
      {"a     b", {"click", "click"}},
      {"a b c d e", {}},
      // The hyphen of a compound word makes no sound.
      {"guarda-chuva", {}},
      {"http://x", {"_58", "_47", "_47"}},
      {"(@)", {"_40", "_64", "_41"}},
  };
  for (const auto& c : kCases) EXPECT_EQ(Say(c.text), c.heard) << c.text;
}

TEST_F(RoutingTest, WwwIsSpelledAndLongerWordsAreNot) {
  Record("_119");
  EXPECT_EQ(Say("www"), Names({"_119", "_119", "_119"}));
  EXPECT_EQ(Say("wwwx"), Names{});
}

TEST_F(RoutingTest, PausesFollowPunctuationOnlyBeforeABlank) {
  // A full stop and a blank: the recording, then 250 ms before the next sound.
  EXPECT_EQ(Say("Fim. 2"), Names({"_46", "_dois"}));
  const int64_t stop_sound = HeardAt(1) - HeardAt(0);
  // A full stop inside a number: no pause.
  EXPECT_EQ(Say("3.2"), Names({"_tres", "_46", "_dois"}));
  const int64_t no_pause = HeardAt(2) - HeardAt(1);
  EXPECT_EQ(stop_sound - no_pause, 250);

  EXPECT_EQ(Say(":2"), Names({"_58", "_dois"}));
  EXPECT_EQ(HeardAt(1) - HeardAt(0) - no_pause, 200);
  EXPECT_EQ(Say(", 2"), Names({"_44", "_dois"}));
  EXPECT_EQ(HeardAt(1) - HeardAt(0) - no_pause, 150);
  // The colon of a web address has no pause.
  EXPECT_EQ(Say("://"), Names({"_58", "_47", "_47"}));
  EXPECT_EQ(HeardAt(1) - HeardAt(0), no_pause);
}

TEST_F(RoutingTest, AClickedHyphenIsStillSaidWithItsPause) {
  EXPECT_EQ(Say("3.2"), Names({"_tres", "_46", "_dois"}));
  const int64_t no_pause = HeardAt(2) - HeardAt(1);
  EXPECT_EQ(Say("----- 2"), Names({"_45", "_45", "_45", "_45", "click", "_45", "_dois"}));
  // Hyphens before hyphens have no pause; the last, before a blank, has the comma pause.
  EXPECT_EQ(HeardAt(1) - HeardAt(0), no_pause);
  EXPECT_EQ(HeardAt(6) - HeardAt(5) - no_pause, 150);
}

TEST_F(RoutingTest, AKeyStopsTheTextAndStaysQueued) {
  console_.TypeTextNow("a");
  EXPECT_EQ(Say("1 2 3"), Names{});
  EXPECT_EQ(ReadKey(), 'a');

  // Pressed while the second number sounds: nothing after it is queued.
  ForgetHeard();
  console_.PressKeyAt(Now() + 30, kVkEscape);
  SpeakText("1 2 3 4 5 6 7 8 9");
  EXPECT_EQ(Heard(), Names({"_um", "_dois"}));
  EXPECT_TRUE(audio_->blocks.back().dropped);
  EXPECT_TRUE(Speech().aborted());
  EXPECT_EQ(ReadKey(), 27);
}

TEST_F(RoutingTest, BadInputNeverBreaksSpeech) {
  audio_->finish_at_once = true;  // tens of thousands of sounds: no need to wait for each
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  Say(all);
  Say("");
  Say(std::string(10000, 'a'));
  // Long prose, mostly words (the cutter's own tests take dense symbol soup this long).
  std::string big;
  while (big.size() < 100000) big += "uma frase comprida com palavras e mais palavras - 7. ";
  const Names heard = Say(big);
  EXPECT_EQ(heard.size(), 3u * (100000 / 53 + 1));
  EXPECT_EQ(Names(heard.begin(), heard.begin() + 3), Names({"_45", "_sete", "_46"}));
  EXPECT_EQ(Say("1"), Names({"_um"}));
}

TEST_F(RoutingTest, SpellTextAndLetters) {
  ForgetHeard();
  SpellText("1+");
  EXPECT_EQ(Heard(), Names({"_49", "_43"}));
  ForgetHeard();
  console_.TypeTextNow("a");
  SpellText("123");
  EXPECT_EQ(Heard(), Names{});
  EXPECT_EQ(ReadKey(), 'a');
  ForgetHeard();
  SpeakLetter('?');
  SpeakLetter('A');  // no recording: silence
  EXPECT_EQ(Heard(), Names({"_63"}));
}

TEST_F(RoutingTest, NamedRecordingsComeFromTheirDirectories) {
  Record("TRBEMVINDO");
  EXPECT_TRUE(RecordingExists("TRBEMVINDO"));
  EXPECT_TRUE(RecordingExists("_zero"));
  EXPECT_FALSE(RecordingExists("_TRBEMVINDO"));
  EXPECT_FALSE(RecordingExists("zero"));
  EXPECT_FALSE(RecordingExists(""));
  ForgetHeard();
  PlaySoundFile("TRBEMVINDO");
  PlaySoundFile("_zero");
  PlaySoundFile("missing");
  EXPECT_EQ(Heard(), Names({"TRBEMVINDO", "_zero"}));
}

TEST_F(RoutingTest, SpeechPauseStepsAndAKeyCutsIt) {
  int64_t start = Now();
  SpeechPause(260);
  EXPECT_EQ(Now() - start, 250);
  SpeechPause(-5);
  SpeechPause(49);
  EXPECT_EQ(Now() - start, 250);
  console_.PressKeyAt(Now() + 100, kVkEscape);
  start = Now();
  SpeechPause(1000);
  EXPECT_EQ(Now() - start, 100);
  EXPECT_EQ(ReadKey(), 27);

  ForgetHeard();
  start = Now();
  SpeakPunctuation(". ");
  SpeakPunctuation(".");
  SpeakPunctuation("");
  EXPECT_EQ(Heard(), Names({"_46", "_46"}));
  EXPECT_EQ(HeardAt(1) - HeardAt(0), 250 + 24);
}

TEST_F(RoutingTest, DialTones) {
  // Each tone's file holds a recording the capture knows by name. The file is there before
  // (empty), so the move must replace it: the C library's rename does not on Windows.
  for (const char* tone : {"dtmf_1", "dtmf_9", "dtmf_X", "dtmf_#"}) {
    WriteLettersFile(std::string(tone) + ".wav", "");
    Record(std::string("_") + tone);
    std::filesystem::rename(letters_ + "_" + tone + ".wav", letters_ + tone + ".wav");
  }
  SetWaveFast(true);
  ForgetHeard();
  const int64_t start = Now();
  DialTones("1*x,#9");
  EXPECT_EQ(Heard(), Names({"_dtmf_1", "_dtmf_X", "_dtmf_#", "_dtmf_9"}));
  ASSERT_FALSE(audio_->blocks.empty()) << "no tone was played";
  EXPECT_EQ(audio_->blocks.back().format.rate, 11025u);  // tones at their own pitch
  EXPECT_TRUE(WaveFast());
  EXPECT_EQ(HeardAt(2) - HeardAt(1), 24 + 100 + 1000);
  EXPECT_GE(Now() - start, 4 * 124 + 1000);
}

TEST_F(RoutingTest, WriteSpokenShowsAndSpeaks) {
  ForgetHeard();
  WriteSpoken("Total: ");
  WriteLnSpoken("42");
  WriteSpoken("x");
  EXPECT_EQ(console_.ScreenText(), "Total: 42\nx");
  EXPECT_EQ(Heard(), Names({"_58", "_quarent", "_e", "_dois"}));
}

// What is said is on the Braille display, and stays there when a key silences it: the user
// reads on what the speech did not finish.
TEST_F(RoutingTest, WhatIsSpokenStaysOnTheBrailleDisplayWhenAKeySilencesIt) {
  auto* display = new FakeBrailleDisplay;
  BrailleMirror mirror{std::unique_ptr<BrailleDisplay>(display)};
  display->Connect(24);
  PumpMessages();
  ForgetHeard();
  console_.PressKeyAt(Now() + 30, kVkEscape);
  WriteLnSpoken("1 2 3 4 5 6 7 8 9");
  EXPECT_EQ(Heard(), Names({"_um", "_dois"}));
  EXPECT_EQ(ReadKey(), 27);
  EXPECT_EQ(display->Cells(), "1 2 3 4 5 6 7 8 9       ");
}

TEST_F(RoutingTest, ReadKeyEchoSpeaksTheKey) {
  Record("_97");
  console_.TypeText("a");
  ForgetHeard();
  EXPECT_EQ(ReadKeyEcho(), 'a');
  EXPECT_EQ(Heard(), Names({"_97"}));
}

TEST_F(RoutingTest, ReadKeySpokenSpeaksTimeOnF8AndEchoesPrintableKeys) {
  console_.PressKey(kVkF8);
  console_.TypeText("?");
  ForgetHeard();
  unsigned char key = 1, extended = 1;
  ReadKeySpoken(&key, &extended);
  EXPECT_EQ(key, '?');
  EXPECT_EQ(extended, ' ');
  // The fake clock starts at 12:00.
  EXPECT_EQ(Heard(), Names({"_doze", "_horas", "_63"}));
  EXPECT_EQ(console_.ScreenText(), "?");

  console_.PressKey(kVkEnter);
  ForgetHeard();
  ReadKeySpoken(&key, &extended);
  EXPECT_EQ(key, 13);
  EXPECT_EQ(Heard(), Names{});

  console_.PressKey(kVkF1);
  ReadKeySpoken(&key, &extended);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(extended, 59);
  EXPECT_EQ(Heard(), Names{});
}

TEST_F(RoutingTest, OpenWordStartsTheProgramOrBuzzes) {
  RecordingLauncher launcher;
  LauncherScope held(&launcher);
  ForgetHeard();
  EXPECT_TRUE(OpenWord("http://exemplo.com.br"));
  ASSERT_EQ(launcher.started.size(), 1u);
  EXPECT_EQ(launcher.started[0].arguments, std::vector<std::string>({"http://exemplo.com.br"}));
  EXPECT_EQ(Heard(), Names{});

  launcher.result = false;
  EXPECT_FALSE(OpenWord("carta.txt"));
  EXPECT_EQ(Heard(), Names({"buzz"}));
  EXPECT_FALSE(OpenWord(""));
  EXPECT_EQ(launcher.started.size(), 2u);
}

// With an external engine the text goes whole to it, after what it said before.
class EngineRoutingTest : public SpeakingTest {
 protected:
  EngineRoutingTest() : SpeakingTest("SAPI=Sim\r\n", "", "[SERVFALA]\r\nTIPOSAPI=5\r\n") {}
  void SetUp() override {
    engine_ = std::make_shared<ScriptedEngine>();
    InstallEngineAdapter(EngineFamily::kService, MakeScriptedAdapter(engine_));
    SpeakingTest::SetUp();
    RecordAll();
  }
  std::shared_ptr<ScriptedEngine> engine_;
};

TEST_F(EngineRoutingTest, TheEngineGetsTheWholeText) {
  ASSERT_TRUE(Speech().engine_active());
  SpeakText("007, Fim. 3.14 =====");
  EXPECT_EQ(engine_->calls.back(), "speak 007, Fim. 3.14 =====");
  EXPECT_TRUE(Speech().engine_pending());
  EXPECT_TRUE(audio_->blocks.empty());

  console_.TypeTextNow("a");
  SpeakText("mais");
  EXPECT_EQ(engine_->Count("speak mais"), 0);
  EXPECT_EQ(ReadKey(), 'a');
}

}  // namespace
}  // namespace tessaron
