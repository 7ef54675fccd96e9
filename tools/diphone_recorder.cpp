#include "tools/diphone_recorder.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/pcm.h"
#include "tools/pitch_marks.h"
#include "tools/resample.h"

namespace tessaron {
namespace {

constexpr int kRate = 16000;
// Below this magnitude (of 32 767) espeak-ng's output counts as silence.
constexpr int kQuiet = 300;
// Samples kept beyond each end of a cut, so that the library's windows near a join see sound.
constexpr size_t kMargin = 320;
// The half of a pause a unit holds.
constexpr size_t kPauseHalf = 480;
// Where a unit's sound meets a pause it fades in or out over this many samples (5 ms): a
// sound cut off there, or starting at full strength, clicks every time the unit is played,
// and more than once when its slices are repeated to raise the pitch.
constexpr size_t kEdgeFade = 80;
// Slow and flat: long steady phonemes stretch and bend best. espeak-ng's highest pitch
// setting (about 140 Hz for this voice) is nearest the 150 to 280 Hz the front end asks for,
// and the less a unit's pitch is moved the better it sounds.
const VoiceSettings kFlatVoice = {120, 100, 0};

bool IsVowel(const std::string& ours) {
  static const char* const kVowels[] = {"a", "e",  "eh", "i",  "o",  "oh",
                                        "u", "an", "en", "in", "on", "un"};
  return std::find(std::begin(kVowels), std::end(kVowels), ours) != std::end(kVowels);
}

std::string Joined(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : " ") + n;
  return s;
}

// samples[from, to) of `in`, with zeros where that range leaves it.
std::vector<int16_t> Slice(const std::vector<int16_t>& in, long from, long to) {
  std::vector<int16_t> out;
  out.reserve(static_cast<size_t>(std::max(0L, to - from)));
  for (long i = from; i < to; ++i) {
    out.push_back(i >= 0 && i < static_cast<long>(in.size()) ? in[static_cast<size_t>(i)] : 0);
  }
  return out;
}

// Scales samples[from, from + kEdgeFade) by a raised cosine rising from silence, or falling
// to it when `out` is set.
void FadeEdge(std::vector<int16_t>* samples, size_t from, bool out) {
  constexpr double kHalfTurn = 3.14159265358979323846;
  for (size_t i = 0; i < kEdgeFade && from + i < samples->size(); ++i) {
    const double x = (static_cast<double>(i) + 0.5) / kEdgeFade;
    const double gain = 0.5 * (1 - std::cos(kHalfTurn * (out ? 1 - x : x)));
    int16_t& s = (*samples)[from + i];
    s = static_cast<int16_t>(std::lround(s * gain));
  }
}

}  // namespace

bool EspeakNameForPhoneme(const std::string& ours, std::string* espeak) {
  static const std::map<std::string, std::string> kNames = {
      {"a", "a"},   {"e", "e"},   {"eh", "E"},  {"i", "i"},   {"o", "o"},   {"oh", "O"},
      {"u", "u"},   {"an", "&~"}, {"en", "e~"}, {"in", "i~"}, {"on", "o~"}, {"un", "u~"},
      {"y", "j"},   {"w", "w"},   {"p", "p"},   {"b", "b"},   {"t", "t"},   {"d", "d"},
      {"k", "k"},   {"g", "g"},   {"f", "f"},   {"v", "v"},   {"s", "s"},   {"z", "z"},
      {"sh", "S"},  {"zh", "Z"},  {"ch", "tS"}, {"dj", "dZ"}, {"m", "m"},   {"n", "n"},
      {"nh", "n^"}, {"l", "l"},   {"lh", "l^"}, {"r", "*"},   {"rr", "x"},  {"r2", "r"},
      {"s2", "s"},
  };
  auto it = kNames.find(ours);
  if (it == kNames.end()) return false;
  *espeak = it->second;
  return true;
}

