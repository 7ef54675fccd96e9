/*
 * Checks the recording list against every name the rest of the program asks for. Each test builds
 * one set of all spoken and tone names through Names(), which also fails on a name given twice or
 * an empty text. The tests then look up the names that a character code, a speech constant or a
 * letter's spelling word needs.
 */
#include "tools/letter_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/cp1252.h"
#include "speech/recording_names.h"

namespace tessaron {
namespace {

// The union of LetterDirectoryTexts and ToneNames. A tone name equal to a spoken one fails as a
// duplicate, since both go into one set.
std::set<std::string> Names() {
  std::set<std::string> names;
  for (const RecordingText& r : LetterDirectoryTexts()) {
    EXPECT_TRUE(names.insert(r.name).second) << "twice: " << r.name;
    EXPECT_FALSE(r.text.empty()) << r.name;
  }
  for (const ToneName& t : ToneNames()) EXPECT_TRUE(names.insert(t.name).second) << t.name;
  return names;
}

TEST(LetterTextsTest, EveryPrintableCharacterHasARecording) {
  std::set<std::string> names = Names();
  for (int code = 32; code <= 255; ++code) {
    // Code 127 and codes that Cp1252ToCodePoint maps to 0 need no recording. Every other code from
    // 32 to 255 does, named "_" plus the decimal code, such as "_65".
    if (code == 127 || Cp1252ToCodePoint(static_cast<unsigned char>(code)) == 0) continue;
    EXPECT_TRUE(names.count("_" + std::to_string(code))) << code;
  }
  // Typed keys that are not printable, and the sign for a character without a reading.
  for (int code : {1, 8, 9, 13, 27}) EXPECT_TRUE(names.count("_" + std::to_string(code))) << code;
}

TEST(LetterTextsTest, EveryNamedRecordingOfSpeechExists) {
  std::set<std::string> names = Names();
  std::vector<const char*> wanted = {recording::kLeadingZero,
                                     recording::kMinus,
                                     recording::kHour,
                                     recording::kHours,
                                     recording::kMinute,
                                     recording::kMinutes,
                                     recording::kFirstOfMonth,
                                     recording::kOf,
                                     recording::kAnd,
                                     "_DEL",
                                     "_VELOC",
                                     "_FALACI",
                                     "_FALDLG",
                                     "_APFCPO",
                                     "_APICPO",
                                     "_CPOAPA",
                                     "dtmf_0",
                                     "dtmf_9",
                                     "dtmf_X",
                                     "dtmf_#"};
  for (const char* n : recording::kWeekdays) wanted.push_back(n);
  for (const char* n : recording::kMonths) wanted.push_back(n);
  for (const char* n : recording::kNumberWords) wanted.push_back(n);
  for (const char* n : wanted) EXPECT_TRUE(names.count(n)) << n;
}

TEST(LetterTextsTest, EveryLetterHasASpellingWord) {
  std::set<std::string> names = Names();
  for (int code = 0; code < 256; ++code) {
    // Letters are A-Z, a-z and every code from 192 up except the eleven listed. Exactly one "_FON"
    // name must exist for each letter and none for any other code, so a spelling word for a
    // non-letter fails too.
    bool letter =
        (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
        (code >= 192 && code != 215 && code != 247 && code != 208 && code != 240 && code != 222 &&
         code != 254 && code != 223 && code != 198 && code != 230 && code != 216 && code != 248);
    EXPECT_EQ(names.count("_FON" + std::to_string(code)), letter ? 1u : 0u) << code;
  }
}

}  // namespace
}  // namespace tessaron
