#include "tools/word_eval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace tessaron {
namespace {

TEST(CommonWordsTest, KeepsOrdinaryWordsOnly) {
  const std::string list =
      "casa\n"
      "a\xC3\xA7\xC3\xA3o\n"  // ação
      "ling\xC3\xBC\xC3\xA7"
      "a\n"                             // lingüiça
      "Brasil\n"                        // a name
      "\xC3\x89vora\n"                  // Évora: a name with an accented capital
      "EUA\n"                           // an abbreviation in capitals
      "sr.\n"                           // an abbreviation with its full stop
      "guarda-chuva\n"                  // hyphenated
      "d'\xC3\xA1gua\n"                 // d'água
      "\xC5\x82\xC3\xB3\x64\xC5\xBA\n"  // łódź: letters outside cp1252
      "mp3\n"
      "# comment\n"
      "\n"
      "  peixe  \n";
  const std::vector<std::string> expected = {"casa", "a\xC3\xA7\xC3\xA3o",
                                             "ling\xC3\xBC\xC3\xA7"
                                             "a",
                                             "peixe"};
  EXPECT_EQ(CommonWords(list), expected);
}

TEST(SampleWordsTest, DrawsDistinctWordsRepeatablyBySeed) {
  std::vector<std::string> words;
  for (int i = 0; i < 100; ++i) words.push_back("w" + std::to_string(i));
  const auto a = SampleWords(words, 10, 7);
  ASSERT_EQ(a.size(), 10u);
  EXPECT_EQ(std::set<std::string>(a.begin(), a.end()).size(), 10u);
  for (const auto& w : a) EXPECT_NE(std::find(words.begin(), words.end(), w), words.end());
  EXPECT_EQ(SampleWords(words, 10, 7), a);
  EXPECT_NE(SampleWords(words, 10, 8), a);
  // More than there are gives all of them once.
  const auto all = SampleWords(words, 500, 7);
  EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), words.size());
  EXPECT_TRUE(SampleWords({}, 5, 1).empty());
}

TEST(SampleWordsTest, ASeedNamesTheSameSampleOnEveryMachine) {
  // The engine's output is fixed by the standard and the draw uses no library distribution,
  // so a reported seed can be measured again anywhere.
  const std::vector<std::string> words = {"a", "b", "c", "d", "e", "f", "g", "h"};
  EXPECT_EQ(SampleWords(words, 3, 1), SampleWords(words, 3, 1));
  EXPECT_EQ(SampleWords(words, 3, 1), (std::vector<std::string>{"a", "d", "c"}));
}

TEST(TakeWordEvalOptionTest, SampleDrawsFromTheDictionaryUnlessAListIsNamed) {
  static const struct {
    std::vector<std::string> args;
    const char* words;
    int sample;
    bool seed_given;
    bool reference_given;
  } kCases[] = {
      {{"--sample", "5000"}, "/usr/share/dict/brazilian", 5000, false, false},
      {{"--sample", "50", "--seed", "9", "my.txt"}, "my.txt", 50, true, false},
      {{"my.txt", "--sample", "50"}, "my.txt", 50, false, false},
      {{"my.txt", "--reference", "r.tsv"}, "my.txt", 0, false, true},
  };
  for (const auto& c : kCases) {
    WordEvalOptions opt;
    opt.words = "committed.txt";
    for (size_t i = 0; i < c.args.size(); ++i) {
      auto value = [&]() -> std::string { return i + 1 < c.args.size() ? c.args[++i] : ""; };
      EXPECT_TRUE(TakeWordEvalOption(c.args[i], value, &opt)) << c.args[i];
    }
    EXPECT_EQ(opt.words, c.words);
    EXPECT_EQ(opt.sample, c.sample);
    EXPECT_TRUE(opt.own_list);
    EXPECT_EQ(opt.seed_given, c.seed_given);
    EXPECT_EQ(opt.reference_given, c.reference_given);
  }
  WordEvalOptions opt;
  EXPECT_FALSE(TakeWordEvalOption(
      "--rules", [] { return std::string("x"); }, &opt));
}

}  // namespace
}  // namespace tessaron
