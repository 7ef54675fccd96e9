/*
 * Tests opening the synthesizer's data through the free functions, against a temporary data root
 * holding a tiny installation: two rules, one exception, a two-record index and a 10-byte sample
 * file. The fixture points TESSARON_DATA_ROOT at that root and keeps a private configuration, and
 * its NativeSynthesizer is the current one while it lives. Each test rewrites the configuration or
 * removes files to reach one case: default directories, configured directories, the 79-character
 * limit, empty settings as the current directory, each failure code, and reopening.
 */
#include "synth/synth_data.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "base/files.h"
#include "base/temporary_config.h"
#include "synth/synthesizer.h"

namespace tessaron {
namespace {

namespace fs = std::filesystem;

// A data root with a complete synthesizer installation and a private configuration
// directory, both removed afterwards.
class SynthDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/synth-data-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    letters_ = root_ + "/som/letras";
    diphones_ = root_ + "/som/difones";
    fs::create_directories(letters_);
    fs::create_directories(diphones_);
    Write(diphones_ + "/regras.rgr", "(A)=a\n(K)=k\n");
    Write(diphones_ + "/portug.exc", "casa=kaza|obs\n");
    // $KA claims 10 samples from offset 4, which runs past the 10-byte sample file, so reading it
    // is clipped.
    Write(diphones_ + "/DIFONES.IND", EncodeIndexRecord("$KA", UnitRecord{4, 10}) +
                                          EncodeIndexRecord("$ZA", UnitRecord{2, 100}));
    Write(diphones_ + "/DIFONES.DIF", "0123456789");
    // A lone .IND with no matching .DIF serves the empty database name case below.
    Write(diphones_ + "/.IND", "");
    setenv("TESSARON_DATA_ROOT", root_.c_str(), 1);
    // Names the DIFONES.IND and DIFONES.DIF pair written above.
    SetDatabaseName("DIFONES");
  }
  void TearDown() override {
    unsetenv("TESSARON_DATA_ROOT");
    // The open diphone file first: Windows removes no folder that holds an open file.
    CloseSynthesizer();
    fs::remove_all(root_);
  }
  void Write(const std::string& path, const std::string& text) {
    ASSERT_TRUE(ReplaceFileAtomically(path, text));
  }
  void Configure(const std::string& ini) { config_.Rewrite(ini); }

  TemporaryConfig config_;
  NativeSynthesizer synth_;
  std::string root_, letters_, diphones_;
};

TEST_F(SynthDataTest, OpensFromTheDefaultDirectories) {
  ASSERT_EQ(OpenSynthesizer(), kSynthOk);
  SynthData& data = Synthesizer();
  EXPECT_TRUE(data.is_open());
  EXPECT_EQ(data.letters_dir(), letters_ + "/");
  EXPECT_EQ(data.diphone_dir(), diphones_ + "/");
  EXPECT_EQ(data.rules().size(), 2u);
  EXPECT_EQ(data.exceptions().Find("casa").value_or(""), "kaza");
  ASSERT_NE(data.speech_buffer(), nullptr);
  data.speech_buffer()[kSpeechBufferSize - 1] = 1;  // the whole buffer is ours
  auto unit = data.FindUnit("$KA");
  ASSERT_TRUE(unit.has_value());
  uint8_t samples[16] = {};
  // The record says 10 samples from offset 4, but the file ends after 6.
  EXPECT_EQ(data.ReadSamples(unit->offset, unit->length, samples), 6u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(samples), 6), "456789");
  // Offset 1000 lies past the 10-byte file, so nothing is copied.
  EXPECT_EQ(data.ReadSamples(1000, 5, samples), 0u);
  CloseSynthesizer();
  EXPECT_FALSE(data.is_open());
  EXPECT_EQ(data.speech_buffer(), nullptr);
  // Close released the sample file, so reads return 0 after it.
  EXPECT_EQ(data.ReadSamples(0, 5, samples), 0u);
  CloseSynthesizer();  // twice is harmless
}

TEST_F(SynthDataTest, DirectoriesComeFromTheConfiguration) {
  fs::create_directories(root_ + "/other");
  fs::copy(diphones_, root_ + "/other/dif");
  // The letters value has no trailing slash and gets one, the diphone value keeps its single
  // slash, and the key is matched though written dirLetras.
  Configure("[TRADUTOR]\ndirLetras=" + root_ + "/other\nDIRDIFONES=" + root_ + "/other/dif/\n");
  ASSERT_EQ(OpenSynthesizer(), kSynthOk);
  EXPECT_EQ(Synthesizer().letters_dir(), root_ + "/other/");
  EXPECT_EQ(Synthesizer().diphone_dir(), root_ + "/other/dif/");
}

