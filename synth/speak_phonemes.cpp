// Assembling planned units into wave images: database units are shortened by the cut
// outside the stressed group, recordings come whole from the letters directory, missing
// units fall back to shorter ones, and a full buffer is played (and awaited) before more
// is added.
#include "synth/speak_phonemes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/wave_header.h"
#include "synth/synthesizer.h"
#include "synth/units.h"

namespace tessaron {
namespace {

constexpr size_t kHeaderBytes = kWaveHeaderSize;
constexpr size_t kMaxSamples = kSpeechBufferSize - kHeaderBytes;
constexpr uint32_t kSampleRate = 11025;
constexpr uint8_t kSilence = 128;
constexpr int kMissingUnitNoise = 300;
// Unit names are bounded like the fixed strings they were made for; what does not fit is
// lost, which only ever makes a name that no database holds.
constexpr size_t kMaxUnitName = 12;

DiphoneTiming current_timing;

bool IsVowel(char c) {
  return c != '\0' && std::string_view("AEIOUaeiouwy").find(c) != std::string_view::npos;
}
bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

uint32_t GetLe32(const std::string& s, size_t at) {
  auto b = [&s, at](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])); };
  return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

// The samples of a recording: a RIFF file with a "fmt " chunk and then a "data" chunk
// (other chunks skipped). Its format is taken to be ours and not examined.
bool RecordingSamples(const std::string& path, std::string* samples) {
  std::string file;
  if (!ReadWholeFile(path, &file) || file.size() < 12 || file.compare(0, 4, "RIFF") != 0) {
    return false;
  }
  bool have_format = false;
  size_t at = 12;
  while (at + 8 <= file.size()) {
    std::string id = file.substr(at, 4);
    uint32_t size = GetLe32(file, at + 4);
    at += 8;
    if (id == "data") {
      if (!have_format) return false;
      // The length field the recordings were made for holds 16 bits.
      size_t length = std::min({size_t{size % 65536}, file.size() - at, kMaxSamples});
      if (length == 0) return false;
      *samples = file.substr(at, length);
      return true;
    }
    if (size > file.size() - at) return false;
    if (id == "fmt ") have_format = true;
    at += size + (size & 1);
  }
  return false;
}

class SpeechAssembler final : public UnitAppender {
 public:
  SpeechAssembler(SynthData& data, const DiphoneTiming& timing, SpeechPlayer* player)
      : data_(data), timing_(timing), player_(player), buffer_(data.speech_buffer()) {}

  void Run(std::string_view phonemes) {
    for (const SpeechStep& step : PlanPhonemes(phonemes)) {
      switch (step.kind) {
        case SpeechStep::Kind::kUnit:
        case SpeechStep::Kind::kRecording:
          SpeakUnitWithFallbacks(step.name, step.mode, step.factor, this);
          break;
        case SpeechStep::Kind::kPause:
          AppendSilence(step.samples);
          break;
        case SpeechStep::Kind::kWordGap:
          AppendSilence(timing_.word_gap);
          break;
      }
    }
    Flush();
  }

  bool AppendUnit(const std::string& name, int mode, double factor) override {
    if (!name.empty() && name[0] == '_') return AppendRecording(name);
    return AppendDatabaseUnit(name, mode, factor);
  }

  void AppendNoise(int samples) override {
    std::vector<uint8_t> noise(std::max(samples, 0));
    for (uint8_t& s : noise) s = static_cast<uint8_t>(88 + NextRandom() % 80);
    AppendSamples(noise.data(), noise.size());
  }

 private:
  bool AppendDatabaseUnit(const std::string& name, int mode, double factor) {
    std::optional<UnitRecord> unit = data_.FindUnit(UnitLookupName(name));
    if (!unit) return false;
    int64_t length = unit->length;
    if (mode < 2 && name.size() > 2 && length > timing_.least_length) {
      length = std::max(length - timing_.cut, static_cast<int64_t>(timing_.least_length));
    }
    // A negative cut or least length must not reach into the next unit's samples.
    length = std::clamp<int64_t>(length, 0, unit->length);
    auto count = static_cast<size_t>(std::floor(static_cast<double>(length) * factor + 1e-9));
    count = std::min(count, kMaxSamples);
    std::vector<uint8_t> samples(count);
    AppendSamples(samples.data(), data_.ReadSamples(unit->offset, count, samples.data()));
    return true;
  }

