// The pure parts of the spoken numbers, time and date: which recordings are played, in what
// order, and how their samples are gathered into buffers. No file or device is touched.
#ifndef TESSARON_SPEECH_NUMBER_RECORDINGS_H_
#define TESSARON_SPEECH_NUMBER_RECORDINGS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessaron {

// The recording names of the words of `words` (as NumberToWords writes them), in order:
// "_" + the word without ã/õ, cut to 8 characters, "dezessete" as "_dezeset", and with
// `feminine` a last "_um"/"_dois" as "_uma"/"_duas". Extra blanks give no names.
std::vector<std::string> NumberWordRecordings(std::string_view words, bool feminine);

// One step of a spoken time or date: a number said with SpeakNumberWords, or one fixed
// recording played by name.
struct SpokenStep {
  enum Kind { kNumber, kRecording };
  Kind kind;
  std::string text;       // the words (kNumber) or the recording name (kRecording)
  bool feminine = false;  // kNumber only
  bool operator==(const SpokenStep&) const = default;
};

std::vector<SpokenStep> TimeSteps(int hours, int minutes);
// A month outside 1..12 gives no month recording; the weekday is left out when the date
// cannot be placed in the calendar.
std::vector<SpokenStep> DateSteps(int day, int month, int year);

// 0 for Sunday .. 6 for Saturday in the Gregorian calendar; -1 for a month outside 1..12
// or a day outside 1..31.
int DayOfWeek(int day, int month, int year);

// The largest number of samples SpeakNumberWords plays at once.
inline constexpr size_t kNumberBufferSamples = 30000;

// Gathers recordings (their samples) into buffers of at most `capacity` samples, in order:
// a recording that does not fit in what is left starts a new buffer, and one longer than
// `capacity` keeps only its first `capacity` samples. Empty recordings add nothing; no
// buffer is empty.
std::vector<std::string> GatherSamples(const std::vector<std::string>& recordings,
                                       size_t capacity = kNumberBufferSamples);

}  // namespace tessaron

#endif  // TESSARON_SPEECH_NUMBER_RECORDINGS_H_
