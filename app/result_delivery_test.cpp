// Delivering a translation: the target file (created, then appended, never left with half a
// line) and the clipboard (replace or add within the 65 000-byte building area).
#include "app/result_delivery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/app_testing.h"
#include "app/file_size_limit_testing.h"
#include "app/messages.h"

namespace tessaron {
namespace {

class ResultDeliveryTest : public AppTest {};

TEST_F(ResultDeliveryTest, TheTargetFileIsCreatedThenAppendedWithCrLfLines) {
  const std::string file = PathOf("alvo.txt");
  ASSERT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(WriteResult("the house", file));
  EXPECT_EQ(ReadFile(file), "the house\r\n");
  EXPECT_TRUE(WriteResult("ol\xe1 \xe9", file));  // cp1252 bytes as they are
  EXPECT_TRUE(WriteResult("", file));
  EXPECT_EQ(ReadFile(file), "the house\r\nol\xe1 \xe9\r\n\r\n");
  EXPECT_EQ(Said(), Names{});
}

TEST_F(ResultDeliveryTest, WithoutAFileNameTheTextIsWrittenAndSaid) {
  EXPECT_TRUE(WriteResult("the house", ""));
  EXPECT_EQ(Said(), Names{"the house"});
  EXPECT_EQ(console_.ScreenRow(1).substr(0, 10), "the house ");
}

TEST_F(ResultDeliveryTest, ATargetThatCannotBeWrittenSaysSoAndKeepsWhatItHeld) {
  const std::string directory = PathOf("pasta");
  std::filesystem::create_directory(directory);
  const std::string kError = MessageText("TRERRARQ");
  for (const std::string& bad : {directory, PathOf("nao/existe.txt"), std::string("/dev/full")}) {
    SCOPED_TRACE(bad);
    Forget();
    EXPECT_FALSE(WriteResult("x", bad));
    EXPECT_EQ(Said(), Names{kError});
  }

  // A file that can take only part of the line (its size limit is reached): the line is
  // taken back, so the file keeps its earlier lines whole.
  const std::string file = PathOf("cheio.txt");
  std::ofstream(file, std::ios::binary) << "um\r\n";
  Forget();
  {
    FileSizeLimit limit(file, 7);
    EXPECT_FALSE(WriteResult("dois tres", file));
  }
  EXPECT_EQ(ReadFile(file), "um\r\n");
  EXPECT_EQ(Said(), Names{kError});
}

TEST_F(ResultDeliveryTest, ClipboardReplaceOrAdd) {
  const std::string kOldBig(65000, 'v');
  static const struct {
    const char* name;
    std::string before;
    bool available;
    Keys keys;
    std::string translation;
    std::string after;
  } kCases[] = {
      {"S replaces", "velho", true, {Text("S")}, "new", "new"},
      {"s replaces", "velho", true, {Text("s")}, "new", "new"},
      {"N adds", "velho", true, {Text("N")}, "new", "velho\r\nnew"},
      {"Esc adds", "velho", true, {Key(kVkEscape)}, "new", "velho\r\nnew"},
      {"an arrow adds", "velho", true, {Key(kVkDown)}, "new", "velho\r\nnew"},
      {"empty clipboard", "", true, {Text("n")}, "new", "new"},
      // The old text is cut so that old, CR LF and translation fill 64 999 bytes at most.
      {"old text cut", kOldBig, true, {Text("n")}, "abc", std::string(64994, 'v') + "\r\nabc"},
      {"translation at the limit",
       "velho",
       true,
       {Text("n")},
       std::string(64997, 't'),
       std::string(64997, 't')},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    console_.SetClipboardAvailable(true);
    console_.SetClipboard(c.before);
    console_.SetClipboardAvailable(c.available);
    Send(c.keys);
    Forget();
    EXPECT_TRUE(PutResultOnClipboard(c.translation));
    console_.SetClipboardAvailable(true);
    EXPECT_EQ(console_.Clipboard(), c.after);
    EXPECT_EQ(Said(), (Names{MessageText("TRSUBADI"), MessageText("TRTRANSF")}));
  }
}

// A clipboard that can be neither read nor written: the user is told, not "Ok, transferido.".
TEST_F(ResultDeliveryTest, AClipboardThatWillNotTakeTheTextIsSaidSo) {
  console_.SetClipboard("velho");
  console_.SetClipboardAvailable(false);
  Send({Text("n")});
  EXPECT_FALSE(PutResultOnClipboard("new"));
  console_.SetClipboardAvailable(true);
  EXPECT_EQ(console_.Clipboard(), "velho");
  EXPECT_EQ(Said(), (Names{MessageText("TRSUBADI"), MessageText("TRERRAT")}));
}

// A translation that alone would not fit is not cut: it is refused, said so, and the
// clipboard keeps what it held; no key is asked for.
TEST_F(ResultDeliveryTest, ATranslationTooBigForTheClipboardIsRefused) {
  console_.SetClipboard("velho");
  EXPECT_FALSE(PutResultOnClipboard(std::string(64998, 't')));
  EXPECT_EQ(console_.Clipboard(), "velho");
  EXPECT_EQ(Said(), Names{MessageText("TRLIMIT")});
  EXPECT_EQ(console_.ScriptLeft(), 0u);
}

}  // namespace
}  // namespace tessaron
