// tessaron-say, the real binary: WAV files from each engine that can write one, and its
// command line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/paths.h"

namespace tessaron {
namespace {

// Filled by ReadWave from a 44-byte header: seconds counts every 16-bit value after byte 44,
// whatever bits or channel count the header gives, and peak is the largest absolute sample.
struct Wave {
  uint32_t rate = 0;
  uint16_t bits = 0;
  double seconds = 0;
  int peak = 0;
  std::vector<int16_t> samples;  // 16-bit files only
};

// Fails only when the file can't be read, is shorter than 44 bytes or lacks the "RIFF" tag; it
// assumes the sample data begins right at byte 44. Samples are appended, so pass a fresh Wave.
bool ReadWave(const std::string& path, Wave* wave) {
  std::string bytes;
  if (!ReadWholeFile(path, &bytes) || bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0)
    return false;
  // Reads the little-endian 16-bit value at byte offset `at`, widened so that two halves can be
  // combined into 32 bits.
  auto u16 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at]) |
                                 static_cast<uint8_t>(bytes[at + 1]) << 8);
  };
  // The sample rate is the 32-bit little-endian field at byte 24, rebuilt from its low and high
  // halves.
  wave->rate = u16(24) | u16(26) << 16;
  wave->bits = static_cast<uint16_t>(u16(34));
  // An odd trailing byte is dropped; e.g. a 44144-byte file holds 50050 samples, which at 22050 Hz
  // is about 2.27 s.
  const size_t samples = (bytes.size() - 44) / 2;
  wave->seconds = static_cast<double>(samples) / wave->rate;
  for (size_t i = 0; i < samples; ++i) {
    wave->samples.push_back(static_cast<int16_t>(u16(44 + 2 * i)));
    // Taking abs on an int keeps -32768 from overflowing.
    wave->peak = std::max(wave->peak, std::abs(static_cast<int>(wave->samples.back())));
  }
  return true;
}

// The pitch of each voiced 40 ms frame, every 10 ms, in order, from the normalised
// autocorrelation between 70 and 400 Hz: the shortest lag that peaks within 10 % of the
// best, so a period's multiples do not halve the pitch.
std::vector<double> VoicedPitches(const Wave& wave) {
  std::vector<double> pitches;
  // At 16000 Hz: frames of 640 samples, a step of 160, and lags from 40 to 228.
  const size_t frame = wave.rate / 25;
  const size_t step = wave.rate / 100;
  const size_t min_lag = wave.rate / 400;
  const size_t max_lag = wave.rate / 70;
  auto s = [&wave](size_t i) { return static_cast<double>(wave.samples[i]); };
  // Stops early enough that s(i + lag), with lag up to max_lag + 1, stays inside the samples.
  for (size_t at = 0; at + frame + max_lag + 1 < wave.samples.size(); at += step) {
    double energy = 0;
    for (size_t i = at; i < at + frame; ++i) energy += s(i) * s(i);
    // Mean square below 500², that is, an RMS below 500.
    if (energy / frame < 500.0 * 500.0) continue;  // quiet: a pause or a weak consonant
    // Lags from min_lag - 1 to max_lag + 1 are filled so that the neighbour tests below work at
    // both ends of the range.
    std::vector<double> r(max_lag + 2, 0.0);
    for (size_t lag = min_lag - 1; lag <= max_lag + 1; ++lag) {
      double sum = 0, other = 0;
      for (size_t i = at; i < at + frame; ++i) {
        sum += s(i) * s(i + lag);
        other += s(i + lag) * s(i + lag);
      }
      // The +1 keeps the denominator above zero when the lagged window is silent.
      r[lag] = sum / std::sqrt(energy * other + 1);
    }
    const double best = *std::max_element(r.begin() + min_lag, r.begin() + max_lag + 1);
    if (best < 0.7) continue;  // not clearly periodic
    for (size_t lag = min_lag; lag <= max_lag; ++lag) {
      // The shortest lag that is a local maximum at 90 % of the best is taken. For example, at
      // 16000 Hz, if the best is 0.95 at lag 228 and lag 114 reaches 0.9 (at least 0.855), the
      // pitch is 140 Hz, not 70 Hz. A frame with no such lag adds nothing.
      if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
        pitches.push_back(static_cast<double>(wave.rate) / lag);
        break;
      }
    }
  }
  return pitches;
}

