/*
 * Builds a speaking fixture: the constructor writes the directories, empty diphone files and
 * configuration that SetUp starts speech from. Record gives each recording name its own sample
 * value and writes a wave of that value. Heard reads the captured blocks back as clicks, buzzes,
 * recording names or synth. HeardAt calls Heard so that heard_at_ matches the names it returns.
 */
#include "speech/routing_testing.h"

#include <fstream>

#include "base/files.h"
#include "base/wave_testing.h"
#include "engines/dispatcher.h"
#include "speech/recording_names.h"
#include "speech/speech_control.h"
#include "speech/speech_state.h"
#include "synth/speech_player.h"
#include "synth/synthesizer.h"

namespace tessaron {
namespace {

// Sample values a click (128..187) or the buzz (64, 80, 96, 112) may hold are not used, so
// neither can be taken for a recording.
bool UsableValue(int v) {
  // Passes 0..127 except 64, 80, 96 and 112, and 188..255.
  return v != 128 && !(v >= 128 && v <= 187) && v != 64 && v != 80 && v != 96 && v != 112;
}

bool IsClick(const std::vector<uint8_t>& bytes) {
  // A click is exactly 256 bytes, all in 128..187.
  if (bytes.size() != 256) return false;
  for (uint8_t b : bytes) {
    if (b < 128 || b > 187) return false;
  }
  return true;
}

bool IsBuzz(const std::vector<uint8_t>& bytes) {
  static const uint8_t kStart[] = {128, 112, 96, 80, 64, 80, 96, 112, 128};
  // Only the first nine samples are compared, so a longer buzz still matches.
  return bytes.size() >= sizeof kStart && std::equal(kStart, kStart + sizeof kStart, bytes.begin());
}

}  // namespace

SpeakingTest::SpeakingTest(const std::string& tradutor_keys, const std::string& speed_keys,
                           const std::string& more_sections) {
  root_ = config_.root();
  letters_ = root_ + "/letras/";
  sounds_ = root_ + "/sons/";
  MakeDirectories(root_ + "/letras");
  MakeDirectories(root_ + "/sons");
  MakeDirectories(root_ + "/difones");
  // Each ofstream creates or empties the file, so speech starts on an empty diphone database.
  for (const char* name : {"VOZ.IND", "VOZ.DIF", "regras.rgr", "portug.exc"}) {
    std::ofstream(root_ + "/difones/" + name);
  }
  config_.Rewrite("[TRADUTOR]\r\nDIRLETRAS=" + root_ + "/letras\r\nDIRDIFONES=" + root_ +
                  "/difones\r\n" + tradutor_keys + "[SINTETIZADOR]\r\nDIFONES3=VOZ\r\n" +
                  speed_keys + more_sections);
}

void SpeakingTest::SetUp() { ASSERT_EQ(InitSpeech(3, sounds_, nullptr), 0); }

SpeakingTest::~SpeakingTest() = default;

void SpeakingTest::Record(const std::string& name, size_t length) {
  auto it = values_.find(name);
  int value;
  if (it != values_.end()) {
    value = it->second;
  } else {
    while (next_value_ < 256 && !UsableValue(next_value_)) ++next_value_;
    ASSERT_LT(next_value_, 256) << "too many recordings for one test";
    value = next_value_++;
    values_[name] = value;
    names_[value] = name;
  }
  std::vector<uint8_t> samples(length, static_cast<uint8_t>(value));
  // The closing 128 separates adjacent recordings within one block, so Heard can split their runs.
  samples.push_back(128);
  const std::string dir = name.front() == '_' ? letters_ : sounds_;
  std::ofstream(dir + name + ".wav", std::ios::binary)
      << WaveBytes(PcmFormat{11025, 8, 1}, samples);
}

void SpeakingTest::RecordAll() {
  for (const char* name : recording::kNumberWords) Record(name);
  for (const char* name : recording::kWeekdays) Record(name);
  for (const char* name : recording::kMonths) Record(name);
  for (const char* name :
       {recording::kHour, recording::kHours, recording::kMinute, recording::kMinutes,
        recording::kFirstOfMonth, recording::kOf, recording::kMinus}) {
    Record(name);
  }
  // Letters and symbols "_33" through "_64", the characters below "A".
  for (int c = 33; c < 65; ++c) Record("_" + std::to_string(c));
}

void SpeakingTest::WriteLettersFile(const std::string& file_name, const std::string& bytes) {
  std::ofstream(letters_ + file_name, std::ios::binary) << bytes;
}

Names SpeakingTest::Heard() const {
  Names out;
  heard_at_.clear();
  auto add = [&](const std::string& name, int64_t at) {
    // Consecutive synth blocks count as one name.
    if (name == "synth" && !out.empty() && out.back() == "synth") return;
    out.push_back(name);
    heard_at_.push_back(at);
  };
  for (size_t b = heard_from_; b < audio_->blocks.size(); ++b) {
    const CapturedBlock& block = audio_->blocks[b];
    const std::vector<uint8_t>& bytes = block.bytes;
    if (IsClick(bytes)) {
      add("click", block.queued_ms);
      continue;
    }
    if (IsBuzz(bytes)) {
      add("buzz", block.queued_ms);
      continue;
    }
    Names in_block;
    bool known = true;
    for (size_t i = 0; i < bytes.size() && known;) {
      // Silence at 128 only separates runs and is skipped.
      if (bytes[i] == 128) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < bytes.size() && bytes[j] == bytes[i]) ++j;
      auto it = names_.find(bytes[i]);
      // A run counts as a recording only if its value was assigned, it is at least 100 samples
      // long, and it ends at a 128 or at the block's end; for example, 200 samples of 5 followed
      // by 128. One failed run makes the whole block synth.
      known = it != names_.end() && j - i >= 100 && (j == bytes.size() || bytes[j] == 128);
      if (known) in_block.push_back(it->second);
      i = j;
    }
    if (!known || in_block.empty()) {
      add("synth", block.queued_ms);
    } else {
      for (const std::string& name : in_block) add(name, block.queued_ms);
    }
  }
  return out;
}

int64_t SpeakingTest::HeardAt(size_t n) const {
  Heard();
  // -1 when Heard produced no n-th name.
  return n < heard_at_.size() ? heard_at_[n] : -1;
}

}  // namespace tessaron
