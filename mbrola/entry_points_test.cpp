// The built libmbrola.so, loaded by name as a program loads it, driven through its entry
// points over a small database written for the test.
#include "mbrola/entry_points.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/shared_library.h"
#include "mbrola/sample_formats.h"
#include "mbrola/testing_voice.h"

namespace tessaron::mbrola {
namespace {

// Every name the library must export; the count is checked to be 23.
const char* const kEntryPoints[] = {
    "init_MBR",       "init_rename_MBR",     "write_MBR",          "flush_MBR",
    "read_MBR",       "readtype_MBR",        "close_MBR",          "reset_MBR",
    "lastError_MBR",  "lastErrorStr_MBR",    "setNoError_MBR",     "getNoError_MBR",
    "setFreq_MBR",    "getFreq_MBR",         "setVolumeRatio_MBR", "getVolumeRatio_MBR",
    "getVersion_MBR", "getDatabaseInfo_MBR", "setParser_MBR",      "init_Phone",
    "reset_Phone",    "close_Phone",         "appendf0_Phone",
};

class EntryPointsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    handle_ = OpenSharedLibrary(TESSARON_MBROLA_LIBRARY);
    ASSERT_NE(handle_, nullptr) << TESSARON_MBROLA_LIBRARY;
    // CTest runs each test in its own process at the same time as the others: each writes
    // its own database, or one truncates the file while another is reading it.
    database_ = testing::TempDir() + "/entry_points_test_db." + std::to_string(getpid());
    // The pair given is the one left out: 4 * 4 = 16 pairs less a-s gives the 15 diphones the
    // description check expects, and a-s is the diphone the missing-diphone test reaches.
    std::ofstream(database_, std::ios::binary)
        << EncodeDatabase(MakeTestDatabase({"_", "a", "i", "s"}, {{"a", "s"}}));
  }

  static void TearDownTestSuite() { std::remove(database_.c_str()); }

  // The library holds one voice for the whole process, so each test opens the database again and
  // turns no-error mode off, whatever an earlier test left behind.
  void SetUp() override {
    ASSERT_NE(handle_, nullptr);
    init_ = Get<int (*)(const char*)>("init_MBR");
    write_ = Get<int (*)(const char*)>("write_MBR");
    flush_ = Get<int (*)()>("flush_MBR");
    read_ = Get<int (*)(int16_t*, int)>("read_MBR");
    reset_ = Get<int (*)()>("reset_MBR");
    last_error_ = Get<int (*)()>("lastError_MBR");
    no_error_ = Get<void (*)(int)>("setNoError_MBR");
    ASSERT_EQ(init_(database_.c_str()), 0);
    no_error_(0);
  }
  // Closes after every test, so no voice carries over to the next.
  void TearDown() override { Get<void (*)()>("close_MBR")(); }

  template <typename F>
  F Get(const char* name) {
    // Casts the symbol's address to the entry point's function type.
    return reinterpret_cast<F>(FindLibrarySymbol(handle_, name));
  }
  // A longer error text comes back cut to 255 characters.
  std::string ErrorText() {
    char text[256];
    Get<int (*)(char*, int)>("lastErrorStr_MBR")(text, sizeof text);
    return text;
  }
  // Everything ready, read in blocks as the front end reads.
  std::vector<int16_t> ReadAll() {
    std::vector<int16_t> out, block(16000);
    int n;
    while ((n = read_(block.data(), 16000)) > 0)
      out.insert(out.end(), block.begin(), block.begin() + n);
    EXPECT_EQ(n, 0);
    return out;
  }

  static void* handle_;
  static std::string database_;
  int (*init_)(const char*);
  int (*write_)(const char*);
  int (*flush_)();
  int (*read_)(int16_t*, int);
  int (*reset_)();
  int (*last_error_)();
  void (*no_error_)(int);
};

void* EntryPointsTest::handle_ = nullptr;
std::string EntryPointsTest::database_;

TEST_F(EntryPointsTest, AllTwentyThreeResolveByName) {
  for (const char* name : kEntryPoints) {
    EXPECT_NE(FindLibrarySymbol(handle_, name), nullptr) << name;
  }
  EXPECT_EQ(std::size(kEntryPoints), 23u);
}

