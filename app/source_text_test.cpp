/*
 * Tests both halves of reading a source file. DecodeSourceText is driven by tables of raw bytes,
 * each checked for its problem, its UTF-8 flag and its lines, so no files are needed there.
 * ReadSourceText is run on real files, pipes and devices made in a temporary directory, including
 * refused sources built with truncate so that no large data is written. A last test ties the size
 * bound to the wording of the user's refusal message.
 */
#include "app/source_text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "app/messages.h"
#include "base/cp1252.h"
#include "base/temporary_config.h"

namespace tessaron {
namespace {

using Lines = std::vector<std::string>;

// Bytes as a file holds them; expected lines written in UTF-8 and compared as cp1252.
TEST(DecodeSourceTextTest, CharacterSetsAndLineEnds) {
  static const struct {
    const char* name;
    std::string bytes;
    bool utf8;
    Lines lines;
  } kCases[] = {
      {"empty", "", false, {}},
      {"one line without an end", "casa", false, {"casa"}},
      {"CR LF, LF and a lone CR all end lines", "a\r\nb\nc\rd", false, {"a", "b", "c", "d"}},
      {"a last line end adds no line", "a\r\n", false, {"a"}},
      {"empty lines stay", "a\n\n\r\n\rb\n", false, {"a", "", "", "", "b"}},
      {"LF CR is two ends", "a\n\rb", false, {"a", "", "b"}},
      {"cp1252 accents", "a\xe7\xe3o \x80\n\x93x\x94", false, {"ação €", "“x”"}},
      {"UTF-8 accents",
       "a\xc3\xa7\xc3\xa3o \xe2\x82\xac\n\xe2\x80\x9cx\xe2\x80\x9d",
       true,
       {"ação €", "“x”"}},
      {"UTF-8 beyond cp1252 becomes ?", "\xe4\xb8\xad\xf0\x9f\x98\x80 a", true, {"?? a"}},
      {"byte order mark dropped",
       "\xef\xbb\xbf"
       "abc\r\n",
       true,
       {"abc"}},
      {"plain ASCII is read as cp1252", "abc", false, {"abc"}},
      {"one bad sequence makes it cp1252", "\xc3\xa7 \xc3", false, {"Ã§ Ã"}},
      {"overlong form is not UTF-8", "\xc0\xaf \xc3\xa7", false, {"À¯ Ã§"}},
      {"surrogate is not UTF-8", "\xed\xa0\x80", false, {"í\xc2\xa0€"}},
      {"controls become blanks, tabs stay",
       "a\x07"
       "b\tc\x1b[0m\x7f"
       "d\x0c",
       false,
       {"a b\tc [0m d "}},
  };
  for (const auto& c : kCases) {
    const SourceText text = DecodeSourceText(c.bytes);
    EXPECT_EQ(text.problem, SourceProblem::kNone) << c.name;
    EXPECT_EQ(text.utf8, c.utf8) << c.name;
    Lines expected;
    // Converting keeps the table readable: for the surrogate case the expected "í\xc2\xa0€"
    // becomes the three cp1252 bytes \xed \xa0 \x80, the input itself read byte for byte.
    for (const std::string& line : c.lines) expected.push_back(Utf8ToCp1252(line));
    EXPECT_EQ(text.lines, expected) << c.name;
  }
}

TEST(DecodeSourceTextTest, NulBytesAreBinary) {
  // Each input holds a NUL: inside ASCII, after the UTF-16 little-endian byte order mark, and
  // alone. Any one of them must refuse the whole text.
  for (const std::string& bytes : {std::string("a\0b", 3),
                                   std::string("\xff\xfe"
                                               "a\0",
                                               4),
                                   std::string(1, '\0')}) {
    const SourceText text = DecodeSourceText(bytes);
    EXPECT_EQ(text.problem, SourceProblem::kBinary);
    EXPECT_TRUE(text.lines.empty());
  }
}

class ReadSourceTextTest : public ::testing::Test {
 protected:
  // The ofstream is a temporary, so it is closed and flushed at the end of the statement, before
  // the path is handed back.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_.root() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  TemporaryConfig dir_;
};

TEST_F(ReadSourceTextTest, ReadsAndDecodes) {
  const SourceText text = ReadSourceText(Write("in.txt", "Ol\xc3\xa1\r\nmundo\r\n"));
  EXPECT_EQ(text.problem, SourceProblem::kNone);
  EXPECT_EQ(text.lines, (Lines{"Ol\xe1", "mundo"}));
}

// A megabyte without a line end is one line, whole.
TEST_F(ReadSourceTextTest, OneMegabyteLine) {
  const std::string line(1 << 20, 'x');
  const SourceText text = ReadSourceText(Write("long.txt", line + "\nfim"));
  ASSERT_EQ(text.lines.size(), 2u);
  EXPECT_EQ(text.lines[0], line);
  EXPECT_EQ(text.lines[1], "fim");
}

TEST_F(ReadSourceTextTest, RefusedSources) {
  // The path is taken before the file exists; the Write on the next line creates it and truncate
  // stretches it.
  const std::string sparse = dir_.root() + "/big.txt";
  // 100 MB without writing them: the size alone refuses it, nothing is read.
  ASSERT_EQ(truncate(Write("big.txt", "x").c_str(), off_t{100} << 20), 0);
  const std::string past_limit = Write("past.txt", "");
  // stat already reports 16 MiB + 1 bytes, so the file is refused before it is opened.
  ASSERT_EQ(truncate(past_limit.c_str(), static_cast<off_t>(kMaxSourceBytes + 1)), 0);
  // Exactly at the limit the file is read: its zeros make it binary.
  const std::string at_limit = Write("limit.txt", "");
  // stat passes at exactly the bound; the read buffer holds size + 1 bytes, gets exactly the
  // limit, then end of file, and decoding meets the zeros.
  ASSERT_EQ(truncate(at_limit.c_str(), static_cast<off_t>(kMaxSourceBytes)), 0);
  const std::string fifo = dir_.root() + "/fifo";
  // stat sees no regular file, so ReadSourceText answers before open and the test never waits for
  // a writer.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    const char* name;
    std::string path;
    SourceProblem problem;
  } kCases[] = {
      {"missing", dir_.root() + "/none.txt", SourceProblem::kMissing},
      {"below a file", Write("plain", "x") + "/x.txt", SourceProblem::kMissing},
      {"a directory", dir_.root(), SourceProblem::kUnreadable},
      {"a pipe nobody writes to", fifo, SourceProblem::kUnreadable},
      {"a device", "/dev/zero", SourceProblem::kUnreadable},
      {"100 MB", sparse, SourceProblem::kTooLarge},
      {"one byte past the limit", past_limit, SourceProblem::kTooLarge},
      {"at the limit", at_limit, SourceProblem::kBinary},
      {"binary",
       Write("bin", std::string("\x7f"
                                "ELF\x02\x01\x01\0\0\0",
                                10)),
       SourceProblem::kBinary},
  };
  // "below a file" gives ENOTDIR, which counts as missing; /dev/zero is refused by its mode, not
  // read.
  for (const auto& c : kCases) {
    const SourceText text = ReadSourceText(c.path);
    EXPECT_EQ(text.problem, c.problem) << c.name;
    // On every problem the line list stays empty, even for kBinary after a full read.
    EXPECT_TRUE(text.lines.empty()) << c.name;
  }
}

// The refusal names the bound the program applies.
TEST(SourceLimitTest, MessageStatesTheLimit) {
  // kMaxSourceBytes >> 20 is 16, so the message must contain "16 megabytes".
  EXPECT_NE(MessageText("TRARQGRD").find(std::to_string(kMaxSourceBytes >> 20) + " megabytes"),
            std::string::npos);
}

}  // namespace
}  // namespace tessaron
