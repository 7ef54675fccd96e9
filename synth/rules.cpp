/*
 * Reads rule lines into Rule values and keeps them in one vector. A head index per first character
 * of the match and a next index per rule form the chains. First and Next walk those indices and
 * hand out pointers into the vector.
 */
#include "synth/rules.h"

#include <algorithm>

#include "base/text.h"

namespace tessaron {
namespace {

std::string Cut(std::string_view s, size_t max) {
  return std::string(s.substr(0, std::min(s.size(), max)));
}

}  // namespace

Rule ParseRuleLine(std::string_view line) {
  Rule rule;
  size_t open = line.find('(');
  // Without '(' the whole line goes to left and match stays empty, so Add drops the rule; comment
  // lines end this way.
  if (open == std::string_view::npos) {
    rule.left = Cut(line, kRuleContextMax);
    return rule;
  }
  rule.left = Cut(line.substr(0, open), kRuleContextMax);
  std::string_view rest = line.substr(open + 1);
  size_t close = rest.find(')');
  rule.match = Cut(rest.substr(0, close), kRuleContextMax);
  if (close == std::string_view::npos) return rule;
  rest = rest.substr(close + 1);
  size_t eq = rest.find('=');
  rule.right = Cut(rest.substr(0, eq), kRuleContextMax);
  if (eq == std::string_view::npos) return rule;
  rest = rest.substr(eq + 1);
  rule.output = Cut(rest.substr(0, rest.find('|')), kRuleOutputMax);
  return rule;
}

void RuleSet::Clear() {
  rules_.clear();
  next_.clear();
  head_.fill(kNone);
}

bool RuleSet::Add(Rule rule) {
  if (rule.match.empty()) return false;
  unsigned char first = static_cast<unsigned char>(rule.match[0]);
  if (first < 32 || first > 95) return false;
  int index = static_cast<int>(rules_.size());
  // Codes 32 to 95 map to head_ slots 0 to 63.
  int& head = head_[first - 32];
  if (head == kNone) {
    head = index;
  } else {
    // Deliberately the rule read before, not the chain's last rule: files are written
    // for this linking.
    next_[index - 1] = index;
  }
  rules_.push_back(std::move(rule));
  next_.push_back(kNone);
  return true;
}

void RuleSet::AddText(std::string_view text) {
  ForEachLine(text, [this](std::string_view line) { Add(ParseRuleLine(line)); });
}

const Rule* RuleSet::First(unsigned char c) const {
  if (c < 32 || c > 95) return nullptr;
  int head = head_[c - 32];
  return head == kNone ? nullptr : &rules_[head];
}

const Rule* RuleSet::Next(const Rule* r) const {
  if (r == nullptr) return nullptr;
  // r must come from this set's First or Next with no Add since then, because push_back may move
  // the rules.
  size_t index = static_cast<size_t>(r - rules_.data());
  if (index >= rules_.size() || next_[index] == kNone) return nullptr;
  return &rules_[next_[index]];
}

}  // namespace tessaron
