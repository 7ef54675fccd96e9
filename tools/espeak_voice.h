// espeak-ng's Brazilian Portuguese voice, as the data generator uses it: phoneme strings
// and plain text in, 16-bit samples and the phonemes actually spoken out. The only file of
// the project that includes espeak-ng's header is espeak_voice.cpp.
#ifndef TESSARON_TOOLS_ESPEAK_VOICE_H_
#define TESSARON_TOOLS_ESPEAK_VOICE_H_

#include <cstdint>
#include <string>
#include <vector>

namespace tessaron {

struct Rendering {
  std::vector<int16_t> samples;  // mono, at EspeakVoice::sample_rate()
  // The phonemes espeak-ng spoke, in its own names, pauses left out.
  std::vector<std::string> phonemes;
  // Where each of `phonemes` starts, in samples.
  std::vector<size_t> starts;
};

struct VoiceSettings {
  int rate = 175;        // words per minute
  int pitch = 50;        // 0 to 100
  int pitch_range = 50;  // 0 (monotone) to 100
};

class EspeakVoice final {
 public:
  EspeakVoice() = default;
  ~EspeakVoice();
  EspeakVoice(const EspeakVoice&) = delete;
  EspeakVoice& operator=(const EspeakVoice&) = delete;

  // Starts espeak-ng with the Brazilian Portuguese voice. False, with *error set, when the
  // library or the voice is not available.
  bool Open(std::string* error);
  int sample_rate() const { return sample_rate_; }

  void Configure(const VoiceSettings& settings);

  // Speaks espeak-ng phoneme names, e.g. {"k", "'", "a"} ("'" stresses what follows).
  bool RenderPhonemes(const std::vector<std::string>& phonemes, Rendering* out);
  // Speaks UTF-8 text.
  bool RenderText(const std::string& utf8, Rendering* out);

 private:
  bool Render(const std::string& input, Rendering* out);

  bool open_ = false;
  int sample_rate_ = 0;
};

}  // namespace tessaron

#endif  // TESSARON_TOOLS_ESPEAK_VOICE_H_
