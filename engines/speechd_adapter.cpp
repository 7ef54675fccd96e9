#include "engines/speechd_adapter.h"

#include <libspeechd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "base/cp1252.h"
#include "console/clock.h"
#include "console/console.h"
#include "engines/engine_text.h"
#include "engines/service_voice_info.h"

namespace tessaron {
namespace {

constexpr int kMinRate = -10;
constexpr int kMaxRate = 10;
constexpr int kRateScale = 10;  // the dispatcher's rate runs from -100 to 100
// Busy waits this long for the end of speech before answering that speech goes on.
constexpr auto kBusyWait = std::chrono::milliseconds(20);
constexpr uint16_t kStopSettleMs = 50;
constexpr uint16_t kClosePollMs = 300;
// A dispatcher that never reports the end of a message (no sound output, a stuck module)
// must not hold the program: speech counts as ended after a time generous even for the
// slowest rate.
constexpr int64_t kEndBoundBaseMs = 3000;
constexpr int64_t kEndBoundPerCharMs = 150;

struct ServiceVoice {
  std::string name;  // as the dispatcher names it (UTF-8)
  VoiceAttributes attributes;
};

std::string GenderAttribute(const char* variant) {
  if (variant == nullptr) return "";
  std::string lower;
  for (const char* c = variant; *c != '\0'; ++c)
    lower += static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
  if (lower.starts_with("female")) return "Female";
  if (lower.starts_with("male")) return "Male";
  return "";
}

class SpeechdAdapter;

// The adapters with a live connection. The dispatcher's end and cancel notices arrive on
// the library's thread with the message's number only; numbers are unique within one
// dispatcher, so each notice is offered to every live adapter.
std::mutex registry_mutex;
std::vector<SpeechdAdapter*> registry;

class SpeechdAdapter final : public EngineAdapter {
 public:
  SpeechdAdapter(std::string connection_name, std::function<void()> refused)
      : name_(std::move(connection_name)), refused_(std::move(refused)) {}
  ~SpeechdAdapter() override { Disconnect(); }

  bool Open(int voice, int speed, int) override {
    Disconnect();
    char* error = nullptr;
    connection_ = spd_open2("tessaron", name_.c_str(), nullptr, SPD_MODE_THREADED, nullptr,
                            /*autospawn=*/1, &error);
    std::free(error);
    if (connection_ == nullptr) return false;
    {
      std::lock_guard<std::mutex> lock(registry_mutex);
      registry.push_back(this);
    }
    connection_->callback_end = connection_->callback_cancel = OnMessageEnd;
    spd_set_notification_on(connection_, SPD_END);
    spd_set_notification_on(connection_, SPD_CANCEL);
    spd_set_data_mode(connection_, SPD_DATA_TEXT);

    voices_ = ListVoices();
    voice_count_ = static_cast<int>(voices_.size());
    if (voice_count_ == 0) return false;
    if (voice < 1 || voice > voice_count_) {
      voice = 1;
      speed = 0;
    }
    spd_set_synthesis_voice(connection_, voices_[voice - 1].name.c_str());
    spd_set_voice_rate(connection_, std::clamp(speed, kMinRate, kMaxRate) * kRateScale);
    voice_ = voice;
    return true;
  }

  void Close() override {
    while (Busy(false)) Delay(kClosePollMs);
    Disconnect();
  }

  void Speak(const std::string& text) override {
    if (connection_ == nullptr) return;
    // An empty text is sent as one space.
    std::string utf8 = EngineText(text);
    if (utf8.empty()) utf8.push_back(' ');
    // A message waits for the ones before it instead of cutting them short.
    const int id = spd_say(connection_, SPD_MESSAGE, utf8.c_str());
    if (id < 0) {
      // The dispatcher refused it: the text is dropped, and the user hears that it was.
      if (refused_) refused_();
      return;
    }
    const int64_t now = GetClock().NowMs();
    std::lock_guard<std::mutex> lock(mutex_);
    end_bound_ms_ = std::max(end_bound_ms_, now) + kEndBoundBaseMs +
                    kEndBoundPerCharMs * static_cast<int64_t>(utf8.size());
    if (early_ends_.erase(id) == 0) queued_.insert(id);
  }

  bool Busy(bool) override {
    std::unique_lock<std::mutex> lock(mutex_);
    if (queued_.empty()) return false;
    if (GetClock().NowMs() > end_bound_ms_) {
      queued_.clear();
      return false;
    }
    if (ended_.wait_for(lock, kBusyWait, [this] { return queued_.empty(); })) return false;
    lock.unlock();
    PostEvent(kEngineWakeUp);
    return true;
  }

