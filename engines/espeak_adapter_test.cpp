#include "engines/espeak_adapter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "engines/dispatcher.h"
#include "speech/capture_audio.h"
#include "speech/test_runtime.h"
#include "speech/wave_player.h"

namespace tessaron {
namespace {

constexpr uint32_t kEspeakRate = 22050;

class EspeakAdapterTest : public ::testing::Test {
 protected:
  ~EspeakAdapterTest() override { engine_.reset(); }

  // Lets speech run to its end on the fake clock, as the program's waits do.
  void Drain() {
    while (engine_->Busy(false)) WaitMessage();
  }

  // The loudest sample of what played.
  int Peak() const {
    const std::vector<uint8_t> bytes = audio_->PlayedBytes();
    int peak = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
      peak = std::max(peak, std::abs(static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8)));
    return peak;
  }

  TestRuntime rt_;
  HeadlessConsole& console_ = rt_.console;
  std::shared_ptr<CaptureAudio> audio_ = rt_.audio;
  std::unique_ptr<EngineAdapter> engine_ = MakeEspeakAdapter(&rt_.runtime.player());
};

TEST_F(EspeakAdapterTest, PreferredVariantsComeFirstNamedInEnglishWords) {
  ASSERT_TRUE(engine_->Open(1, 0, 0));
  const int count = engine_->VoiceCount();
  ASSERT_GT(count, 6);
  const struct {
    const char* name;
    int language_id;
  } kFirst[] = {{"Portuguese (Brazil)", 1046},
                {"English (America)", 1033},
                {"Spanish (Latin America)", 0x580A},
                {"French (France)", 1036},
                {"Italian", 1040},
                {"German", 1031}};
  for (int n = 1; n <= 6; ++n) {
    TInfoSAPI info;
    engine_->VoiceInfo(n, &info);
    EXPECT_EQ(info.voiceNumber, n);
    EXPECT_EQ(info.modeName, kFirst[n - 1].name);
    EXPECT_EQ(info.speaker, kFirst[n - 1].name);
    EXPECT_EQ(info.languageId, kFirst[n - 1].language_id) << info.modeName;
    EXPECT_EQ(info.gender, 2) << info.modeName;  // espeak-ng's voices are male
    EXPECT_EQ(info.manufacturer, "eSpeak NG");
    EXPECT_EQ(info.style, kNotAvailable);
  }
  // Every other voice of those languages comes later, so a search for the first voice whose
  // name holds "English" (or "Portuguese", ...) finds the preferred one.
  for (int n = 7; n <= count; ++n) {
    TInfoSAPI info;
    engine_->VoiceInfo(n, &info);
    EXPECT_FALSE(info.modeName.empty());
    for (const char* name : {"Portuguese (Brazil)", "English (America)", "French (France)"})
      EXPECT_NE(info.modeName, name) << n;
  }
}

TEST_F(EspeakAdapterTest, VoiceNumbersOutOfRangeAreClamped) {
  ASSERT_TRUE(engine_->Open(1, 0, 0));
  const int count = engine_->VoiceCount();
  const struct {
    int asked;
    int selected;
  } kCases[] = {{0, 1}, {-1, 1}, {3, 3}, {99, 99}, {10000, count}, {count + 1, count}};
  for (const auto& c : kCases) {
    ASSERT_TRUE(engine_->Open(c.asked, 0, 0)) << c.asked;
    TParamSAPI params;
    engine_->Params(&params);
    EXPECT_EQ(params.voiceNumber, c.selected) << c.asked;
  }
  // A voice number past the end describes the last voice.
  TInfoSAPI last;
  TInfoSAPI past;
  engine_->VoiceInfo(count, &last);
  engine_->VoiceInfo(count + 50, &past);
  EXPECT_EQ(past.modeName, last.modeName);
}

TEST_F(EspeakAdapterTest, NoVoicesAndNoParamsWhileClosed) {
  EXPECT_EQ(engine_->VoiceCount(), 0);
  TParamSAPI params;
  params.speed = 33;
  engine_->Params(&params);
  EXPECT_EQ(params.speed, 33);
  EXPECT_FALSE(engine_->Busy(false));
  engine_->Speak("nada");
  EXPECT_TRUE(audio_->blocks.empty());

  ASSERT_TRUE(engine_->Open(1, 0, 0));
  EXPECT_GT(engine_->VoiceCount(), 0);
  engine_->Close();
  EXPECT_EQ(engine_->VoiceCount(), 0);
}

TEST_F(EspeakAdapterTest, SpeedAndPitchInEspeakUnitsWithLimitsReadBack) {
  const struct {
    int speed, pitch;
    int got_speed, got_pitch;
  } kCases[] = {{0, 0, 175, 50}, {140, 80, 140, 80}, {1000, 500, 450, 100},
                {-5, -5, 80, 0}, {79, 101, 80, 100}, {450, 1, 450, 1}};
  for (const auto& c : kCases) {
    ASSERT_TRUE(engine_->Open(1, c.speed, c.pitch));
    TParamSAPI params;
    engine_->Params(&params);
    EXPECT_EQ(params.speed, c.got_speed) << c.speed;
    EXPECT_EQ(params.pitch, c.got_pitch) << c.pitch;
    EXPECT_EQ(params.minSpeed, 80);
    EXPECT_EQ(params.maxSpeed, 450);
    EXPECT_EQ(params.minPitch, 0);
    EXPECT_EQ(params.maxPitch, 100);
    // Reading the limits puts the settings back.
    TParamSAPI again;
    engine_->Params(&again);
    EXPECT_EQ(again.speed, c.got_speed);
    EXPECT_EQ(again.pitch, c.got_pitch);
  }
}

TEST_F(EspeakAdapterTest, SpeaksThroughTheWavePlayerAtEspeakRate) {
  ASSERT_TRUE(engine_->Open(1, 0, 0));
  engine_->Speak("Bom dia, tudo bem?");
  EXPECT_FALSE(audio_->blocks.empty()) << "the first samples are queued before Speak returns";
  Drain();
  ASSERT_FALSE(audio_->opens.empty());
  EXPECT_EQ(audio_->opens[0], (PcmFormat{kEspeakRate, 16, 1}));
  const size_t seconds_x100 = audio_->PlayedBytes().size() * 100 / (2 * kEspeakRate);
  EXPECT_GT(seconds_x100, 50u);   // four words: well over half a second
  EXPECT_LT(seconds_x100, 500u);  // and well under five
  EXPECT_GT(Peak(), 3000);
}

TEST_F(EspeakAdapterTest, TheProgramsSpeedOptionsLeaveItsSoundAlone) {
  ASSERT_TRUE(engine_->Open(1, 0, 0));
  engine_->Speak("Bom dia, tudo bem?");
  Drain();
  const size_t plain = audio_->PlayedBytes().size();
  ASSERT_GT(plain, 0u);
  audio_->ClearHistory();

  // Speed 5 of the configuration switches compression on; fast playback is the other option.
  SetWaveCompress(true);
  SetWaveFast(true);
  engine_->Speak("Bom dia, tudo bem?");
  Drain();
  ASSERT_FALSE(audio_->opens.empty());
  for (const PcmFormat& format : audio_->opens) EXPECT_EQ(format, (PcmFormat{kEspeakRate, 16, 1}));
  // espeak-ng's own output varies by a few samples from one utterance to the next; cutting
  // to 8 bits and dropping pitch periods would leave about a quarter of the bytes.
  const size_t options = audio_->PlayedBytes().size();
  EXPECT_NEAR(static_cast<double>(options), static_cast<double>(plain), 0.005 * plain);
  EXPECT_GT(Peak(), 3000);
  EXPECT_TRUE(WaveCompress()) << "the options are the program's again afterwards";
  EXPECT_TRUE(WaveFast());
}

TEST_F(EspeakAdapterTest, ALoneDigitIsSpokenAsANumber) {
  ASSERT_TRUE(engine_->Open(1, 0, 0));
  engine_->Speak("7");
  Drain();
  const size_t digit = audio_->PlayedBytes().size();
  audio_->blocks.clear();
  engine_->Speak("7.");
  Drain();
  const size_t number = audio_->PlayedBytes().size();
  // "sete": a word's length, the same as when the full stop is given.
  EXPECT_GT(digit, 2u * kEspeakRate / 5);
  EXPECT_LT(digit, 2u * kEspeakRate * 2);
  EXPECT_NEAR(static_cast<double>(digit), static_cast<double>(number), 0.1 * number);
}

TEST_F(EspeakAdapterTest, EmptyTextsSayNothing) {
  ASSERT_TRUE(engine_->Open(1, 0, 0));
  for (const char* text : {"", " ", "\t\r\n", "\x01\x02"}) {
    engine_->Speak(text);
    EXPECT_FALSE(engine_->Busy(false)) << text;
  }
  EXPECT_TRUE(audio_->blocks.empty());
}

TEST_F(EspeakAdapterTest, AWaitingKeyMakesSpeakReturnWithoutSpeaking) {
  ASSERT_TRUE(engine_->Open(1, 0, 0));
  console_.PressKeyNow(kVkEscape);
  engine_->Speak("isto n\xE3o deve ser dito");
  EXPECT_TRUE(audio_->blocks.empty());
  EXPECT_FALSE(engine_->Busy(false));
  EXPECT_TRUE(KeyPressed()) << "the key is left for the reader";
}

TEST_F(EspeakAdapterTest, LongTextStartsAtOnceAndAKeySilencesItWithinOneBlock) {
  ASSERT_TRUE(engine_->Open(1, 0, 0));
  std::string text;
  while (text.size() < 64000) text += "Esta \xE9 uma frase longa, para ser lida em partes. ";
  engine_->Speak(text);
  ASSERT_FALSE(audio_->blocks.empty());
  EXPECT_LE(audio_->Queued(), 2) << "Speak synthesizes only the first piece";
  EXPECT_TRUE(engine_->Busy(false));

  const int64_t key_at = console_.clock().NowMs() + 5000;
  console_.PressKeyAt(key_at, kVkEscape);
  while (engine_->Busy(false)) WaitMessage();
  EXPECT_GE(console_.clock().NowMs(), key_at);
  EXPECT_EQ(audio_->Queued(), 0);
  // Nothing is queued after the key, and at most the block then playing had started.
  size_t after_key = 0;
  for (const CapturedBlock& block : audio_->blocks) {
    EXPECT_LE(block.queued_ms, key_at + 1);
    if (block.finished_ms > key_at && !block.dropped) after_key += block.bytes.size();
  }
  EXPECT_LE(after_key, 65534u);
  EXPECT_FALSE(engine_->Busy(false));
  // Several seconds were heard before the key: the pieces followed one another.
  EXPECT_GT(audio_->PlayedBytes().size(), 4u * 2 * kEspeakRate);
}

TEST_F(EspeakAdapterTest, SpeechPlaysPieceAfterPieceToTheEnd) {
  ASSERT_TRUE(engine_->Open(1, 450, 0));
  std::string text;
  for (int i = 0; i < 12; ++i) text += "Uma frase curta, e depois outra. ";
  engine_->Speak(text);
  engine_->Speak("fim");  // queued after the first text, not cutting it
  Drain();
  // Twelve sentences and a word at the fastest rate: several seconds, all of it played.
  EXPECT_GT(audio_->PlayedBytes().size(), 6u * 2 * kEspeakRate);
  for (const CapturedBlock& block : audio_->blocks) EXPECT_FALSE(block.dropped);
}

TEST_F(EspeakAdapterTest, StopDropsEverything) {
  ASSERT_TRUE(engine_->Open(1, 0, 0));
  engine_->Speak(std::string(2000, 'a') + " fim");
  engine_->Stop();
  EXPECT_FALSE(engine_->Busy(false));
  EXPECT_EQ(audio_->Queued(), 0);
}

TEST_F(EspeakAdapterTest, AnyBytesOfAnyLengthAreSpokenWithoutHarm) {
  ASSERT_TRUE(engine_->Open(1, 0, 0));
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  engine_->Speak(all);
  Drain();
  std::string megabyte;
  while (megabyte.size() < (1 << 20)) megabyte += all;
  engine_->Speak(megabyte);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(engine_->Busy(false));
  engine_->Stop();
  EXPECT_FALSE(engine_->Busy(false));
}

TEST_F(EspeakAdapterTest, ThroughTheDispatcherAnyOtherTypeIsEspeak) {
  InstallEngineAdapter(EngineFamily::kEspeak, std::move(engine_));
  ASSERT_TRUE(EngineOpen(2, 200, 60, 7));
  TParamSAPI params;
  EngineParams(&params);
  EXPECT_EQ(params.engineType, 7);
  EXPECT_EQ(params.voiceNumber, 2);
  EXPECT_EQ(params.speed, 200);
  EXPECT_EQ(params.pitch, 60);
  TInfoSAPI info;
  EngineVoiceInfo(2, &info);
  EXPECT_EQ(info.engineType, 7);
  EXPECT_EQ(info.modeName, "English (America)");
  EngineSpeak("Hello.");
  while (EngineBusy(false)) WaitMessage();
  EXPECT_GT(audio_->PlayedBytes().size(), 0u);
  EngineClose();
}

}  // namespace
}  // namespace tessaron
