/*
 * Tests rule line parsing, with its cuts and missing delimiters, and the chain linking of RuleSet.
 * A rule follows the rule stored just before it, lines with no chain are dropped, and Clear resets
 * every chain.
 */
#include "synth/rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaron {
namespace {

TEST(ParseRuleLineTest, SplitsAndCutsFields) {
  // Each case gives the four expected parts. The third line exceeds every limit, so left, match
  // and right keep 5 characters and output keeps 11.
  static const struct {
    const char* line;
    const char* left;
    const char* match;
    const char* right;
    const char* output;
  } kCases[] = {
      {"#(S)#=z|between vowels", "#", "S", "#", "z"},
      {"(CA)=ka |", "", "CA", "", "ka "},
      {"123456(ABCDEFG)HIJKLMN=0123456789ABCDEF|x", "12345", "ABCDE", "HIJKL", "0123456789A"},
      {"comment without brackets", "comme", "", "", ""},
      {"X(AB", "X", "AB", "", ""},
      {"(A)B", "", "A", "B", ""},
      {"(A)=", "", "A", "", ""},
      {"( )=pausa", "", " ", "", "pausa"},
  };
  for (const auto& c : kCases) {
    Rule r = ParseRuleLine(c.line);
    EXPECT_EQ(r.left, c.left) << c.line;
    EXPECT_EQ(r.match, c.match) << c.line;
    EXPECT_EQ(r.right, c.right) << c.line;
    EXPECT_EQ(r.output, c.output) << c.line;
  }
}

// Collects the outputs of the rules met while walking the chain of c, in trying order.
std::vector<std::string> Chain(const RuleSet& rules, char c) {
  std::vector<std::string> outs;
  for (const Rule* r = rules.First(static_cast<unsigned char>(c)); r; r = rules.Next(r)) {
    outs.push_back(r->output);
  }
  return outs;
}

TEST(RuleSetTest, RuleAfterAnotherChainIsLinkedThere) {
  RuleSet rules;
  // a2 has no successor because b1 started the B chain, while a3 is linked after b2, the rule
  // stored just before it.
  rules.AddText("(A)B=a1\n(A)=a2\n(B)=b1\n(B)C=b2\n(A)C=a3\n");
  EXPECT_EQ(Chain(rules, 'A'), (std::vector<std::string>{"a1", "a2"}));
  // The last A rule follows the B rules and is never tried for an A.
  EXPECT_EQ(Chain(rules, 'B'), (std::vector<std::string>{"b1", "b2", "a3"}));
}

TEST(RuleSetTest, SkipsLinesWithoutAChain) {
  RuleSet rules;
  // Only (A) and (_) are kept. The comment line and ()=empty have no match, and a, ~ and \x01 lie
  // outside codes 32 to 95.
  rules.AddText(
      "| comment\r\n\r\n()=empty\r\n(a)=lower\r\n(~)=tilde\r\n(\x01)=ctl\r\n(A)=a\r\n(_)=u\r\n");
  EXPECT_EQ(rules.size(), 2u);
  EXPECT_EQ(Chain(rules, 'A'), (std::vector<std::string>{"a"}));
  EXPECT_EQ(Chain(rules, '_'), (std::vector<std::string>{"u"}));
  EXPECT_EQ(rules.First('a'), nullptr);
  EXPECT_EQ(rules.First(200), nullptr);
  EXPECT_EQ(rules.First(' '), nullptr);
}

TEST(RuleSetTest, ClearEmptiesEveryChain) {
  RuleSet rules;
  rules.AddText("(A)=a\n(B)=b\n");
  rules.Clear();
  EXPECT_EQ(rules.size(), 0u);
  EXPECT_EQ(rules.First('A'), nullptr);
  rules.AddText("(B)=b2\n");
  EXPECT_EQ(Chain(rules, 'B'), (std::vector<std::string>{"b2"}));
}

}  // namespace
}  // namespace tessaron
