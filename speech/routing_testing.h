// A speaking program for the tests of speech routing and the spoken numbers: the headless
// console, the capture audio device, speech started on an empty diphone database, and a
// letters directory of made-up recordings. Each recording is 200 samples of one value of
// its own and a closing 128, so what was played can be read back as recording names:
//
//   Record("_zero");
//   SpeakText("007");
//   EXPECT_EQ(Heard(), Names({"_zero", "_zero", "_sete"}));
#ifndef TESSARON_SPEECH_ROUTING_TESTING_H_
#define TESSARON_SPEECH_ROUTING_TESTING_H_

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/temporary_config.h"
#include "console/headless.h"
#include "speech/capture_audio.h"
#include "speech/test_runtime.h"

namespace tessaron {

using Names = std::vector<std::string>;

class SpeakingTest : public ::testing::Test {
 protected:
  // A family configuration file: section TRADUTOR with the fixture's directories and then
  // `tradutor_keys`, section SINTETIZADOR with DIFONES3 and then `speed_keys`, then
  // `more_sections`. SetUp starts speech at speed 3 from it; a test that installs engines
  // does so before calling SpeakingTest::SetUp.
  explicit SpeakingTest(const std::string& tradutor_keys = "", const std::string& speed_keys = "",
                        const std::string& more_sections = "");
  ~SpeakingTest() override;
  void SetUp() override;

  // Makes the recording `name` (in the letters directory when it begins with "_", else in
  // the sound directory) with `length` samples of its own value and a closing 128.
  void Record(const std::string& name, size_t length = 200);
  // Every number, time and date word, the letters and symbols below "A" and the tones.
  void RecordAll();
  // A file with these exact bytes in the letters directory.
  void WriteLettersFile(const std::string& file_name, const std::string& bytes);

  // What the device was given, block by block, as names: a recording, "click", "buzz", or
  // "synth" for sound that is none of these (consecutive ones counted once).
  Names Heard() const;
  // Heard() starts after what has been played so far.
  void ForgetHeard() { heard_from_ = audio_->blocks.size(); }
  // The clock time at which the block that carried the n-th name of Heard() was queued.
  int64_t HeardAt(size_t n) const;
  int64_t Now() { return console_.clock().NowMs(); }

  TemporaryConfig config_;  // also holds the letters, sounds and diphone directories
  TestRuntime rt_;
  HeadlessConsole& console_ = rt_.console;
  std::shared_ptr<CaptureAudio> audio_ = rt_.audio;
  std::string root_;
  std::string letters_;
  std::string sounds_;

 private:
  std::map<std::string, int> values_;
  std::map<int, std::string> names_;
  int next_value_ = 1;
  size_t heard_from_ = 0;
  mutable std::vector<int64_t> heard_at_;
};

}  // namespace tessaron

#endif  // TESSARON_SPEECH_ROUTING_TESTING_H_
