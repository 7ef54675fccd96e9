// The file chooser as the user hears and sees it, on a fake file system and on a real
// temporary directory.
#include "console_ui/file_chooser.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "braille_display/braille_mirror.h"
#include "braille_display/fake_display.h"
#include "braille_display/focus.h"
#include "console/console.h"
#include "console_ui/fake_file_system.h"
#include "console_ui/file_names.h"
#include "console_ui/widget_testing.h"

namespace tessaron {
namespace {

class FileChooserTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    for (const char* name : {"b.txt", "a.txt", "Relatorio_final.txt", "relogio", "rede.txt",
                             "\xC3\xA1gua.txt"}) {  // "água.txt" in UTF-8
      fs_.AddFile("/home/ana", name);
    }
    fs_.dirs["/home/ana"].push_back(DirEntry{"docs", false});
    fs_.dirs["/home/ana"].push_back(DirEntry{".oculto.txt", true});
    fs_.AddFile("/home/ana/docs", "carta.txt");
    fs_.AddFile("/home/ana/docs", "nota.txt");
    fs_.AddFile("/home/ana/docs", "foto.png");
    fs_.dirs["/home/ana/trancado"];
    fs_.unreadable.insert("/home/ana/trancado");
    held_ = std::make_unique<FileSystemScope>(&fs_);
    GotoXY(1, 5);
    Forget();
  }
  void TearDown() override { held_.reset(); }

  // Browses `pattern` in the box (1, 5)-(80, 14) with the keys; checks that the screen, the
  // cursor and the current directory are as before.
  std::string Browse(const std::string& pattern, const Keys& keys, int bottom = 14) {
    const ScreenShot before = Shoot();
    Send(keys);
    Forget();
    const std::string answer = BrowseFiles(1, 5, 80, bottom, pattern);
    EXPECT_TRUE(Shoot() == before) << "the screen under the list changed";
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(WhereY(), 5);
    EXPECT_EQ(fs_.CurrentDirectory(), "/home/ana");
    return answer;
  }

  FakeFileSystem fs_;
  std::unique_ptr<FileSystemScope> held_;  // between SetUp and TearDown
};

// On a Braille display: the name selected in the list (shown as it is spoken), and the last
// text spoken again once the list is closed.
TEST_F(FileChooserTest, TheBrailleDisplayShowsTheNameSelected) {
  auto* display = new FakeBrailleDisplay;
  BrailleMirror mirror{std::unique_ptr<BrailleDisplay>(display)};
  display->Connect(12);
  ShowSpokenOnBraille("Qual arquivo");
  std::string first, second;
  constexpr int64_t kHour = 3'600'000;
  console_.clock().AddAlarm(Now() + kHour, [&] {
    first = display->Cells();
    console_.PressKeyNow(kVkDown);
  });
  console_.clock().AddAlarm(Now() + 2 * kHour, [&] {
    second = display->Cells();
    console_.PressKeyNow(kVkEnter);
  });
  EXPECT_EQ(Browse("*.txt", {}), "\xC3\xA1gua.txt");
  EXPECT_EQ(first, "a.txt       ");
  EXPECT_EQ(second, "\xE1gua.txt    ");
  EXPECT_EQ(display->Cells(), "Qual arquivo");
}

