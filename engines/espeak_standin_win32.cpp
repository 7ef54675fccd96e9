// A stand-in for libespeak-ng.dll, for the tests of espeak-ng on Windows: built beside the
// test programs under the library's name, it exports the entry points the adapter calls,
// records what it was asked (tessaron_standin_log) and "speaks" 10 samples of 1000 per byte
// of text, so a test can tell from the sound which text was synthesized.
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#define STANDIN_EXPORT extern "C" __declspec(dllexport)

namespace {

constexpr int kSampleRate = 22050;
constexpr int kSamplesPerByte = 10;
constexpr short kSampleValue = 1000;

std::string log_text;
t_espeak_callback* callback = nullptr;
int rate = espeakRATE_NORMAL;
int pitch = 50;

const espeak_VOICE kVoices[] = {
    {"English (America)",
     "\x05"
     "en-us",
     "gmw/en-US", 1, 0, 0, 0, 0, nullptr},
    {"German",
     "\x05"
     "de",
     "gmw/de", 1, 0, 0, 0, 0, nullptr},
    {"Portuguese (Brazil)",
     "\x05"
     "pt-br",
     "roa/pt-BR", 2, 0, 0, 0, 0, nullptr},
};
const espeak_VOICE* voice_list[] = {&kVoices[0], &kVoices[1], &kVoices[2], nullptr};

void Log(const std::string& line) { log_text += line + "\n"; }

}  // namespace

// What the stand-in was asked, one line a call, since the DLL was loaded.
STANDIN_EXPORT const char* tessaron_standin_log();
STANDIN_EXPORT const char* tessaron_standin_log() { return log_text.c_str(); }

STANDIN_EXPORT int espeak_Initialize(espeak_AUDIO_OUTPUT output, int, const char* path,
                                     int options) {
  Log("init " + std::to_string(output) + " " + std::to_string(options) + " " +
      (path != nullptr ? path : "(default)"));
  return kSampleRate;
}

STANDIN_EXPORT const espeak_VOICE** espeak_ListVoices(espeak_VOICE*) { return voice_list; }

STANDIN_EXPORT espeak_ERROR espeak_SetVoiceByName(const char* name) {
  Log(std::string("voice ") + name);
  for (const espeak_VOICE& voice : kVoices) {
    if (std::strcmp(voice.identifier, name) == 0) return EE_OK;
  }
  return EE_NOT_FOUND;
}

STANDIN_EXPORT void espeak_SetSynthCallback(t_espeak_callback* function) { callback = function; }

STANDIN_EXPORT espeak_ERROR espeak_SetParameter(espeak_PARAMETER parameter, int value, int) {
  if (parameter == espeakRATE) rate = std::clamp(value, 80, 450);
  if (parameter == espeakPITCH) pitch = std::clamp(value, 0, 100);
  return EE_OK;
}

STANDIN_EXPORT int espeak_GetParameter(espeak_PARAMETER parameter, int) {
  return parameter == espeakRATE ? rate : parameter == espeakPITCH ? pitch : 0;
}

STANDIN_EXPORT const char* espeak_Info(const char**) { return "1.51-standin"; }

STANDIN_EXPORT espeak_ERROR espeak_Synth(const void* text, size_t, unsigned int,
                                         espeak_POSITION_TYPE, unsigned int, unsigned int flags,
                                         unsigned int*, void*) {
  const std::string said(static_cast<const char*>(text));
  Log("synth " + std::to_string(flags) + " rate " + std::to_string(rate) + " " + said);
  if (callback == nullptr) return EE_INTERNAL_ERROR;
  std::vector<short> samples(said.size() * kSamplesPerByte, kSampleValue);
  if (!samples.empty() && callback(samples.data(), static_cast<int>(samples.size()), nullptr) != 0)
    return EE_OK;
  callback(nullptr, 0, nullptr);
  return EE_OK;
}
