#include "tools/espeak_voice.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cstring>

namespace tessaron {
namespace {

// espeak-ng calls back with no context of ours; in the synchronous mode it does so on
// this thread before espeak_Synth returns, so the rendering under way is simply kept here.
Rendering* current = nullptr;
int current_rate = 0;

int CollectSamples(short* wav, int count, espeak_EVENT* events) {
  if (current == nullptr) return 0;
  for (espeak_EVENT* e = events; e->type != espeakEVENT_LIST_TERMINATED; ++e) {
    if (e->type != espeakEVENT_PHONEME) continue;
    char name[9] = {};
    std::memcpy(name, e->id.string, 8);
    if (name[0] == '_' || name[0] == '\0') continue;  // pauses
    current->phonemes.push_back(name);
    int64_t at = static_cast<int64_t>(std::max(e->audio_position, 0)) * current_rate / 1000;
    current->starts.push_back(static_cast<size_t>(at));
  }
  if (wav != nullptr && count > 0)
    current->samples.insert(current->samples.end(), wav, wav + count);
  return 0;
}

// espeak-ng 1.51 cannot be started again in a process that has terminated it: its queue
// thread is left waiting, and the next espeak_Terminate (or espeak_Synchronize) never
// returns. So the first voice opened starts it and it stays until the process ends; every
// later voice, in the tools or in the tests, uses the same start.
int StartEspeak() {
  static const int sample_rate =
      espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                        espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT);
  return sample_rate;
}

}  // namespace

EspeakVoice::~EspeakVoice() = default;

bool EspeakVoice::Open(std::string* error) {
  sample_rate_ = StartEspeak();
  if (sample_rate_ <= 0) {
    *error = "espeak-ng could not be started (is espeak-ng-data installed?)";
    return false;
  }
  open_ = true;
  if (espeak_SetVoiceByName("pt-br") != EE_OK) {
    *error = "espeak-ng has no Brazilian Portuguese voice (pt-br)";
    return false;
  }
  espeak_SetSynthCallback(CollectSamples);
  return true;
}

void EspeakVoice::Configure(const VoiceSettings& settings) {
  espeak_SetParameter(espeakRATE, settings.rate, 0);
  espeak_SetParameter(espeakPITCH, settings.pitch, 0);
  espeak_SetParameter(espeakRANGE, settings.pitch_range, 0);
}

bool EspeakVoice::RenderPhonemes(const std::vector<std::string>& phonemes, Rendering* out) {
  std::string input = "[[";
  for (const std::string& p : phonemes) input += p;
  return Render(input + "]]", out);
}

bool EspeakVoice::RenderText(const std::string& utf8, Rendering* out) { return Render(utf8, out); }

bool EspeakVoice::Render(const std::string& input, Rendering* out) {
  *out = Rendering();
  if (!open_) return false;
  current = out;
  current_rate = sample_rate_;
  // In the synchronous mode espeak_Synth returns once every sample has been called back.
  espeak_ERROR result = espeak_Synth(input.c_str(), input.size() + 1, 0, POS_CHARACTER, 0,
                                     espeakCHARS_UTF8 | espeakPHONEMES, nullptr, nullptr);
  bool ok = result == EE_OK;
  current = nullptr;
  return ok && !out->samples.empty();
}

}  // namespace tessaron