TEST_F(FileChooserTest, KeysOfTheList) {
  // Sorted by key: a.txt, água.txt (á sorts as A, and "." before "G"), b.txt, rede.txt,
  // Relatorio_final.txt, relogio (case does not count).
  const std::string a = "say a.txt", agua = "say \xE1gua.txt";
  static const struct {
    const char* name;
    Keys keys;
    std::string answer;
    Names heard;
  } kCases[] = {
      {"enter on the first", {Key(kVkEnter)}, "a.txt", {a}},
      {"down", {Key(kVkDown), Key(kVkDown), Key(kVkEnter)}, "b.txt", {a, agua, "say b.txt"}},
      {"the name on disk", {Key(kVkDown), Key(kVkEnter)}, "\xC3\xA1gua.txt", {a, agua}},
      // Up on the first buzzes and leaves no entry: Enter there answers nothing.
      {"up on the first", {Key(kVkUp), Key(kVkEnter)}, "", {a, "buzz"}},
      {"back from before the first",
       {Key(kVkUp), Key(kVkDown), Key(kVkEnter)},
       "a.txt",
       {a, "buzz", a}},
      {"end and past it",
       {Key(kVkEnd), Key(kVkDown), Key(kVkUp), Key(kVkEscape)},
       "",
       {a, "say relogio", "buzz", "say relogio"}},
      {"page down stops past the end",
       {Key(kVkPageDown), Key(kVkHome), Key(kVkEnter)},
       "a.txt",
       {a, "buzz", a}},
      // Left spells the 8.3 form, Right the name.
      {"left spells the short name",
       {Key(kVkEnd), Key(kVkUp), Key(kVkLeft), Key(kVkEscape)},
       "",
       {a, "say relogio", "say Relatorio_final.txt", L('R'), L('E'), L('L'), L('A'), L('T'), L('O'),
        L('~'), L('1'), L('.'), L('T'), L('X'), L('T')}},
      {"right spells the name",
       {Key(kVkDown), Key(kVkDown), Key(kVkRight), Key(kVkEscape)},
       "",
       {a, agua, "say b.txt", L('b'), L('.'), L('t'), L('x'), L('t')}},
      // F5 finds the next name starting with the letter; Ctrl+F5 the one after; none buzzes.
      {"search",
       {Key(kVkF5), Text("r"), Key(kVkF5, kModCtrl), Key(kVkF5, kModCtrl), Key(kVkF5, kModCtrl),
        Key(kVkEnter)},
       "",
       {a, "say rede.txt", "say Relatorio_final.txt", "say relogio", "buzz"}},
      {"other keys repeat", {Key(kVkF2), Key(kVkEnter)}, "a.txt", {a, a}},
      {"tab", {Key(kVkDown), Key(kVkTab)}, "@TAB@", {a, agua}},
      // Marking: Shift+Down marks the entry left (buzz when it was not marked) and the one
      // reached; a marked entry is announced after a buzz; Space toggles.
      {"marks",
       {Key(kVkDown, kModShift), Key(kVkUp), Text(" "), Key(kVkF2), Key(kVkEnter)},
       "a.txt",
       {a, "buzz", "buzz", agua, "buzz", a, a, a}},
      {"shift up unmarks with a click",
       {Key(kVkDown, kModShift), Key(kVkUp, kModShift), Key(kVkDown), Key(kVkEnter)},
       "\xC3\xA1gua.txt",
       {a, "buzz", "buzz", agua, "click", "buzz", a, agua}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Browse("*", c.keys), c.answer);
    EXPECT_EQ(Heard(), c.heard);
  }
}

TEST_F(FileChooserTest, TheBoxAndItsColours) {
  // Keys at moments of their own, so that each comes with its own modifiers.
  ScreenShot shot;
  console_.PressKeyAt(Now() + 1000, kVkDown);
  console_.PressKeyAt(Now() + 2000, kVkDown, kModShift);
  console_.clock().AddAlarm(Now() + 3000, [&shot] { shot = Shoot(); });
  EXPECT_EQ(Browse("*.txt", {Key(kVkEscape)}, 25), "");
  // One blank before every name; brown box, white names, marked ones green, current yellow.
  EXPECT_EQ(shot.Row(5), Padded(" a.txt", 79) + " ");
  EXPECT_EQ(shot.Attr(1, 5), 0x6F);
  EXPECT_EQ(shot.Attr(79, 5), 0x6F);
  EXPECT_NE(shot.Attr(80, 5), 0x6F);  // a box reaching row 25 stops at column 79
  EXPECT_EQ(shot.Attr(1, 6), 0x62);   // água.txt, marked
  EXPECT_EQ(shot.Attr(1, 7), 0x6E);   // b.txt, current (and marked)
  EXPECT_EQ(shot.Attr(7, 7), 0x6F);   // the current name is written without trailing blanks
  EXPECT_EQ(shot.Row(10), std::string(80, ' '));  // five files only
}