TEST_F(EntryPointsTest, SpeaksLinesAsTheFrontEndWritesThem) {
  reset_();
  // Lines end in CR LF, with a comment line and an empty line among them.
  for (const char* line :
       {"; casa\r\n", "_ 50\r\n", "a 100 50 150\r\n", "i 120 50 120\r\n", "s 80\r\n", "\r\n"}) {
    EXPECT_EQ(write_(line), 0) << line;
    EXPECT_EQ(last_error_(), 0) << line;
  }
  EXPECT_EQ(write_("_ 50 ; a line whose end comes"), 0);  // in two writes
  EXPECT_EQ(write_(" later\r\n"), 0);
  EXPECT_EQ(flush_(), 0);
  EXPECT_EQ(last_error_(), 0);
  std::vector<int16_t> out = ReadAll();
  // 50 + 100 + 120 + 80 + 50 ms = 400 ms, at 16 samples per ms.
  EXPECT_EQ(out.size(), 400u * 16);
  // The 300 ms after the opening 50 ms pause must hold sound.
  EXPECT_FALSE(Silent(out.data() + 50 * 16, 300 * 16));
}

TEST_F(EntryPointsTest, MissingDiphoneIsAnErrorUnlessNoErrorIsOn) {
  reset_();
  // The second line reaches the missing diphone, so the write as a whole fails.
  EXPECT_LT(write_("a 100\r\ns 100\r\n"), 0);
  EXPECT_EQ(last_error_(), kMbrErrorMissingDiphone);
  EXPECT_EQ(ErrorText(), "missing diphone a-s");
  // Reset clears both the code and the text.
  reset_();
  EXPECT_EQ(last_error_(), 0);
  EXPECT_EQ(ErrorText(), "");

  no_error_(1);
  EXPECT_EQ(Get<int (*)()>("getNoError_MBR")(), 1);
  EXPECT_EQ(write_("a 100\r\ns 100\r\n"), 0);
  EXPECT_EQ(flush_(), 0);
  EXPECT_EQ(last_error_(), 0);
  std::vector<int16_t> out = ReadAll();
  // Two phones of 100 ms at 16 samples per ms.
  ASSERT_EQ(out.size(), 3200u);
  // The window keeps 160 samples, 10 ms, clear of each edge of the silence.
  EXPECT_TRUE(Silent(out.data() + 800 + 160, 1600 - 320));  // a's second half, s's first
  // The first 600 samples are a's own sound.
  EXPECT_FALSE(Silent(out.data(), 600));
}

TEST_F(EntryPointsTest, BadLinesAreReportedAndTheRestGoesOn) {
  static const struct {
    std::string text;
    int error;
  } kCases[] = {
      {"zz 100\r\n", kMbrErrorUnknownPhoneme},
      {"a 0\r\n", kMbrNoError},
      {"a -5\r\n", kMbrErrorBadLine},
      {"a 100000\r\n", kMbrErrorBadLine},
      {"a 100 50 0\r\n", kMbrErrorBadLine},
      {"a 100 50 50000\r\n", kMbrNoError},  // brought inside the voice's range
      {"a\r\n", kMbrErrorBadLine},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    reset_();
    // The write answers negative exactly when the case expects an error.
    EXPECT_EQ(write_(c.text.c_str()) < 0, c.error != kMbrNoError);
    EXPECT_EQ(last_error_(), c.error);
    EXPECT_EQ(write_("i 100\r\n"), 0);
    EXPECT_EQ(last_error_(), c.error);  // errors stay until reset
    flush_();
    std::vector<int16_t> out = ReadAll();
    // The good "i 100" line always gives 100 ms, and the case line can add at most 100 ms more.
    EXPECT_LE(out.size(), 200u * 16);  // bounded by the lines taken
    EXPECT_GE(out.size(), 100u * 16);
  }
}