// Each test gets its own directory named by process id. Its xdg/korval folder is where tests copy
// a user configuration, and the whole tree is removed afterwards.
class TessaronSayTest : public ::testing::Test {
 protected:
  TessaronSayTest() {
    dir_ =
        std::filesystem::temp_directory_path() / ("tessaron_say_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_ + "/xdg/korval");
  }
  ~TessaronSayTest() override { std::filesystem::remove_all(dir_); }

  // Runs tessaron-say with `arguments` (already quoted); its exit status.
  int Say(const std::string& arguments) {
    // Configuration comes from the test directory and data from DataRoot(). The dummy SDL driver
    // needs no sound device. Output and errors overwrite out.txt on every call.
    const std::string command = "XDG_CONFIG_HOME='" + dir_ + "/xdg' TESSARON_DATA_ROOT='" +
                                DataRoot() + "' SDL_AUDIODRIVER=dummy '" + TESSARON_SAY_BINARY +
                                "' " + arguments + " >'" + dir_ + "/out.txt' 2>&1";
    const int status = std::system(command.c_str());
    // A run that does not end normally, such as one killed by a signal, reports -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string dir_;
};

TEST_F(TessaronSayTest, EspeakWritesAWaveOfPlausibleLength) {
  const std::string file = dir_ + "/espeak.wav";
  ASSERT_EQ(Say("-e espeak -v 2 -w '" + file + "' 'Good morning, this is a short test.'"), 0);
  Wave one;
  ASSERT_TRUE(ReadWave(file, &one));
  EXPECT_EQ(one.rate, 22050u);
  EXPECT_EQ(one.bits, 16);
  EXPECT_GT(one.seconds, 1.0);  // seven words
  EXPECT_LT(one.seconds, 6.0);
  EXPECT_GT(one.peak, 3000);

  // Twice the text, about twice the sound; standard input works as an argument does.
  ASSERT_TRUE(ReplaceFileAtomically(
      dir_ + "/in.txt",
      "Good morning, this is a short test.\nGood morning, this is a short test.\n"));
  // "-" makes the program read its text from standard input, here redirected from in.txt; the same
  // output file is overwritten.
  ASSERT_EQ(Say("-e espeak -v 2 -w '" + file + "' - <'" + dir_ + "/in.txt'"), 0);
  Wave two;
  ASSERT_TRUE(ReadWave(file, &two));
  EXPECT_GT(two.seconds, 1.6 * one.seconds);
  EXPECT_LT(two.seconds, 2.4 * one.seconds);
}

TEST_F(TessaronSayTest, NativeVoiceWritesAWaveOfPlausibleLength) {
  const std::string config = DataRoot() + "/KORVAL.INI";
  // Skips rather than fails when the installation data is absent.
  if (!FileExists(config) || !FileExists(DataRoot() + "/som/difones/BRASIL.IND"))
    GTEST_SKIP() << "no installation data under " << DataRoot();
  // Copied into the user configuration folder, which the program finds through XDG_CONFIG_HOME.
  std::filesystem::copy_file(config, dir_ + "/xdg/korval/KORVAL.INI");
  const std::string file = dir_ + "/native.wav";
  ASSERT_EQ(Say("-w '" + file + "' 'Bom dia, isto \xC3\xA9 um teste da voz.'"), 0);
  Wave wave;
  ASSERT_TRUE(ReadWave(file, &wave));
  EXPECT_EQ(wave.bits, 16);
  EXPECT_GT(wave.seconds, 1.0);
  EXPECT_LT(wave.seconds, 10.0);
  EXPECT_GT(wave.peak, 3000);
}

TEST_F(TessaronSayTest, OndinaWritesASixteenKilohertzWaveWhosePitchRisesAtTheQuestion) {
  const std::string program = TESSARON_SAY_BINARY;
  // The MBROLA library is expected in the same directory as the binary.
  const std::string library = program.substr(0, program.rfind('/')) + "/libmbrola.so";
  const std::string config = DataRoot() + "/KORVAL.INI";
  if (!FileExists(library) || !FileExists(DataRoot() + "/mbrola/br4/br4") || !FileExists(config))
    GTEST_SKIP() << "no MBROLA library beside " << program << " or no voice under " << DataRoot();
  std::filesystem::copy_file(config, dir_ + "/xdg/korval/KORVAL.INI");
  const std::string file = dir_ + "/ondina.wav";
  ASSERT_EQ(Say("--engine ondina -w '" + file + "' 'Bom dia, tudo bem?'"), 0);
  Wave wave;
  ASSERT_TRUE(ReadWave(file, &wave));
  EXPECT_EQ(wave.rate, 16000u);
  EXPECT_EQ(wave.bits, 16);
  EXPECT_GT(wave.seconds, 0.8);  // four words
  EXPECT_LT(wave.seconds, 4.0);
  EXPECT_GT(wave.peak, 3000);
  // The question's last syllables are higher than the sentence's body.
  std::vector<double> pitches = VoicedPitches(wave);
  // Needs at least 20 voiced frames, about 200 ms of 10 ms steps.
  ASSERT_GE(pitches.size(), 20u);
  // The last 30 % of voiced frames form the tail. With 40 pitches the tail starts at 28, and
  // nth_element puts the median of the 28-frame body at index 14.
  const size_t tail = pitches.size() * 7 / 10;
  const double highest_at_end = *std::max_element(pitches.begin() + tail, pitches.end());
  std::vector<double> body(pitches.begin(), pitches.begin() + tail);
  std::nth_element(body.begin(), body.begin() + body.size() / 2, body.end());
  // For example, a body median of 120 Hz needs a tail peak above 134.4 Hz.
  EXPECT_GT(highest_at_end, 1.12 * body[body.size() / 2]);
}

// A user without a configuration of their own: both of the program's voices speak with the
// installation's settings.
TEST_F(TessaronSayTest, WithoutAUserConfigurationTheInstalledVoicesSpeak) {
  const std::string program = TESSARON_SAY_BINARY;
  const std::string library = program.substr(0, program.rfind('/')) + "/libmbrola.so";
  if (!FileExists(DataRoot() + "/KORVAL.INI") ||
      !FileExists(DataRoot() + "/som/difones/BRASIL.IND") || !FileExists(library) ||
      !FileExists(DataRoot() + "/mbrola/br4/br4"))
    GTEST_SKIP() << "no installation data under " << DataRoot();
  // No KORVAL.INI is copied here, so the user configuration folder stays empty for both engines.
  for (const char* engine : {"native", "ondina"}) {
    const std::string file = dir_ + "/" + engine + ".wav";
    // Streaming `engine` into the assertion names the engine that failed.
    ASSERT_EQ(Say(std::string("-e ") + engine + " -w '" + file + "' 'Bom dia.'"), 0) << engine;
    Wave wave;
    ASSERT_TRUE(ReadWave(file, &wave)) << engine;
    EXPECT_GT(wave.seconds, 0.3) << engine;
    EXPECT_GT(wave.peak, 3000) << engine;
  }
}

// Exit status 0 means success or help, 2 a usage error, and 1 that there was nothing to say.
TEST_F(TessaronSayTest, CommandLine) {
  EXPECT_EQ(Say("--help"), 0);
  std::string help;
  ASSERT_TRUE(ReadWholeFile(dir_ + "/out.txt", &help));
  EXPECT_NE(help.find("Usage: tessaron-say"), std::string::npos);
  // The help text must stay under 15 lines.
  EXPECT_LT(std::count(help.begin(), help.end(), '\n'), 15);
  EXPECT_EQ(Say("--bogus x"), 2);
  EXPECT_EQ(Say("-e espeak"), 2);              // no text
  EXPECT_EQ(Say("-e nothing x"), 2);           // no such engine
  EXPECT_EQ(Say("-e speechd -w x.wav x"), 2);  // the dispatcher plays its own sound
  EXPECT_EQ(Say("--engine ondina"), 2);        // no text
  // Extreme values for -v, -s and -p still exit 0.
  EXPECT_EQ(Say("-e espeak -v 10000 -s 99999 -p -5 -w '" + dir_ + "/x.wav' x"), 0);
  // Empty text exits with 1, unlike the usage errors, which exit with 2.
  EXPECT_EQ(Say("-e espeak -v 0 -w '" + dir_ + "/x.wav' ''"), 1);  // nothing to say
}

}  // namespace
}  // namespace tessaron
