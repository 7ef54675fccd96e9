#include "engines/sapi_adapter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/text.h"
#include "console/clock.h"
#include "console/console.h"
#include "engines/engine_text.h"
#include "engines/service_voice_info.h"

namespace tessaron {
namespace {

constexpr int kMinRate = -10;
constexpr int kMaxRate = 10;
constexpr int kFullVolume = 100;
// Busy waits this long for the voice's notices before answering that speech goes on.
constexpr int kBusyWaitMs = 20;
constexpr uint16_t kStopSettleMs = 50;
constexpr uint16_t kClosePollMs = 300;
// A voice that never reports the end of a text must not hold the program.
constexpr int64_t kEndBoundBaseMs = 3000;
constexpr int64_t kEndBoundPerCharMs = 150;

// Type 4's speed is in words per minute. SAPI's rate 0 is a voice's normal speed, about
// that of espeak-ng's default, and each ten steps multiply or divide it by three.
constexpr double kNormalWordsPerMinute = 175.0;
constexpr double kWordsPerMinuteFactor = 3.0;

int RateOfWordsPerMinute(int words_per_minute) {
  const double rate =
      10.0 * std::log(words_per_minute / kNormalWordsPerMinute) / std::log(kWordsPerMinuteFactor);
  return std::clamp(static_cast<int>(std::lround(rate)), kMinRate, kMaxRate);
}

int WordsPerMinuteOfRate(int rate) {
  return static_cast<int>(
      std::lround(kNormalWordsPerMinute * std::pow(kWordsPerMinuteFactor, rate / 10.0)));
}

// The program's languages in their order, with the English word the language table looks
// for in a mode name. A voice whose language is only of the same family (pt-PT, en-GB) is
// named too, but not put first.
struct Language {
  int id;
  const char* english;
};
constexpr Language kLanguages[] = {{0x0416, "Portuguese"}, {0x0409, "English"}, {0x0C0A, "Spanish"},
                                   {0x040C, "French"},     {0x0410, "Italian"}, {0x0407, "German"}};
constexpr int kPrimaryLanguageMask = 0x3FF;

// The Windows language identifier a voice's "Language" attribute gives (the hexadecimal
// number before any ";"), or 0.
int LanguageIdOf(const VoiceAttributes& attributes) {
  auto language = attributes.find("Language");
  if (language == attributes.end()) return 0;
  const std::string_view value = language->second;
  const std::string_view number = Trim(value.substr(0, value.find(';')));
  int id = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), id, 16);
  return error == std::errc() && end == number.data() + number.size() ? id : 0;
}

class SapiAdapter final : public EngineAdapter {
 public:
  explicit SapiAdapter(SapiAdapterParts parts) : parts_(std::move(parts)) {}
  ~SapiAdapter() override { Release(); }

  bool Open(int voice, int speed, int) override {
    Release();
    if (!parts_.voice->Create()) return false;
    created_ = true;
    const std::vector<size_t> order = Order(parts_.voice->Voices());
    voice_count_ = static_cast<int>(order.size());
    if (voice_count_ == 0) return false;
    if (voice < 1 || voice > voice_count_) {
      voice = 1;
      speed = 0;
    }
    if (!parts_.voice->SelectVoice(order[voice - 1])) return false;
    // A rate or volume the voice refuses leaves it at its own.
    if (language_voices()) {
      if (speed > 0) parts_.voice->SetRate(RateOfWordsPerMinute(speed));
    } else {
      parts_.voice->SetRate(std::clamp(speed, kMinRate, kMaxRate));
    }
    parts_.voice->SetVolume(kFullVolume);
    // Without end notices the time bound ends each text.
    parts_.voice->WatchEnds();
    voice_ = voice;
    told_failure_ = false;
    open_ = true;
    return true;
  }

  void Close() override {
    while (Busy(false)) Delay(kClosePollMs);
    Release();
  }

  void Speak(const std::string& text) override {
    if (!open_) return;
    std::string utf8 = EngineText(text);
    if (utf8.empty()) utf8.push_back(' ');
    uint32_t stream = 0;
    if (!parts_.voice->Speak(utf8, &stream)) {
      Refused(text);
      return;
    }
    const int64_t now = GetClock().NowMs();
    end_bound_ms_ = std::max(end_bound_ms_, now) + kEndBoundBaseMs +
                    kEndBoundPerCharMs * static_cast<int64_t>(utf8.size());
    queued_.insert(stream);
  }

