/*
 * Tests the profile reader and writer. Every read goes through Find, which runs FindProfileValue
 * and a fresh ProfileIndex on the same text and reports any difference, so each read case also
 * checks the index. File cases use ProfileFileTest, which makes a fresh directory under /tmp for
 * each test and deletes it afterwards. Written files are compared byte for byte through Slurp.
 */
#include "base/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "base/files.h"

namespace tessaron {
namespace {

// Reads through FindProfileValue, and checks that ProfileIndex finds the same.
std::string Find(const std::string& text, const char* section, const char* key,
                 size_t buffer = 255) {
  std::optional<std::string> value = FindProfileValue(text, section, key, buffer);
  EXPECT_EQ(ProfileIndex(text).Find(section, key, buffer), value)
      << "index differs for " << section << "/" << key;
  // The "<missing>" marker keeps a missing key apart from a key that is present with an empty
  // value, which comes back as "".
  return value.value_or("<missing>");
}

TEST(ProfileReadTest, Rules) {
  const std::string ini =
      "; comment\r\n"
      "[Video]\r\n"
      "FONTE = Lucida Console \r\n"
      "empty=\r\n"
      "quoted=\"  spaced  \"\r\n"
      "single='x'\r\n"
      "half=\"x\r\n"
      "eq=a=b\r\n"
      "Dup=first\r\n"
      "DUP=second\r\n"
      "  [ video ]  \n"
      "other=in second section\n"
      "[TRADUTOR]\n"
      "VELOCIDADE=4";  // no final line end
  // Traced examples: "FONTE = Lucida Console " loses its outer blanks; "half" keeps its lone quote
  // because no closing quote pairs with it; "Dup" gives the first of two keys that differ only in
  // case; "  [ video ]  " names the same section again, so "other" in it is never seen.
  static const struct {
    const char* section;
    const char* key;
    const char* value;
  } kCases[] = {
      {"VIDEO", "fonte", "Lucida Console"},
      {"video", "FONTE", "Lucida Console"},
      {"VIDEO", "empty", ""},
      {"VIDEO", "quoted", "  spaced  "},
      {"VIDEO", "single", "x"},
      {"VIDEO", "half", "\"x"},
      {"VIDEO", "eq", "a=b"},
      {"VIDEO", "dup", "first"},
      {"VIDEO", "other", "<missing>"},  // only the first section of a name is read
      {"TRADUTOR", "VELOCIDADE", "4"},
      {"TRADUTOR", "missing", "<missing>"},
      {"NOSECTION", "x", "<missing>"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Find(ini, c.section, c.key), c.value) << c.section << "/" << c.key;
  }
}

TEST(ProfileReadTest, BufferLimitCutsValue) {
  std::string ini = "[A]\nk=" + std::string(300, 'x') + "\n";
  // With the default buffer of 255, at most 254 of the 300 bytes are kept. A buffer of 81 keeps 80
  // bytes.
  EXPECT_EQ(Find(ini, "A", "k").size(), 254u);
  EXPECT_EQ(Find(ini, "A", "k", 81).size(), 80u);
  // A buffer of 1 holds only the terminator, and a buffer of 0 holds nothing. In both cases the
  // key is found but its value is empty, not "<missing>".
  EXPECT_EQ(Find(ini, "A", "k", 1), "");
  EXPECT_EQ(Find(ini, "A", "k", 0), "");
}

TEST(ProfileReadTest, BinaryAndEmptyTextGiveNothing) {
  static const char kJunk[] = "\0\xff[\0]=\r\r\n=\x01";
  // The length is taken from sizeof minus the final terminator, so the embedded NUL bytes stay in
  // the text. Building the string from the pointer alone would stop at the first NUL.
  std::string junk(kJunk, sizeof kJunk - 1);
  EXPECT_EQ(Find(junk, "A", "k"), "<missing>");
  EXPECT_EQ(Find("", "A", "k"), "<missing>");
  // An empty key matches a line that starts with "=".
  EXPECT_EQ(Find("[A]\n=value\n", "A", ""), "value");
}

class ProfileFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/profile_test.XXXXXX";
    // mkdtemp fills in the XXXXXX of tmpl in place, and dir_ keeps a copy of the resulting name.
    dir_ = mkdtemp(tmpl);
  }
  // The whole tree is removed, including the subdirectories that the writer tests create.
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string Slurp(const std::string& path) {
    std::string s;
    ReadWholeFile(path, &s);
    return s;
  }
  void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string dir_;
};

