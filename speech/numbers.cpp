// Speaking numbers, the time and the date from recordings of whole words.
#include "speech/numbers.h"

#include <fstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "speech/number_words.h"
#include "speech/routing.h"
#include "speech/speech_control.h"
#include "speech/speech_state.h"
#include "speech/wave_format.h"
#include "synth/synthesizer.h"

namespace tessaron {
namespace {

constexpr uint32_t kRecordingRate = 11025;

std::string NumberLettersDirectory() {
  const std::string& dir = Synthesizer().letters_dir();
  return dir.empty() ? Speech().letters_directory() : dir;
}

// The samples of a number-word recording: everything after its 44-byte header, at most one
// buffer's worth. False when the file cannot be opened.
bool ReadWordSamples(const std::string& path, std::string* samples) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  samples->assign(kWaveHeaderSize + kNumberBufferSamples, '\0');
  in.read(samples->data(), static_cast<std::streamsize>(samples->size()));
  const size_t got = static_cast<size_t>(in.gcount());
  if (got <= kWaveHeaderSize) {
    samples->clear();
  } else {
    samples->resize(got);
    samples->erase(0, kWaveHeaderSize);
  }
  return true;
}

void PlayGathered(const std::string& samples) {
  std::vector<uint8_t> image(kWaveHeaderSize + samples.size());
  MakeWaveHeader(image.data(), static_cast<uint32_t>(samples.size()), kRecordingRate, 8, 1);
  std::copy(samples.begin(), samples.end(), image.begin() + kWaveHeaderSize);
  PlayWaveAndWait(image.data(), image.size());
  while (IsSpeaking()) WaitMessage();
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