TEST_F(SynthDataTest, ConfiguredDirectoryIsReadWithItsBufferLimit) {
  std::string dir = "/" + std::string(100, 'x');
  Configure("[TRADUTOR]\nDIRLETRAS=" + dir + "\n");
  // The value is cut to 79 characters, one less than the 80-byte buffer; an empty value stays
  // empty, and a missing key falls back to the installed letters directory.
  EXPECT_EQ(ConfiguredLettersDirectory(), dir.substr(0, 79));
  Configure("[TRADUTOR]\nDIRLETRAS=\n");
  EXPECT_EQ(ConfiguredLettersDirectory(), "");
  Configure("[TRADUTOR]\nOTHER=1\n");
  EXPECT_EQ(ConfiguredLettersDirectory(), letters_);
}

// A key present with an empty value names the current directory, for the letters as for
// the diphones; only a missing key takes the installed directory.
TEST_F(SynthDataTest, AnEmptyDirectoryIsTheCurrentDirectory) {
  const fs::path before = fs::current_path();
  // The diphone directory becomes the current one, so the empty DIRDIFONES setting finds the
  // rules, index and samples there.
  fs::current_path(diphones_);
  Configure("[TRADUTOR]\nDIRLETRAS=\nDIRDIFONES=\n");
  EXPECT_EQ(OpenSynthesizer(), kSynthOk);
  // Empty settings stay empty because WithSlash adds no slash to an empty path, so files are
  // opened by bare name.
  EXPECT_EQ(Synthesizer().letters_dir(), "");
  EXPECT_EQ(Synthesizer().diphone_dir(), "");
  EXPECT_EQ(Synthesizer().rules().size(), 2u);
  // Restored so that later tests see the original working directory.
  fs::current_path(before);
}

TEST_F(SynthDataTest, FailuresGiveTheirCodes) {
  SetDatabaseName("");  // ".IND" exists but ".DIF" does not
  EXPECT_EQ(OpenSynthesizer(), kSynthNoDatabase);
  SetDatabaseName("NOSUCH");
  EXPECT_EQ(OpenSynthesizer(), kSynthNoDatabase);
  SetDatabaseName("DIFONES-TOO-LONG");  // cut to 8 characters
  EXPECT_EQ(DatabaseName(), "DIFONES-");
  EXPECT_EQ(OpenSynthesizer(), kSynthNoDatabase);
  SetDatabaseName("DIFONES");

  // A missing letters directory fails before any diphone file is looked at.
  Configure("[TRADUTOR]\nDIRLETRAS=" + root_ + "/missing\n");
  EXPECT_EQ(OpenSynthesizer(), kSynthNoDatabase);
  // With no keys at all, both directories fall back to the installed defaults.
  Configure("");

  fs::remove(diphones_ + "/portug.exc");
  // The rules file still exists but the exceptions file does not; the failed open leaves nothing
  // open.
  EXPECT_EQ(OpenSynthesizer(), kSynthNoRules);
  EXPECT_FALSE(Synthesizer().is_open());
  fs::remove(diphones_ + "/regras.rgr");
  // With both files missing, the rules read fails first with the same code.
  EXPECT_EQ(OpenSynthesizer(), kSynthNoRules);
  CloseSynthesizer();

  fs::remove(diphones_ + "/DIFONES.DIF");
  // With the sample file gone, the database check fails before the missing rules are reached, so
  // the code is kSynthNoDatabase.
  EXPECT_EQ(OpenSynthesizer(), kSynthNoDatabase);
}

TEST_F(SynthDataTest, ReopeningReplacesTheData) {
  ASSERT_EQ(OpenSynthesizer(), kSynthOk);
  Write(diphones_ + "/regras.rgr", "(B)=b\n");
  ASSERT_EQ(OpenSynthesizer(), kSynthOk);
  // Reopening cleared the old rules, so only the (B) rule remains.
  EXPECT_EQ(Synthesizer().rules().size(), 1u);
  EXPECT_NE(Synthesizer().rules().First('B'), nullptr);
  EXPECT_EQ(Synthesizer().rules().First('A'), nullptr);
}

}  // namespace
}  // namespace tessaron