  bool AppendRecording(const std::string& name) {
    std::string samples;
    if (!RecordingSamples(data_.letters_dir() + name + ".wav", &samples)) return false;
    AppendSamples(reinterpret_cast<const uint8_t*>(samples.data()), samples.size());
    return true;
  }

  void AppendSilence(int samples) {
    static const std::vector<uint8_t> block(100, kSilence);
    for (int i = 0; i < samples / 100; ++i) AppendSamples(block.data(), block.size());
  }

  void AppendSamples(const uint8_t* data, size_t n) {
    if (n == 0) return;
    if (write_ + n >= kSpeechBufferSize) {
      Flush();
      while (player_ != nullptr && player_->IsSpeaking()) {
      }
    }
    n = std::min(n, kSpeechBufferSize - write_);
    std::memcpy(buffer_ + write_, data, n);
    write_ += n;
  }

  void Flush() {
    if (write_ <= kHeaderBytes) return;
    WriteWaveHeader(buffer_, static_cast<uint32_t>(write_ - kHeaderBytes), kSampleRate, 8, 1);
    if (player_ != nullptr) player_->PlayWaveAndWait(buffer_, write_);
    write_ = kHeaderBytes;
  }

  // The noise needs no quality, only to be the same for the same text.
  uint32_t NextRandom() {
    random_ = random_ * 1664525u + 1013904223u;
    return random_ >> 16;
  }

  SynthData& data_;
  const DiphoneTiming& timing_;
  SpeechPlayer* player_;
  uint8_t* buffer_;
  size_t write_ = kHeaderBytes;
  uint32_t random_ = 12345;
};

}  // namespace

void SetDiphoneTiming(const DiphoneTiming& timing) { current_timing = timing; }

DiphoneTiming CurrentDiphoneTiming() { return current_timing; }

void SpeakUnitWithFallbacks(const std::string& name, int mode, double factor,
                            UnitAppender* appender) {
  const std::string u = name.substr(0, kMaxUnitName);
  if (appender->AppendUnit(u, mode, factor)) return;
  const size_t n = u.size();
  if (n <= 2) {
    appender->AppendNoise(kMissingUnitNoise);
  } else if (IsVowel(u[n - 1])) {
    SpeakUnitWithFallbacks(u.substr(0, n - 1), mode, factor * 0.9, appender);
    SpeakUnitWithFallbacks(std::string("$") + u[n - 1], mode, factor, appender);
  } else if (EndsWith(u, "CIRC") && n > 6) {
    SpeakUnitWithFallbacks(u.substr(0, n - 5), mode, factor * 0.9, appender);
    SpeakUnitWithFallbacks("$" + u.substr(n - 5), mode, factor, appender);
  } else if (EndsWith(u, "TIL") && n > 3) {
    std::string base = u.substr(0, n - 3);
    char last = base.back();
    if (last == 'I' || last == 'U' || last == 'i' || last == 'u') {
      SpeakUnitWithFallbacks(base, mode, factor * 0.9, appender);
    } else {
      SpeakUnitWithFallbacks(base + "CIRC", 2, factor * 0.9, appender);
    }
    SpeakUnitWithFallbacks("$nn", 1, 0.9, appender);
  }
  // Anything else is left out: silence is kinder than a wrong sound.
}

void SpeakPhonemesWith(std::string_view phonemes, SynthData& data, const DiphoneTiming& timing,
                       SpeechPlayer* player) {
  if (data.speech_buffer() == nullptr) return;
  SpeechAssembler(data, timing, player).Run(phonemes);
}

void SpeakPhonemes(std::string_view phonemes) {
  SpeakPhonemesWith(phonemes, Synthesizer(), current_timing, InstalledSpeechPlayer());
}

}  // namespace tessaron