TEST_F(EntryPointsTest, HugeInputStaysBounded) {
  reset_();
  std::string line = "a 100";
  while (line.size() < (1 << 20)) line += " 50 200";  // a line of 1 MB
  // A line of about 1 MB is under the 4 MiB cap and is taken.
  EXPECT_EQ(write_((line + "\r\n").c_str()), 0);
  EXPECT_EQ(write_("a 100\r\n#\r\n"), 0);  // "#" ends the utterance as flush does
  // Two lines of "a 100", 200 ms at 16 samples per ms.
  EXPECT_EQ(ReadAll().size(), 3200u);

  reset_();
  // 5 MiB with no LF goes over the 4 MiB cap on the kept line.
  std::string endless(5 << 20, 'a');  // no line end at all
  EXPECT_LT(write_(endless.c_str()), 0);
  EXPECT_EQ(last_error_(), kMbrErrorBadLine);
}

TEST_F(EntryPointsTest, ReadsZeroOrOneSampleAtATime) {
  reset_();
  write_("a 10\r\ni 10\r\n");
  flush_();
  // The second element stays as a marker that a one-sample read must not touch.
  int16_t one[2] = {0, 0x5555};
  EXPECT_EQ(read_(one, 0), 0);
  // A null buffer is allowed when nothing is wanted.
  EXPECT_EQ(read_(nullptr, 0), 0);
  size_t total = 0;
  while (read_(one, 1) == 1) ++total;
  // 10 + 10 ms at 16 samples per ms.
  EXPECT_EQ(total, 320u);
  EXPECT_EQ(one[1], 0x5555);  // never written past what was asked
  // A null buffer with samples wanted is refused.
  EXPECT_LT(read_(nullptr, 10), 0);
}

TEST_F(EntryPointsTest, DatabaseProblemsFailTheStart) {
  std::string bytes = EncodeDatabase(MakeTestDatabase({"_", "a"}));
  std::string truncated =
      testing::TempDir() + "/entry_points_truncated_db." + std::to_string(getpid());
  std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  // One path that cannot be opened and one file cut to half its length; both must leave no
  // database open.
  for (const std::string& path : {std::string("/nonexistent/br4"), truncated}) {
    EXPECT_LT(init_(path.c_str()), 0) << path;
    EXPECT_EQ(last_error_(), kMbrErrorDatabase);
    EXPECT_NE(ErrorText().find(path), std::string::npos) << ErrorText();
    EXPECT_LT(write_("a 100\r\n"), 0);
    EXPECT_EQ(last_error_(), kMbrErrorNotReady);
    int16_t s[4];
    EXPECT_LT(read_(s, 4), 0);
  }
  std::remove(truncated.c_str());
  // Opens the good database again so TearDown closes a voice as in the other tests.
  EXPECT_EQ(init_(database_.c_str()), 0);
}

TEST_F(EntryPointsTest, RenamesAndClonesPhonemes) {
  auto init_rename = Get<int (*)(const char*, const char*, const char*)>("init_rename_MBR");
  // a is renamed to A, and i also answers to I2.
  ASSERT_EQ(init_rename(database_.c_str(), "a A", "i I2"), 0);
  EXPECT_LT(write_("a 100\r\n"), 0);  // renamed away
  reset_();
  EXPECT_EQ(write_("A 100\r\ni 100\r\nI2 100\r\n"), 0);
  EXPECT_EQ(flush_(), 0);
  // Three phones of 100 ms: 4800 samples.
  EXPECT_EQ(ReadAll().size(), 4800u);
  EXPECT_LT(init_rename(database_.c_str(), "q Q", nullptr), 0);
  EXPECT_EQ(last_error_(), kMbrErrorUnknownPhoneme);
  // A single name is not a pair, so the start fails.
  EXPECT_LT(init_rename(database_.c_str(), "a", nullptr), 0);
}