long CutBeforeBurst(const std::string& phoneme, const std::vector<int16_t>& s, long begin, long end,
                    long middle) {
  static const char* const kStops[] = {"p", "t", "k", "b", "d", "g"};
  if (std::find(std::begin(kStops), std::end(kStops), phoneme) == std::end(kStops)) {
    return middle;
  }
  // The burst: the sample after the largest step.
  long burst = -1;
  int best = 0;
  for (long i = std::max(begin, 0L); i + 1 < end && i + 1 < static_cast<long>(s.size()); ++i) {
    const int step = std::abs(s[static_cast<size_t>(i + 1)] - s[static_cast<size_t>(i)]);
    if (step > best) {
      best = step;
      burst = i + 1;
    }
  }
  if (burst < 0 || burst - middle >= kBurstLead) return middle;
  return burst - kBurstLead > begin ? burst - kBurstLead : begin + (burst - begin) / 2;
}

bool DiphoneRecorder::Open(std::string* error) {
  if (!voice_.Open(error)) return false;
  voice_.Configure(kFlatVoice);
  Spoken spoken;
  if (!Speak({"a"}, &spoken, error)) return false;
  // The steady middle of a vowel said alone.
  size_t from = spoken.starts[0] + (spoken.end - spoken.starts[0]) / 4;
  size_t to = spoken.starts[0] + (spoken.end - spoken.starts[0]) * 3 / 4;
  std::vector<int16_t> middle(spoken.samples.begin() + static_cast<long>(from),
                              spoken.samples.begin() + static_cast<long>(to));
  period_ = EstimatePeriod(middle, kRate / 400, kRate / 60);
  if (period_ <= 0) {
    *error = "no steady pitch found in espeak-ng's flat voice";
    return false;
  }
  pitch_hz_ = kRate / period_;
  return true;
}

bool DiphoneRecorder::Speak(const std::vector<std::string>& ours, Spoken* out, std::string* error) {
  // espeak-ng reads some pairs of names as one ("t" "s" as "ts"); a syllable break between
  // them keeps them apart, but it is not used everywhere, since it turns "l" into "l-".
  return SpeakOnce(ours, false, out, error) || SpeakOnce(ours, true, out, error);
}

bool DiphoneRecorder::SpeakOnce(const std::vector<std::string>& ours, bool separate, Spoken* out,
                                std::string* error) {
  std::vector<std::string> input, expected;
  for (const std::string& name : ours) {
    std::string espeak;
    if (!EspeakNameForPhoneme(name, &espeak)) {
      *error = "phoneme " + name + " has no espeak-ng name";
      return false;
    }
    if (!input.empty() && separate) input.push_back("-");
    if (IsVowel(name)) input.push_back("'");
    input.push_back(espeak);
    expected.push_back(espeak);
  }
  Rendering r;
  if (!voice_.RenderPhonemes(input, &r)) {
    *error = "espeak-ng produced no sound for [" + Joined(input) + "]";
    return false;
  }
  // espeak-ng adds the glide ";" after i before a vowel by itself; it belongs to the i.
  std::vector<std::string> spoken;
  std::vector<size_t> starts;
  for (size_t i = 0; i < r.phonemes.size(); ++i) {
    if (r.phonemes[i] == ";") continue;
    spoken.push_back(r.phonemes[i]);
    starts.push_back(r.starts[i]);
  }
  if (spoken != expected) {
    *error = "asked espeak-ng for [" + Joined(expected) + "] and it spoke [" + Joined(spoken) + "]";
    return false;
  }
  out->samples = Resample(r.samples, voice_.sample_rate(), kRate);
  out->starts.clear();
  for (size_t s : starts) {
    out->starts.push_back(
        static_cast<size_t>(static_cast<double>(s) * kRate / voice_.sample_rate()));
  }
  SoundSpan sound = FindSound(out->samples, kQuiet);
  out->end = std::max(sound.end, out->starts.back() + 2);
  out->end = std::min(out->end, out->samples.size());
  if (out->starts.back() >= out->end) {
    *error = "espeak-ng's phoneme positions lie past its sound for [" + Joined(expected) + "]";
    return false;
  }
  return true;
}

void DiphoneRecorder::Finish(mbrola::Unit* unit) const {
  unit->marks = PlacePitchMarks(unit->samples, period_);
}

