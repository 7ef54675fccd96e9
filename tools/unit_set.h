// Which units the diphone database holds: those that speaking real words asks for (the
// word list translated with the rules) and a systematic set of syllables and single
// sounds. A unit the database cannot hold (too long a name, or not recordable) is counted
// as missing, and the units its fallbacks use are taken instead.
#ifndef TESSARON_TOOLS_UNIT_SET_H_
#define TESSARON_TOOLS_UNIT_SET_H_

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tessaron {

class UnitCollector final {
 public:
  // `can_hold` tells whether the database can have a unit, by its lookup name ("$KA").
  explicit UnitCollector(std::function<bool(const std::string&)> can_hold)
      : can_hold_(std::move(can_hold)) {}

  // The units speaking `phonemes` takes from the database.
  void AddPhonemeText(std::string_view phonemes);
  // One unit, as if speech asked for it (planned name, e.g. "$ka~" is not one; "$kaTIL" is).
  void AddUnit(const std::string& name);

  // Lookup names the database will hold, with how often they are used.
  const std::map<std::string, int>& held() const { return held_; }
  // Lookup names asked for that the database cannot hold, with how often.
  const std::map<std::string, int>& missing() const { return missing_; }
  int requested() const { return requested_; }

 private:
  std::function<bool(const std::string&)> can_hold_;
  std::map<std::string, int> held_;
  std::map<std::string, int> missing_;
  int requested_ = 0;
};

// Syllables of every onset with every vowel (plain, closed and nasal), the diphthongs, and
// every single sound, as planned unit names.
std::vector<std::string> SystematicUnits();

}  // namespace tessaron

#endif  // TESSARON_TOOLS_UNIT_SET_H_
