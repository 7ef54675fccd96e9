// Speaking numbers, the time and the date from recordings of whole words.
#include "speech/numbers.h"

#include <string>
#include <vector>

#include "base/pcm_format.h"
#include "base/wave_header.h"
#include "base/wave_reader.h"
#include "console/console.h"
#include "speech/number_recordings.h"
#include "speech/routing.h"
#include "speech/speech_control.h"
#include "speech/speech_state.h"
#include "synth/synthesizer.h"

namespace tessaron {
namespace {

std::string NumberLettersDirectory() {
  const std::string& dir = Synthesizer().letters_dir();
  return dir.empty() ? Speech().letters_directory() : dir;
}

// The samples of a number-word recording, at most one buffer's worth. Its format is taken
// to be ours (8-bit mono at kSoundRate). False when the file cannot be opened or is not a
// usable wave file.
bool ReadWordSamples(const std::string& path, std::string* samples) {
  PcmFormat format;
  return ReadWaveFileSamples(path, kNumberBufferSamples, &format, samples);
}

void PlayGathered(const std::string& samples) {
  std::vector<uint8_t> image(kWaveHeaderSize + samples.size());
  MakeWaveHeader(image.data(), static_cast<uint32_t>(samples.size()), kSoundRate, 8, 1);
  std::copy(samples.begin(), samples.end(), image.begin() + kWaveHeaderSize);
  PlayWaveAndWait(image.data(), image.size());
  WaitWhileSpeaking();
}

void SpeakSteps(const std::vector<SpokenStep>& steps) {
  for (const SpokenStep& step : steps) {
    if (KeyPressed()) return;
    if (step.kind == SpokenStep::kNumber) {
      SpeakNumberWords(step.text, step.feminine);
    } else {
      PlaySoundFile(step.text);
    }
  }
}

}  // namespace

void SpeakNumberWords(std::string_view words, bool feminine) {
  const std::string directory = NumberLettersDirectory();
  std::vector<std::string> recordings;
  for (const std::string& name : NumberWordRecordings(words, feminine)) {
    std::string samples;
    if (ReadWordSamples(directory + name + ".wav", &samples)) {
      recordings.push_back(std::move(samples));
    }
  }
  for (const std::string& buffer : GatherSamples(recordings)) {
    if (KeyPressed()) return;
    PlayGathered(buffer);
  }
}

void SpeakTimeOf(int hours, int minutes) { SpeakSteps(TimeSteps(hours, minutes)); }

void SpeakTime() {
  uint16_t hour, minute, second, hundredths;
  GetTime(&hour, &minute, &second, &hundredths);
  SpeakTimeOf(hour, minute);
}

void SpeakDateOf(int day, int month, int year) { SpeakSteps(DateSteps(day, month, year)); }

void SpeakDate() {
  uint16_t year, month, day, day_of_week;
  GetDate(&year, &month, &day, &day_of_week);
  SpeakDateOf(day, month, year);
}

}  // namespace tessaron
