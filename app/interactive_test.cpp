// Interactive mode as the user drives it with keys: the language menus, giving up, the
// object and destination, file names kept between passes, the existing-file question and
// the question for more.
#include "app/interactive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/app_testing.h"
#include "app/messages.h"
#include "app/translation_state.h"
#include "console/console.h"

namespace tessaron {
namespace {

class InteractiveTest : public AppTest {
 protected:
  // Keys of the language menus: Portuguese (second) to English (first).
  static Keys PortugueseToEnglish() { return {Key(kVkDown), Text("\r"), Text("\r")}; }
  int Count(const std::string& key) const {
    return static_cast<int>(std::ranges::count(Said(), MessageText(key)));
  }
};

TEST_F(InteractiveTest, BothLanguagesChosenAreNamedTogether) {
  Send(PortugueseToEnglish());
  std::string source = "x", target = "y";
  EXPECT_TRUE(ChooseLanguages(&source, &target));
  EXPECT_EQ(source, "pt");
  EXPECT_EQ(target, "en");
  const Names said = Said();
  ASSERT_GE(said.size(), 2u);
  EXPECT_EQ(said.front(), MessageText("TRLINORG"));
  EXPECT_EQ(said[said.size() - 2], MessageText("TRSELEC"));
  EXPECT_EQ(said.back(), "Portugu\xeas para Ingl\xeas");
  EXPECT_NE(console_.ScreenText().find("Tradu\xe7\xe3o escolhida: Portugu\xeas para Ingl\xeas"),
            std::string::npos);
}

TEST_F(InteractiveTest, GivingUpInTheTargetMenuKeepsTheSourceLanguage) {
  Send({Key(kVkDown), Key(kVkDown), Text("\r"), Key(kVkEscape)});
  std::string source, target = "old";
  EXPECT_FALSE(ChooseLanguages(&source, &target));
  EXPECT_EQ(source, "es");
  EXPECT_EQ(target, "");
  EXPECT_EQ(Said().back(), MessageText("TRDESIST"));
}

TEST_F(InteractiveTest, ObjectDestinationAndFileNames) {
  const std::string source = PathOf("fonte.txt"), target = PathOf("alvo.txt");
  static const struct {
    const char* name;
    int object_downs, destination_downs;
    bool give_source, give_target;
    bool chosen;
    char object, destination;
  } kCases[] = {
      {"line to screen", 0, 0, false, false, true, 'L', 'L'},
      {"file to file", 1, 1, true, true, true, 'A', 'A'},
      {"clipboard to clipboard", 2, 2, false, false, true, 'T', 'T'},
      {"no target name given", 0, 1, false, false, false, 'L', 'A'},
  };
  // Key scripts keep pointers to their texts.
  const std::string typed_source = source + "\r", typed_target = target + "\r";
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Keys keys;
    for (int i = 0; i < c.object_downs; ++i) keys.push_back(Key(kVkDown));
    keys.push_back(Text("\r"));
    for (int i = 0; i < c.destination_downs; ++i) keys.push_back(Key(kVkDown));
    keys.push_back(Text("\r"));
    if (c.object == 'A') keys.push_back(Text(c.give_source ? typed_source.c_str() : "\r"));
    if (c.destination == 'A') keys.push_back(Text(c.give_target ? typed_target.c_str() : "\r"));
    Send(keys);
    Forget();
    char object = 0, destination = 0;
    std::string source_file = "kept-source", target_file = "kept-target";
    EXPECT_EQ(ChooseObjectAndDestination(&object, &destination, &source_file, &target_file),
              c.chosen);
    EXPECT_EQ(object, c.object);
    EXPECT_EQ(destination, c.destination);
    EXPECT_EQ(source_file, c.object == 'A' ? source : "kept-source");
    if (c.destination != 'A') {
      EXPECT_EQ(target_file, "kept-target");
    }
    if (c.give_target) {
      EXPECT_EQ(target_file, target);
    }
    EXPECT_EQ(Said().back() == MessageText("TRDESIST"), !c.chosen);
  }
}

// A first pass with destination A and a file, a second with destination L: the second still
// asks about the file, whose name it kept. "s" brings the menus again after a fresh header.
TEST_F(InteractiveTest, ASecondPassStillAsksAboutTheFileOfTheFirst) {
  const std::string target = PathOf("alvo.txt"), typed_target = target + "\r";
  Keys keys = PortugueseToEnglish();
  keys.insert(keys.end(), {Text("\r"), Key(kVkDown), Text("\r"), Text(typed_target.c_str()),
                           Text("casa\r"), Text("\r"), Text("s")});
  const Keys second = PortugueseToEnglish();
  keys.insert(keys.end(), second.begin(), second.end());
  keys.insert(keys.end(), {Text("\r"), Text("\r"), Text("a"), Text("gato\r"), Text("\r"),
                           Text("\r"), Text("n")});
  Send(keys);
  RunInteractive();
  EXPECT_EQ(console_.ScriptLeft(), 0u);
  EXPECT_EQ(ReadFile(target), "en: casa\r\n");
  ASSERT_EQ(translator_.requests().size(), 2u);
  EXPECT_EQ(translator_.requests()[1].phrase, "gato");
  EXPECT_EQ(Count("TRARQEXI"), 1);
  EXPECT_EQ(Count("TRMAIS"), 2);
  EXPECT_EQ(Translation().TargetFileName, target);
}

TEST_F(InteractiveTest, TheExistingFileQuestion) {
  static const struct {
    const char* name;
    Keys answer_and_phrases;
    const char* file_after;
  } kCases[] = {
      {"R removes it", {Text("R"), Text("casa\r"), Text("\r")}, "en: casa\r\n"},
      {"r removes it", {Text("r"), Text("\r")}, nullptr},
      {"another key adds", {Text("x"), Text("casa\r"), Text("\r")}, "velho\r\nen: casa\r\n"},
      {"Esc translates nothing", {Key(kVkEscape)}, "velho\r\n"},
  };
  const std::string target = PathOf("existe.txt"), typed_target = target + "\r";
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::ofstream(target, std::ios::binary | std::ios::trunc) << "velho\r\n";
    Keys keys = PortugueseToEnglish();
    keys.insert(keys.end(), {Text("\r"), Key(kVkDown), Text("\r"), Text(typed_target.c_str())});
    keys.insert(keys.end(), c.answer_and_phrases.begin(), c.answer_and_phrases.end());
    keys.push_back(Text("n"));
    Send(keys);
    Forget();
    RunInteractive();
    EXPECT_EQ(Count("TRARQEXI"), 1);
    if (c.file_after) {
      EXPECT_EQ(ReadFile(target), c.file_after);
    } else {
      EXPECT_FALSE(std::filesystem::exists(target));
    }
    const Names said = Said();
    EXPECT_EQ(said.back(), MessageText("TRMAIS"));
  }
}

