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

#include "base/pcm_fade.h"
#include "base/pcm_format.h"
#include "base/wave_header.h"
#include "base/wave_reader.h"
#include "synth/phoneme_classes.h"
#include "synth/synthesizer.h"
#include "synth/units.h"

namespace tessaron {
namespace {

constexpr size_t kHeaderBytes = kWaveHeaderSize;
constexpr size_t kMaxSamples = kSpeechBufferSize - kHeaderBytes;
constexpr uint8_t kSilence = 128;
constexpr int kMissingUnitNoise = 300;
// Unit names are bounded like the fixed strings they were made for; what does not fit is
// lost, which only ever makes a name that no database holds.
constexpr size_t kMaxUnitName = 12;

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The samples of a recording, at most one buffer's worth. Its format is taken to be ours
// (8-bit mono at kSoundRate) and not examined. An empty recording counts as missing.
bool RecordingSamples(const std::string& path, std::string* samples) {
  PcmFormat format;
  return ReadWaveFileSamples(path, kMaxSamples, &format, samples) && !samples->empty();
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
    const size_t got = data_.ReadSamples(unit->offset, count, samples.data());
    // A unit that stops before its recorded end stops mid-wave: fade it out so the jump to
    // whatever follows does not click. A whole unit ends as it was recorded.
    if (count < static_cast<size_t>(unit->length)) FadeOutEnd(samples.data(), got);
    AppendSamples(samples.data(), got);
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
    // Flush returns once the full buffer has been heard, so it can be filled again.
    if (write_ + n >= kSpeechBufferSize) Flush();
    n = std::min(n, kSpeechBufferSize - write_);
    std::memcpy(buffer_ + write_, data, n);
    write_ += n;
  }

  void Flush() {
    if (write_ <= kHeaderBytes) return;
    MakeWaveHeader(buffer_, static_cast<uint32_t>(write_ - kHeaderBytes), kSoundRate, 8, 1);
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

void SpeakUnitWithFallbacks(const std::string& name, int mode, double factor,
                            UnitAppender* appender) {
  const std::string u = name.substr(0, kMaxUnitName);
  if (appender->AppendUnit(u, mode, factor)) return;
  const size_t n = u.size();
  if (n <= 2) {
    appender->AppendNoise(kMissingUnitNoise);
  } else if (phonemes::IsVowel(u[n - 1])) {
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
  NativeSynthesizer& synth = CurrentSynthesizer();
  SpeakPhonemesWith(phonemes, synth.data(), synth.timing(), synth.player());
}

}  // namespace tessaron
