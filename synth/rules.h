// The letter-to-sound rules of the native synthesizer, as read from its rules file.
//
// A line reads "left(match)right=output|comment". Each rule belongs to the chain of the
// first character of its match (codes 32 to 95). A rule whose chain is still empty starts
// it; any other rule is linked after the rule stored just before it, whichever chain that
// one is in, so a file lists the rules of one first character together, in trying order.
#ifndef TESSARON_SYNTH_RULES_H_
#define TESSARON_SYNTH_RULES_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tessaron {

inline constexpr size_t kRuleContextMax = 5;
inline constexpr size_t kRuleOutputMax = 11;

struct Rule {
  std::string left;    // left context, at most 5 characters
  std::string match;   // letters consumed, at most 5 characters
  std::string right;   // right context, at most 5 characters
  std::string output;  // phoneme text produced, at most 11 characters
};

// Splits one line into its parts, cutting each to its limit. Never fails: missing
// delimiters leave the later parts empty.
Rule ParseRuleLine(std::string_view line);

class RuleSet final {
 public:
  RuleSet() { Clear(); }

  void Clear();

  // Stores a rule. Rules with an empty match, or whose match starts outside codes 32 to
  // 95, have no chain and are dropped; returns whether the rule was stored.
  bool Add(Rule rule);

  // Parses a whole rules file (lines end in LF or CR LF) and adds every line.
  void AddText(std::string_view text);

  // Walking a chain: First gives the first rule tried for character c (nullptr when the
  // chain is empty or c has none), Next the rule tried after r.
  const Rule* First(unsigned char c) const;
  const Rule* Next(const Rule* r) const;

  size_t size() const { return rules_.size(); }

 private:
  static constexpr int kNone = -1;
  static constexpr int kChains = 64;

  std::vector<Rule> rules_;
  std::vector<int> next_;          // index of the next rule of the chain, or kNone
  std::array<int, kChains> head_;  // first rule of each chain, or kNone
};

}  // namespace tessaron

#endif  // TESSARON_SYNTH_RULES_H_