TEST_F(EntryPointsTest, OtherFormatsVolumeAndDescription) {
  const std::string lines = "a 50 50 150\r\ni 50\r\n";
  write_(lines.c_str());
  flush_();
  std::vector<int16_t> linear = ReadAll();
  // 50 + 50 ms at 16 samples per ms.
  ASSERT_EQ(linear.size(), 1600u);

  auto readtype = Get<int (*)(void*, int, int)>("readtype_MBR");
  static const int kFormats[] = {kMbrLinear8, kMbrMuLaw, kMbrALaw};
  for (int format : kFormats) {
    reset_();
    write_(lines.c_str());
    flush_();
    std::vector<uint8_t> bytes(2000);
    // The buffer has room for 2000, but only the 1600 samples ready are converted.
    EXPECT_EQ(readtype(bytes.data(), 2000, format), 1600) << format;
    uint8_t expected = format == kMbrLinear8 ? ToLinear8(linear[100])
                       : format == kMbrMuLaw ? ToMuLaw(linear[100])
                                             : ToALaw(linear[100]);
    // Converting the linear sample directly must give the same byte, so the format is the only
    // difference.
    EXPECT_EQ(bytes[100], expected) << format;
  }
  uint8_t byte;
  // 99 is no known format.
  EXPECT_LT(readtype(&byte, 1, 99), 0);
  EXPECT_EQ(last_error_(), kMbrErrorBadArgument);

  Get<void (*)(float)>("setVolumeRatio_MBR")(0.5f);
  EXPECT_FLOAT_EQ(Get<float (*)()>("getVolumeRatio_MBR")(), 0.5f);
  reset_();
  write_(lines.c_str());
  flush_();
  std::vector<int16_t> half = ReadAll();
  ASSERT_EQ(half.size(), linear.size());
  // A tolerance of 1 allows for rounding when samples are halved; every 37th sample is checked.
  for (size_t i = 0; i < half.size(); i += 37) EXPECT_NEAR(half[i], linear[i] / 2.0, 1) << i;
  Get<void (*)(float)>("setVolumeRatio_MBR")(1.0f);

  EXPECT_EQ(Get<int (*)()>("getFreq_MBR")(), 16000);
  Get<void (*)(int)>("setFreq_MBR")(22050);  // declared only: the samples stay as they are
  EXPECT_EQ(Get<int (*)()>("getFreq_MBR")(), 22050);
  reset_();
  write_(lines.c_str());
  flush_();
  EXPECT_EQ(ReadAll(), linear);
  Get<void (*)(int)>("setFreq_MBR")(0);  // refused
  EXPECT_EQ(Get<int (*)()>("getFreq_MBR")(), 22050);
  // Opening a database sets the frequency back to its recorded rate.
  ASSERT_EQ(init_(database_.c_str()), 0);
  EXPECT_EQ(Get<int (*)()>("getFreq_MBR")(), 16000);  // a database opened sets its own
  char text[200];
  Get<void (*)(char*, int)>("getVersion_MBR")(text, sizeof text);
  EXPECT_GT(std::strlen(text), 0u);
  auto info = Get<int (*)(char*, int, int)>("getDatabaseInfo_MBR");
  ASSERT_GT(info(text, sizeof text, 1), 0);
  EXPECT_NE(std::string(text).find("4 phonemes, 15 diphones, 16000 Hz"), std::string::npos) << text;
  EXPECT_LT(info(text, sizeof text, 99), 0);
  char tiny[4];
  // tiny holds 4 bytes: the answer is the full length, above 3, while 3 characters and a zero are
  // copied.
  EXPECT_GT(info(tiny, sizeof tiny, 0), 3);
  EXPECT_EQ(std::strlen(tiny), 3u);  // cut and terminated

  auto init_phone = Get<void* (*)(const char*, float)>("init_Phone");
  EXPECT_EQ(init_phone(nullptr, 100), nullptr);
  void* phone = init_phone("a", 100);
  ASSERT_NE(phone, nullptr);
  Get<void (*)(void*, float, float)>("appendf0_Phone")(phone, 50, 200);
  Get<void (*)(void*)>("reset_Phone")(phone);
  Get<void (*)(void*)>("close_Phone")(phone);
  // Closing null does nothing.
  Get<void (*)(void*)>("close_Phone")(nullptr);

  auto set_parser = Get<int (*)(void*)>("setParser_MBR");
  EXPECT_EQ(set_parser(nullptr), 0);
  // Any non-null pointer is refused; the text buffer serves only as one.
  EXPECT_LT(set_parser(text), 0);
}

}  // namespace
}  // namespace tessaron::mbrola