TEST_F(FileChooserTest, AskFileName) {
  // rel and Tab list the names beginning with rel in either case, Relatorio_final.txt
  // first; Tab in the list clicks twice and asks again; a typed name and Enter is the answer.
  Send({Text("rel\t"), Key(kVkTab), Text("novo.txt\r")});
  EXPECT_EQ(AskFileName(10), "novo.txt");
  EXPECT_EQ(Heard(), Names({L('r'), L('e'), L('l'), "say Relatorio_final.txt", "click", "click",
                            L('n'), L('o'), L('v'), L('o'), L('.'), L('t'), L('x'), L('t')}));
  Forget();
  Send({Text("REL\t"), Key(kVkDown), Key(kVkEnter)});
  EXPECT_EQ(AskFileName(10), "relogio");
  Forget();

  static const struct {
    const char* name;
    Keys keys;
    std::string answer;
  } kCases[] = {
      {"esc", {Text("abc"), Key(kVkEscape)}, ""},
      {"enter on nothing", {Text("\r")}, ""},
      {"a pattern in the current directory", {Text("*.txt\r"), Key(kVkEnter)}, "a.txt"},
      {"a directory and a pattern",
       {Text(" docs/*.txt \r"), Key(kVkDown), Key(kVkEnter)},
       "/home/ana/docs/nota.txt"},
      {"a directory typed", {Text("docs\r")}, "docs/"},
      {"a directory and down",
       {Text("docs"), Key(kVkDown), Key(kVkEnter)},
       "/home/ana/docs/carta.txt"},
      {"esc in the list gives the directory typed", {Text("docs/*\r"), Key(kVkEscape)}, "docs/"},
      {"no match", {Text("docs/z*\r")}, "docs/"},
      {"an unreadable directory", {Text("trancado/*\r")}, "trancado/"},
      {"no such directory", {Text("nada/x*\r")}, "nada/"},
      {"a name typed in the code page is a UTF-8 path", {Text("\xE1gua\r")}, "\xC3\xA1gua"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    GotoXY(1, 5);
    Send(c.keys);
    EXPECT_EQ(AskFileName(10), c.answer);
    EXPECT_EQ(fs_.CurrentDirectory(), "/home/ana");
  }
}

TEST_F(FileChooserTest, TwentyThousandFiles) {
  for (int i = 0; i < 20000; ++i) fs_.AddFile("/home/ana/muitos", "f" + std::to_string(100000 + i));
  EXPECT_EQ(Browse("muitos/*", {Key(kVkEnd), Key(kVkPageUp), Key(kVkUp), Key(kVkEnter)}),
            "/home/ana/muitos/f119988");
  EXPECT_EQ(Heard(), Names({"say f100000", "say f119999", "say f119989", "say f119988"}));
}

TEST(FileNamesTest, ShortNamesSortKeysAndPatterns) {
  static const struct {
    const char* name;
    const char* short_name;
  } kShort[] = {
      {"Relatorio_final.txt", "RELATO~1.TXT"},
      {"a.b", "A~1.B"},
      {"sem extensao", "SEMEXT~1"},
      {"v1.2.tar.gz", "V12TAR~1.GZ"},
      {"\xE1gua.html", "\xC1GUA~1.HTM"},
  };
  for (const auto& c : kShort) EXPECT_EQ(ShortName(c.name), c.short_name) << c.name;

  EXPECT_EQ(SortKey("\xE1gua-\x87\xE6\xFF"), "AGUA-C\x91\xFE");
  EXPECT_LT(SortKey("abc"), SortKey("ABCD"));
  EXPECT_LT(SortKey("\xC9le"), SortKey("f"));

  static const struct {
    const char* name;
    const char* pattern;
    bool matches;
  } kMatch[] = {
      {"relogio", "rel*.*", true}, {"rel.txt", "rel*.*", true},   {"arel", "rel*.*", false},
      {"a.txt", "*.txt*", true},   {"a.txt.bak", "*.txt*", true}, {"a.text", "*.txt*", false},
      {"x", "*.*", true},          {"a:b", "a:*", true},
  };
  for (const auto& c : kMatch) {
    EXPECT_EQ(NameMatches(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
  }
  // Letter case does not count, of accented letters either (names and patterns in UTF-8).
  static const struct {
    const char* name;
    const char* pattern;
    bool matches;
  } kCaseless[] = {
      {"Relatorio_final.txt", "rel*.*", true},
      {"RELOGIO", "rel*.*", true},
      {"nota.TXT", "*.txt*", true},
      {"\xC3\x81gua.txt", "\xC3\xA1g*", true},
      {"\xC3\xA1gua.txt", "\xC3\x81G*", true},
      {"agua.txt", "\xC3\xA1g*", false},
  };
  for (const auto& c : kCaseless) {
    EXPECT_EQ(NameMatches(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
  }
  // What cp1252 cannot show becomes "?".
  EXPECT_EQ(ShownName("bad\xFF"
                      "x\xE2\x82\xAC\xE4\xB8\xAD"),
            "bad?x\x80?");
}

// The real file system in a temporary directory.
class RealDirectoryTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    char tmpl[] = "/tmp/chooser_test.XXXXXX";
    dir_ = mkdtemp(tmpl);
    for (const char* name : {"a\xC3\xA7\xC3\xA3o.txt", "bad\xFF.txt", ".hidden.txt", "plain.txt"}) {
      std::ofstream(dir_ + "/" + name) << "x";
    }
    std::filesystem::create_directory(dir_ + "/sub.txt");
    std::filesystem::create_symlink(dir_ + "/nowhere", dir_ + "/dangling.txt");
    mkfifo((dir_ + "/pipe.txt").c_str(), 0600);
    start_ = std::filesystem::current_path();
    GotoXY(1, 3);
    Forget();
  }
  void TearDown() override {
    std::filesystem::current_path(start_);
    std::filesystem::remove_all(dir_);
  }
  std::string dir_;
  std::filesystem::path start_;
};

TEST_F(RealDirectoryTest, OnlyOrdinaryVisibleFilesAreListedAndNamesComeBackAsOnDisk) {
  ScreenShot shot;
  ShootWhenWaiting(&shot);
  Send({Key(kVkDown), Key(kVkEnter)});
  EXPECT_EQ(BrowseFiles(1, 3, 40, 8, dir_ + "/*"), dir_ + "/bad\xFF.txt");
  EXPECT_EQ(std::filesystem::current_path(), start_);
  EXPECT_EQ(Heard(), Names({"say a\xE7\xE3o.txt", "say bad?.txt"}));
  EXPECT_EQ(shot.Row(3).substr(0, 9), " a\xE7\xE3o.txt");
  EXPECT_EQ(shot.Row(5).substr(0, 11), " plain.txt ");
  EXPECT_EQ(shot.Row(6).substr(0, 5), "     ");

  // Choosing in the current directory answers the bare name; the directory is put back.
  std::filesystem::current_path(dir_);
  Send({Key(kVkEnd), Key(kVkEnter)});
  EXPECT_EQ(BrowseFiles(1, 3, 40, 8, "*.txt"), "plain.txt");
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir_));
  // A directory that does not exist changes nothing.
  EXPECT_EQ(BrowseFiles(1, 3, 40, 8, dir_ + "/none/*"), "");
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir_));
}

// A file system held by a scope is the chooser's while the scope lives, and the one before
// it (in the end the real one) is back when it ends.
TEST(FileSystemScopeTest, ScopesNestAndGiveThePreviousOneBack) {
  FileSystem& real = CurrentFileSystem();
  FakeFileSystem outer;
  FakeFileSystem inner;
  {
    FileSystemScope held_outer(&outer);
    EXPECT_EQ(&CurrentFileSystem(), &outer);
    {
      FileSystemScope held_inner(&inner);
      EXPECT_EQ(&CurrentFileSystem(), &inner);
    }
    EXPECT_EQ(&CurrentFileSystem(), &outer);
  }
  EXPECT_EQ(&CurrentFileSystem(), &real);
}

}  // namespace
}  // namespace tessaron
