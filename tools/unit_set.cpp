/*
 * UnitCollector counts every planned unit it is asked for. It records under `missing` those whose
 * lookup name can_hold rejects, then replays the speech fallbacks through HoldingAppender. The
 * fallbacks' holdable units then accumulate in `held`. SystematicUnits builds the fixed list of
 * syllables, falling diphthongs, single sounds and the nasal ending that is fed in alongside word
 * texts.
 */
#include "tools/unit_set.h"

#include "synth/speak_phonemes.h"
#include "synth/units.h"

namespace tessaron {
namespace {

// Counts what the fallbacks take, as the concatenator would when a unit is missing.
class HoldingAppender final : public UnitAppender {
 public:
  // can_hold_ is a reference to the collector's function, so the appender must not outlive the
  // collector; AddUnit keeps it local.
  HoldingAppender(const std::function<bool(const std::string&)>& can_hold,
                  std::map<std::string, int>* held)
      : can_hold_(can_hold), held_(held) {}
  bool AppendUnit(const std::string& name, int, double) override {
    // Names starting with '_' are accepted without being counted in held.
    if (!name.empty() && name[0] == '_') return true;  // recordings are not units
    std::string key = UnitLookupName(name);
    // Returning false reports the unit as unavailable to SpeakUnitWithFallbacks.
    if (!can_hold_(key)) return false;
    ++(*held_)[key];
    return true;
  }
  void AppendNoise(int) override {}

 private:
  const std::function<bool(const std::string&)>& can_hold_;
  std::map<std::string, int>* held_;
};

}  // namespace

void UnitCollector::AddPhonemeText(std::string_view phonemes) {
  for (const SpeechStep& step : PlanPhonemes(phonemes)) {
    // Steps of other kinds take no unit from the database.
    if (step.kind == SpeechStep::Kind::kUnit) AddUnit(step.name);
  }
}

void UnitCollector::AddUnit(const std::string& name) {
  ++requested_;
  std::string key = UnitLookupName(name);
  // The requested unit counts as missing under its own key; what replaces it is counted in held by
  // the appender.
  if (!can_hold_(key)) ++missing_[key];
  HoldingAppender appender(can_hold_, &held_);
  // HoldingAppender ignores the 1 and 1.0 arguments.
  SpeakUnitWithFallbacks(name, 1, 1.0, &appender);
}

std::vector<std::string> SystematicUnits() {
  static const char* const kOnsets[] = {
      "",  "b", "d", "f", "g", "k",  "l",  "m",  "n",   "p",  "r",  "s",
      "t", "v", "x", "j", "z", "rr", "nh", "lh", "tch", "dj", "kw", "gw",
  };
  static const char* const kVowels[] = {"a", "e", "i", "o", "u"};
  static const char* const kClosable[] = {"a", "e", "o"};
  std::vector<std::string> units;
  for (const char* onset : kOnsets) {
    std::string o = std::string("$") + onset;
    for (const char* v : kVowels) {
      units.push_back(o + v);
      units.push_back(o + v + "TIL");
    }
    for (const char* v : kClosable) units.push_back(o + v + "CIRC");
  }
  // Falling diphthongs, with the marks their first vowel can carry.
  for (const char* v : kVowels) {
    for (const char* glide : {"w", "y"}) {
      // Skips "iy" and "uw".
      if ((*v == 'i' && glide[0] == 'y') || (*v == 'u' && glide[0] == 'w')) continue;
      std::string d = std::string("$") + v + glide;
      units.push_back(d);
      units.push_back(d + "TIL");
      // CIRC only where a closed vowel exists: a, e, o.
      if (*v == 'a' || *v == 'e' || *v == 'o') units.push_back(d + "CIRC");
    }
  }
  // Single sounds, and the nasal ending.
  for (const char* s : {"b", "d", "f", "g", "k",  "l",  "m",  "n",   "p",  "r", "s", "t",
                        "v", "x", "j", "z", "rr", "nh", "lh", "tch", "dj", "w", "y"}) {
    units.push_back(std::string("$") + s);
  }
  // Planned lowercase form of the nasal ending.
  units.push_back("$nn");
  return units;
}

}  // namespace tessaron