// The file to translate named as the file to generate is refused and the name asked again;
// a name kept from an earlier pass that is this pass's source is not removed by R. The
// user's text stays as it was.
TEST_F(InteractiveTest, TheSourceFileIsNeverTheTarget) {
  const std::string source = PathOf("fonte.txt"), other = PathOf("alvo.txt");
  std::ofstream(source, std::ios::binary) << "casa\r\n";
  // The same file spelled another way.
  const std::string typed_source = source + "\r", typed_same = PathOf("./fonte.txt") + "\r",
                    typed_other = other + "\r";
  Keys keys = PortugueseToEnglish();
  keys.insert(keys.end(),
              {Key(kVkDown), Text("\r"), Key(kVkDown), Text("\r"), Text(typed_source.c_str()),
               Text(typed_same.c_str()), Text(typed_other.c_str()), Text("n")});
  Send(keys);
  RunInteractive();
  EXPECT_EQ(console_.ScriptLeft(), 0u);
  EXPECT_EQ(Count("TRMESMOA"), 1);
  EXPECT_EQ(Count("TRINFGER"), 2);
  EXPECT_EQ(ReadFile(source), "casa\r\n");
  EXPECT_EQ(ReadFile(other), "en: casa\r\n");

  // The next pass translates that file to the screen while its name is the kept target.
  Translation().TargetFileName = source;
  Forget();
  keys = PortugueseToEnglish();
  keys.insert(keys.end(), {Key(kVkDown), Text("\r"), Text("\r"), Text(typed_source.c_str()),
                           Text("R"), Text("x"), Text("n")});
  Send(keys);
  RunInteractive();
  EXPECT_EQ(console_.ScriptLeft(), 0u);
  EXPECT_EQ(Count("TRMESMOA"), 1);
  EXPECT_EQ(Count("TRARQEXI"), 2);
  EXPECT_EQ(ReadFile(source), "casa\r\n");
  const Names said = Said();
  EXPECT_NE(std::ranges::find(said, "en: casa"), said.end());
}

TEST_F(InteractiveTest, GivingUpLeadsToTheQuestionForMore) {
  Send({Key(kVkEscape), Text("s"), Key(kVkDown), Text("\r"), Key(kVkEscape), Text("N")});
  RunInteractive();
  EXPECT_EQ(Count("TRDESIST"), 2);
  EXPECT_EQ(Count("TRMAIS"), 2);
  EXPECT_EQ(Translation().SourceLanguage, "pt");
  EXPECT_TRUE(translator_.requests().empty());
  // After "s" the screen was cleared and the header written.
  EXPECT_EQ(console_.ScreenRow(1), Padded(MessageText("TRINIC") + "2.0"));
}

}  // namespace
}  // namespace tessaron