TEST_F(ProfileFileTest, MissingFileGivesEmpty) {
  EXPECT_EQ(ReadProfileString(dir_ + "/none.ini", "A", "k"), "");
  EXPECT_EQ(ReadProfileString(dir_, "A", "k"), "");  // a directory, not a file
}

TEST_F(ProfileFileTest, WriterKeepsOtherLinesByteForByte) {
  std::string path = dir_ + "/K.INI";
  Put(path, "; c\xE9u\r\n[A]\r\nx = 1 \r\nk=old\r\n\r\n[B]\r\ny=2");
  // Section "a" matches [A] without regard to case. The line "k=old" is replaced with the caller's
  // spelling "K" and keeps its CR LF end.
  ASSERT_TRUE(WriteProfileString(path, "a", "K", "new"));
  EXPECT_EQ(Slurp(path), "; c\xE9u\r\n[A]\r\nx = 1 \r\nK=new\r\n\r\n[B]\r\ny=2");
  // The new key goes after "K=new", the section's last entry, and before the blank line.
  ASSERT_TRUE(WriteProfileString(path, "A", "z", "3"));  // added after the section's last entry
  EXPECT_EQ(Slurp(path), "; c\xE9u\r\n[A]\r\nx = 1 \r\nK=new\r\nz=3\r\n\r\n[B]\r\ny=2");
  // The unterminated "y=2" line gets a CR LF end, and so does the added line.
  ASSERT_TRUE(WriteProfileString(path, "B", "w", "4"));  // last line had no end
  EXPECT_EQ(Slurp(path), "; c\xE9u\r\n[A]\r\nx = 1 \r\nK=new\r\nz=3\r\n\r\n[B]\r\ny=2\r\nw=4\r\n");
  ASSERT_TRUE(WriteProfileString(path, "C", "v", "5"));  // new section at the end
  EXPECT_EQ(ReadProfileString(path, "C", "v"), "5");
  EXPECT_EQ(ReadProfileString(path, "A", "x"), "1");
}

TEST(ProfileWriteTest, LastLineEndingInLoneCarriageReturn) {
  std::string out = SetProfileValue("[A]\nx=1\r", "A", "k", "v");
  // After the write, "x" still reads as "1", so the trailing CR is treated as part of the line
  // end, not as part of the value.
  EXPECT_EQ(out, "[A]\nx=1\r\nk=v\n");
  EXPECT_EQ(Find(out, "A", "k"), "v");
  EXPECT_EQ(Find(out, "A", "x"), "1");
}

TEST_F(ProfileFileTest, WriterCreatesDirectoryAndFile) {
  std::string path = dir_ + "/a/b/KORVAL.INI";
  ASSERT_TRUE(WriteProfileString(path, "TESSARON", "VOZ_PT", "3"));
  // A file created from nothing uses LF line ends.
  EXPECT_EQ(Slurp(path), "[TESSARON]\nVOZ_PT=3\n");
  ASSERT_TRUE(WriteProfileString(path, "TESSARON", "VOZ_EN", "1"));
  EXPECT_EQ(Slurp(path), "[TESSARON]\nVOZ_PT=3\nVOZ_EN=1\n");
}

TEST_F(ProfileFileTest, FailedWriteLeavesOldFile) {
  std::string path = dir_ + "/K.INI";
  Put(path, "[A]\nk=1\n");
  // A directory where the temporary file must go makes the write fail, even for root.
  std::string tmp = path + ".tmp." + std::to_string(getpid());
  // The temporary name is the path plus ".tmp." plus the process id. A directory with that name
  // makes the temporary file impossible to create.
  ASSERT_EQ(mkdir(tmp.c_str(), 0755), 0);
  EXPECT_FALSE(WriteProfileString(path, "A", "k", "2"));
  EXPECT_EQ(Slurp(path), "[A]\nk=1\n");
  // Removing the blocking directory lets the last write below succeed.
  rmdir(tmp.c_str());
  // A path under a regular file cannot be created either.
  EXPECT_FALSE(WriteProfileString(path + "/x.ini", "A", "k", "2"));
  // The same write succeeds once nothing is in the way, so the failed attempts left nothing behind
  // that blocks it.
  EXPECT_TRUE(WriteProfileString(path, "A", "k", "2"));
  EXPECT_EQ(Slurp(path), "[A]\nk=2\n");
}

}  // namespace
}  // namespace tessaron
