/*
 * Stands in for a speech engine by writing each adapter call as text, along with the clock's time,
 * into a ScriptedEngine that the test also holds through a shared_ptr. Answers come from that
 * script's fields. Busy counts busy_answers down and posts kEngineWakeUp. Speak adds to the count,
 * and Stop and Close clear it.
 */
#include "engines/scripted_adapter.h"

#include <algorithm>

#include "console/clock.h"
#include "console/console.h"

namespace tessaron {
namespace {

class ScriptedAdapter final : public EngineAdapter {
 public:
  explicit ScriptedAdapter(std::shared_ptr<ScriptedEngine> script) : s_(std::move(script)) {}

  bool Open(int voice, int speed, int pitch) override {
    Note("open " + std::to_string(voice) + " " + std::to_string(speed) + " " +
         std::to_string(pitch));
    // is_open follows open_result, so a scripted failure leaves it false.
    s_->is_open = s_->open_result;
    return s_->open_result;
  }
  void Close() override {
    Note("close");
    s_->is_open = false;
    s_->busy_answers = 0;
  }
  void Speak(const std::string& text) override {
    Note("speak " + text);
    // The answers add up: two Speak calls with busy_per_utterance 2 give four true Busy answers.
    s_->busy_answers += s_->busy_per_utterance;
  }
  bool Busy(bool after_open) override {
    Note(after_open ? "busy after-open" : "busy");
    if (s_->busy_answers <= 0) return false;
    --s_->busy_answers;
    // As a real engine's progress notices do, this ends a wait for the next event.
    PostEvent(kEngineWakeUp);
    return true;
  }
  void Stop() override {
    Note("stop");
    s_->busy_answers = 0;
  }
  void Params(TParamSAPI* params) override {
    Note("params");
    // The caller's engineType survives the whole-struct copy from the script.
    const int32_t type = params->engineType;
    *params = s_->params;
    params->engineType = type;
  }
  int VoiceCount() override {
    Note("voices");
    return static_cast<int>(s_->voices.size());
  }
  void VoiceInfo(int voice, TInfoSAPI* info) override {
    Note("voice " + std::to_string(voice));
    // Voice numbers start at 1; for a number out of range, info is left untouched.
    if (voice >= 1 && voice <= static_cast<int>(s_->voices.size())) *info = s_->voices[voice - 1];
  }

 private:
  void Note(std::string call) {
    s_->calls.push_back(std::move(call));
    // call_ms stays index-aligned with calls: call_ms[i] is the time of calls[i].
    s_->call_ms.push_back(GetClock().NowMs());
  }
  std::shared_ptr<ScriptedEngine> s_;
};

}  // namespace

// Matches whole entries only, so "busy after-open" is not counted as "busy".
int ScriptedEngine::Count(const std::string& call) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

std::unique_ptr<EngineAdapter> MakeScriptedAdapter(std::shared_ptr<ScriptedEngine> script) {
  return std::make_unique<ScriptedAdapter>(std::move(script));
}

}  // namespace tessaron
