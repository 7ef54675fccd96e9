// Every text of the message catalogue, spoken by the native voice with the installed voice
// data: each one makes sound, and nothing in it needs a missing unit or recording (which
// would be heard as noise or as a gap). Needs the data the build records under DataRoot();
// without it the test says so and is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/messages.h"
#include "base/files.h"
#include "base/paths.h"
#include "base/temporary_config.h"
#include "console/headless.h"
#include "speech/number_recordings.h"
#include "speech/numbers.h"
#include "speech/routing.h"
#include "speech/speech_control.h"
#include "speech/speech_state.h"
#include "speech/test_runtime.h"
#include "speech/text_pieces.h"
#include "synth/speech_player.h"
#include "synth/synthesizer.h"
#include "synth/text_to_phonemes.h"
#include "synth/units.h"

namespace tessaron {
namespace {

class MessageSpeechTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string config = DataRoot() + "/KORVAL.INI";
    if (!FileExists(config) || !std::filesystem::is_directory(DataRoot() + "/som/letras")) {
      GTEST_SKIP() << "no voice data under " << DataRoot() << " (built by target voice_data)";
    }
    std::string text;
    ASSERT_TRUE(ReadWholeFile(config, &text));
    config_.emplace(text);
    ASSERT_EQ(InitSpeech(3, "", nullptr), 0);
  }
  void TearDown() override {
    if (!config_) return;
    EndSpeech();
    config_.reset();
  }

  bool HasRecording(const std::string& name) {
    return FileExists(Synthesizer().letters_dir() + name + ".wav");
  }
  std::string Letter(char c) { return "_" + std::to_string(static_cast<unsigned char>(c)); }

  // What in `text` would be left out or replaced by noise: units missing from the diphone
  // database and recordings missing from the letters directory.
  std::vector<std::string> Missing(std::string_view text) {
    std::vector<std::string> missing;
    auto need = [&](const std::string& name) {
      if (!HasRecording(name)) missing.push_back(name);
    };
    TextCutter cutter(text, {});
    TextPiece piece;
    while (cutter.Next(&piece)) {
      switch (piece.kind) {
        case TextPiece::kSynthesize: {
          const std::string phonemes = TextToPhonemes(piece.text);
          for (const std::string& unit : UnitsForPhonemes(phonemes)) {
            if (!Synthesizer().FindUnit(unit)) missing.push_back(unit);
          }
          for (const SpeechStep& step : PlanPhonemes(phonemes)) {
            if (step.kind == SpeechStep::Kind::kRecording) need(step.name);
          }
          break;
        }
        case TextPiece::kNumber:
          for (const std::string& name : NumberWordRecordings(NumberToWords(piece.number), false)) {
            need(name);
          }
          break;
        case TextPiece::kSpell:
          for (char c : piece.text) need(Letter(c));
          break;
        case TextPiece::kRecording:
          need(piece.text);
          break;
        case TextPiece::kLetter:
        case TextPiece::kPunctuation:
          need(Letter(static_cast<char>(piece.letter)));
          break;
        case TextPiece::kClick:
          break;
      }
    }
    return missing;
  }

  std::optional<TemporaryConfig> config_;
  TestRuntime rt_;
  std::shared_ptr<CaptureAudio> audio_ = rt_.audio;
};

TEST_F(MessageSpeechTest, EveryMessageIsHeardWithoutFallbacks) {
  const std::vector<std::string_view> keys = MessageKeys();
  ASSERT_GE(keys.size(), 42u);  // the exact list is checked with the texts
  for (std::string_view key : keys) {
    const std::string text = MessageText(key);
    ASSERT_FALSE(text.starts_with("-->")) << key << " is not in the catalogue";
    EXPECT_EQ(Missing(text), std::vector<std::string>{}) << key << ": " << text;

    const size_t from = audio_->blocks.size();
    SpeakText(text);
    size_t loud = 0;
    for (size_t b = from; b < audio_->blocks.size(); ++b) {
      for (uint8_t sample : audio_->blocks[b].bytes) loud += std::abs(sample - 128) > 8;
    }
    // A tenth of a second of sound at the least.
    EXPECT_GT(loud, 1100u) << key << ": " << text;
  }
}

}  // namespace
}  // namespace tessaron