  void Stop() override {
    if (connection_ == nullptr) return;
    spd_cancel(connection_);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queued_.clear();
      early_ends_.clear();
    }
    Delay(kStopSettleMs);
  }

  void Params(TParamSAPI* params) override {
    if (connection_ == nullptr) return;
    Stop();
    params->engineType = 5;
    params->voiceNumber = voice_;
    const int rate = spd_get_voice_rate(connection_);
    params->speed = std::clamp(rate / kRateScale, kMinRate, kMaxRate);
    params->pitch = 0;
    params->minSpeed = kMinRate;
    params->maxSpeed = kMaxRate;
    params->minPitch = 0;
    params->maxPitch = 0;
  }

  int VoiceCount() override { return voice_count_; }

  void VoiceInfo(int voice, TInfoSAPI* info) override {
    Stop();
    std::vector<ServiceVoice> voices;
    if (connection_ != nullptr) voices = ListVoices();
    static const VoiceAttributes kUnreadable;
    const bool known = voice >= 1 && voice <= static_cast<int>(voices.size());
    FillServiceVoiceInfo(voice, known ? voices[voice - 1].attributes : kUnreadable, info);
  }

 private:
  static void OnMessageEnd(size_t msg_id, size_t, SPDNotificationType) {
    std::lock_guard<std::mutex> lock(registry_mutex);
    for (SpeechdAdapter* adapter : registry) adapter->MessageEnded(static_cast<int>(msg_id));
    PostEvent(kEngineWakeUp);
  }

  void MessageEnded(int id) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queued_.erase(id) != 0) {
      ended_.notify_all();
    } else if (early_ends_.size() < 256) {
      early_ends_.insert(id);  // the notice came before spd_say returned the number
    }
  }

  // The voices of the connection's output module in the dispatcher's order, without the
  // variants that only repeat a voice already listed ("Name+Variant" of the same language).
  std::vector<ServiceVoice> ListVoices() {
    std::vector<ServiceVoice> voices;
    SPDVoice** list = spd_list_synthesis_voices(connection_);
    if (list == nullptr) return voices;
    char* module = spd_get_output_module(connection_);
    const std::string vendor = module != nullptr ? Utf8ToCp1252(module) : "";
    std::free(module);
    std::set<std::pair<std::string, std::string>> seen;  // (name without variant, language)
    for (int i = 0; list[i] != nullptr; ++i) {
      const SPDVoice& v = *list[i];
      if (v.name == nullptr) continue;
      const std::string name = v.name;
      const std::string language = v.language != nullptr ? v.language : "";
      const std::string base = name.substr(0, name.find('+'));
      if (!seen.insert({base, language}).second) continue;
      ServiceVoice voice;
      voice.name = name;
      voice.attributes["Name"] = Utf8ToCp1252(name);
      voice.attributes["Language"] = LanguageAttribute(language);
      if (!vendor.empty()) voice.attributes["Vendor"] = vendor;
      if (std::string gender = GenderAttribute(v.variant); !gender.empty())
        voice.attributes["Gender"] = gender;
      voices.push_back(std::move(voice));
    }
    free_spd_voices(list);
    return voices;
  }

  void Disconnect() {
    if (connection_ == nullptr) return;
    spd_cancel(connection_);
    spd_close(connection_);  // joins the library's thread: no notice comes after this
    connection_ = nullptr;
    {
      std::lock_guard<std::mutex> lock(registry_mutex);
      registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
    }
    std::lock_guard<std::mutex> lock(mutex_);
    queued_.clear();
    early_ends_.clear();
  }

  const std::string name_;
  const std::function<void()> refused_;
  SPDConnection* connection_ = nullptr;
  std::vector<ServiceVoice> voices_;
  int voice_count_ = 0;
  int voice_ = 1;

  // Shared with the library's thread.
  std::mutex mutex_;
  std::condition_variable ended_;
  std::set<int> queued_;      // messages sent and not yet ended or cancelled
  std::set<int> early_ends_;  // ends of messages not yet in queued_
  int64_t end_bound_ms_ = 0;  // when speech counts as ended whatever the dispatcher says
};

}  // namespace

std::unique_ptr<EngineAdapter> MakeSpeechdAdapter(const std::string& connection_name,
                                                  std::function<void()> refused) {
  return std::make_unique<SpeechdAdapter>(connection_name, std::move(refused));
}

}  // namespace tessaron