  bool Busy(bool) override {
    if (!open_ || queued_.empty()) return false;
    std::vector<uint32_t> ended;
    parts_.voice->TakeEnded(kBusyWaitMs, &ended);
    for (uint32_t stream : ended) queued_.erase(stream);
    if (queued_.empty()) return false;
    if (GetClock().NowMs() > end_bound_ms_) {
      queued_.clear();
      return false;
    }
    PostEvent(kEngineWakeUp);
    return true;
  }

  void Stop() override {
    if (!open_) return;
    parts_.voice->Purge();
    queued_.clear();
    // Notices of the texts dropped may still come; they name no queued text.
    std::vector<uint32_t> ended;
    parts_.voice->TakeEnded(0, &ended);
    Delay(kStopSettleMs);
  }

  void Params(TParamSAPI* params) override {
    if (!open_) return;
    Stop();
    params->engineType = parts_.engine_type;
    params->voiceNumber = voice_;
    int rate = 0;
    if (!parts_.voice->GetRate(&rate)) rate = 0;
    params->pitch = params->minPitch = params->maxPitch = 0;
    if (language_voices()) {
      params->speed = WordsPerMinuteOfRate(rate);
      params->minSpeed = WordsPerMinuteOfRate(kMinRate);
      params->maxSpeed = WordsPerMinuteOfRate(kMaxRate);
    } else {
      params->speed = std::clamp(rate, kMinRate, kMaxRate);
      params->minSpeed = kMinRate;
      params->maxSpeed = kMaxRate;
    }
  }

  int VoiceCount() override { return voice_count_; }

  void VoiceInfo(int voice, TInfoSAPI* info) override {
    Stop();
    const std::vector<VoiceAttributes> voices = parts_.voice->Voices();
    const std::vector<size_t> order = Order(voices);
    static const VoiceAttributes kUnreadable;
    const bool known = voice >= 1 && voice <= static_cast<int>(order.size());
    const VoiceAttributes& attributes = known ? voices[order[voice - 1]] : kUnreadable;
    FillServiceVoiceInfo(voice, attributes, info);
    if (language_voices() && attributes.contains("Name")) {
      const int primary = LanguageIdOf(attributes) & kPrimaryLanguageMask;
      for (const Language& language : kLanguages) {
        if ((language.id & kPrimaryLanguageMask) == primary) info->modeName = language.english;
      }
    }
  }

 private:
  bool language_voices() const { return parts_.engine_type == 4; }

  // The service's voice indexes in the adapter's order (see the header).
  std::vector<size_t> Order(const std::vector<VoiceAttributes>& voices) const {
    std::vector<size_t> order;
    if (language_voices()) {
      for (const Language& language : kLanguages) {
        for (size_t i = 0; i < voices.size(); ++i) {
          if (LanguageIdOf(voices[i]) == language.id) {
            order.push_back(i);
            break;
          }
        }
      }
    }
    for (size_t i = 0; i < voices.size(); ++i) {
      if (std::find(order.begin(), order.end(), i) == order.end()) order.push_back(i);
    }
    return order;
  }

  // A text the voice would not take: the buzz, and the program's own voice says it.
  void Refused(const std::string& text) {
    if (parts_.refused) parts_.refused();
    if (!parts_.say_natively) return;
    if (!told_failure_) {
      told_failure_ = true;
      parts_.say_natively(kSapiFailedMessage);
    }
    if (!KeyPressed()) parts_.say_natively(text);
  }

  void Release() {
    if (created_) parts_.voice->Release();
    created_ = false;
    open_ = false;
    voice_count_ = 0;
    queued_.clear();
  }

  SapiAdapterParts parts_;
  bool created_ = false;
  bool open_ = false;
  int voice_count_ = 0;
  int voice_ = 1;
  bool told_failure_ = false;
  std::set<uint32_t> queued_;  // texts spoken and not yet reported ended
  int64_t end_bound_ms_ = 0;   // when speech counts as ended whatever the voice says
};

}  // namespace

std::unique_ptr<EngineAdapter> MakeSapiAdapter(SapiAdapterParts parts) {
  return std::make_unique<SapiAdapter>(std::move(parts));
}

}  // namespace tessaron
