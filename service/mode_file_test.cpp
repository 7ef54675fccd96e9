/*
 * Tests for ParseModeFile and LoadMode. A table of mode texts is checked against the stages each
 * should yield: shell quoting undone, pipes split, and "-z" put right after each program name
 * once. Further tests check that "$1" becomes the generator option and "$2" is dropped, that text
 * a shell alone could run yields nothing, and that installed modes load.
 */
#include "service/mode_file.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tessaron {
namespace {

using Stages = std::vector<PipelineStage>;

// The "a -z|b" case shows an existing "-z" is kept, not added twice; "a ''" keeps an empty
// argument.
TEST(ModeFileTest, SplitsStagesAndUndoesQuoting) {
  static const struct {
    const char* text;
    Stages stages;
  } kCases[] = {
      {"lt-proc '/a b/x.bin' | apertium-pretransfer\n",
       {{"lt-proc", "-z", "/a b/x.bin"}, {"apertium-pretransfer", "-z"}}},
      {"a \"q \\\"x\\\" $\"| b", {}},  // "$" inside double quotes is a variable: refused
      {"a \"q \\\"x\\\"\"|b c\\ d", {{"a", "-z", "q \"x\""}, {"b", "-z", "c d"}}},
      {"a -z|b", {{"a", "-z"}, {"b", "-z"}}},
      {"a '|' b", {{"a", "-z", "|", "b"}}},
      {"a ''", {{"a", "-z", ""}}},
      {"a \\\n  b", {{"a", "-z", "b"}}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ParseModeFile(c.text, kMarkUnknown), c.stages) << c.text;
  }
}

TEST(ModeFileTest, GeneratorOptionAndTaggerFlag) {
  // The "-g" in the first stage is literal; "$2" leaves no argument behind.
  Stages marked = ParseModeFile("t -g $2 'p' | lt-proc $1 'g.bin'", kMarkUnknown);
  EXPECT_EQ(marked, (Stages{{"t", "-z", "-g", "p"}, {"lt-proc", "-z", "-g", "g.bin"}}));
  Stages unmarked = ParseModeFile("lt-proc $1 'g.bin'", kHideUnknown);
  EXPECT_EQ(unmarked, (Stages{{"lt-proc", "-z", "-n", "g.bin"}}));
}

// "x$1" and "$3" are refused like any other variable; a trailing backslash is refused like an
// unclosed quote.
TEST(ModeFileTest, RefusesWhatItCannotRunWithoutAShell) {
  for (const char* text :
       {"", "  \n", "a |", "| a", "a || b", "a 'open", "a \"open", "a > out", "a $(b)", "a `b`",
        "a; b", "a & b", "a $HOME", "a x$1", "a $3", "a \\"}) {
    EXPECT_TRUE(ParseModeFile(text, kMarkUnknown).empty()) << text;
  }
}

TEST(ModeFileTest, EveryInstalledModeWeUseParses) {
  const std::string dir = "/usr/share/apertium/modes";
  if (!std::filesystem::exists(dir + "/eng-spa.mode")) GTEST_SKIP() << "Apertium not installed";
  for (const char* mode :
       {"eng-spa", "spa-eng", "es-pt_BR", "pt-es", "fr-es", "es-fr", "spa-ita", "ita-spa"}) {
    Stages stages = LoadMode(dir, mode, kMarkUnknown);
    ASSERT_GE(stages.size(), 3u) << mode;
    for (const PipelineStage& stage : stages) {
      EXPECT_EQ(stage[1], "-z") << mode;
      for (const std::string& arg : stage) EXPECT_EQ(arg.find('\''), std::string::npos);
    }
    EXPECT_EQ(stages.back()[0], "lt-proc");
  }
  // A missing mode file gives an empty result, the same as unparsable text.
  EXPECT_TRUE(LoadMode(dir, "no-such-mode", kMarkUnknown).empty());
}

}  // namespace
}  // namespace tessaron