bool DiphoneRecorder::Record(const std::string& first, const std::string& second,
                             mbrola::Unit* unit, std::string* error) {
  const bool pause_first = first == "_", pause_second = second == "_";
  Spoken s;
  std::string why;
  if (pause_first && pause_second) {
    unit->samples.assign(2 * (kMargin + kPauseHalf), 0);
    unit->cut_begin = kMargin;
    unit->boundary = kMargin + kPauseHalf;
    unit->cut_end = kMargin + 2 * kPauseHalf;
  } else if (pause_first) {
    if (!Speak({second}, &s, &why)) return *error = "_-" + second + ": " + why, false;
    const long start = static_cast<long>(s.starts[0]);
    const long middle = CutBeforeBurst(second, s.samples, start, static_cast<long>(s.end),
                                       (start + static_cast<long>(s.end)) / 2);
    const long from = start - static_cast<long>(kPauseHalf + kMargin);
    unit->samples = Slice(s.samples, from, middle + static_cast<long>(kMargin));
    // The pause half is silence, whatever espeak-ng left before the phoneme.
    std::fill(unit->samples.begin(), unit->samples.begin() + kPauseHalf + kMargin, 0);
    FadeEdge(&unit->samples, kPauseHalf + kMargin, false);
    unit->cut_begin = kMargin;
    unit->boundary = kMargin + kPauseHalf;
    unit->cut_end = static_cast<uint32_t>(middle - from);
  } else if (pause_second) {
    if (!Speak({first}, &s, &why)) return *error = first + "-_: " + why, false;
    const long end = static_cast<long>(s.end);
    const long start = static_cast<long>(s.starts[0]);
    const long middle = CutBeforeBurst(first, s.samples, start, end, (start + end) / 2);
    const long from = middle - static_cast<long>(kMargin);
    unit->samples = Slice(s.samples, from, end);
    FadeEdge(&unit->samples, unit->samples.size() - std::min(kEdgeFade, unit->samples.size()),
             true);
    unit->samples.resize(unit->samples.size() + kPauseHalf + kMargin, 0);
    unit->cut_begin = kMargin;
    unit->boundary = static_cast<uint32_t>(end - from);
    unit->cut_end = unit->boundary + kPauseHalf;
  } else {
    if (!Speak({first, second}, &s, &why)) return *error = first + "-" + second + ": " + why, false;
    const long a = static_cast<long>(s.starts[0]), b = static_cast<long>(s.starts[1]);
    const long end = static_cast<long>(s.end);
    const long from =
        CutBeforeBurst(first, s.samples, a, b, (a + b) / 2) - static_cast<long>(kMargin);
    const long to =
        CutBeforeBurst(second, s.samples, b, end, (b + end) / 2) + static_cast<long>(kMargin);
    unit->samples = Slice(s.samples, from, to);
    unit->cut_begin = kMargin;
    unit->boundary = static_cast<uint32_t>(b - from);
    unit->cut_end = static_cast<uint32_t>(to - from) - kMargin;
  }
  Finish(unit);
  return true;
}

bool RecordDiphoneDatabase(const std::vector<std::pair<std::string, std::string>>& pairs,
                           mbrola::Database* db, std::string* error) {
  DiphoneRecorder recorder;
  if (!recorder.Open(error)) return false;
  *db = mbrola::Database();
  db->sample_rate = kRate;
  db->pitch_hz = recorder.pitch_hz();
  std::map<std::string, uint16_t> index;
  auto phoneme = [&](const std::string& name) {
    auto [it, added] = index.emplace(name, static_cast<uint16_t>(db->phonemes.size()));
    if (added) db->phonemes.push_back(name);
    return it->second;
  };
  std::vector<std::string> failures;
  for (const auto& [first, second] : pairs) {
    mbrola::Unit unit;
    std::string why;
    if (!recorder.Record(first, second, &unit, &why)) {
      failures.push_back(why);
      continue;
    }
    unit.first = phoneme(first);
    unit.second = phoneme(second);
    db->units.push_back(std::move(unit));
  }
  if (!failures.empty()) {
    *error = std::to_string(failures.size()) + " diphones could not be recorded:";
    for (size_t i = 0; i < failures.size() && i < 30; ++i) *error += "\n  " + failures[i];
    return false;
  }
  return true;
}

}  // namespace tessaron
