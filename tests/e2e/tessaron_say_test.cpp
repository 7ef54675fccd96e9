// tessaron-say, the real binary: WAV files from each engine that can write one, and its
// command line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/files.h"
#include "base/paths.h"

namespace tessaron {
namespace {

struct Wave {
  uint32_t rate = 0;
  uint16_t bits = 0;
  double seconds = 0;
  int peak = 0;
};

bool ReadWave(const std::string& path, Wave* wave) {
  std::string bytes;
  if (!ReadWholeFile(path, &bytes) || bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0)
    return false;
  auto u16 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at]) |
                                 static_cast<uint8_t>(bytes[at + 1]) << 8);
  };
  wave->rate = u16(24) | u16(26) << 16;
  wave->bits = static_cast<uint16_t>(u16(34));
  const size_t samples = (bytes.size() - 44) / 2;
  wave->seconds = static_cast<double>(samples) / wave->rate;
  for (size_t i = 0; i < samples; ++i)
    wave->peak = std::max(wave->peak, std::abs(static_cast<int16_t>(u16(44 + 2 * i))));
  return true;
}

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
    const std::string command = "XDG_CONFIG_HOME='" + dir_ + "/xdg' TESSARON_DATA_ROOT='" +
                                DataRoot() + "' SDL_AUDIODRIVER=dummy '" + TESSARON_SAY_BINARY +
                                "' " + arguments + " >'" + dir_ + "/out.txt' 2>&1";
    const int status = std::system(command.c_str());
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
  ASSERT_EQ(Say("-e espeak -v 2 -w '" + file + "' - <'" + dir_ + "/in.txt'"), 0);
  Wave two;
  ASSERT_TRUE(ReadWave(file, &two));
  EXPECT_GT(two.seconds, 1.6 * one.seconds);
  EXPECT_LT(two.seconds, 2.4 * one.seconds);
}

TEST_F(TessaronSayTest, NativeVoiceWritesAWaveOfPlausibleLength) {
  const std::string config = DataRoot() + "/KORVAL.INI";
  if (!FileExists(config) || !FileExists(DataRoot() + "/som/difones/BRASIL.IND"))
    GTEST_SKIP() << "no installation data under " << DataRoot();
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

TEST_F(TessaronSayTest, CommandLine) {
  EXPECT_EQ(Say("--help"), 0);
  std::string help;
  ASSERT_TRUE(ReadWholeFile(dir_ + "/out.txt", &help));
  EXPECT_NE(help.find("Usage: tessaron-say"), std::string::npos);
  EXPECT_LT(std::count(help.begin(), help.end(), '\n'), 15);
  EXPECT_EQ(Say("--bogus x"), 2);
  EXPECT_EQ(Say("-e espeak"), 2);              // no text
  EXPECT_EQ(Say("-e nothing x"), 2);           // no such engine
  EXPECT_EQ(Say("-e speechd -w x.wav x"), 2);  // the dispatcher plays its own sound
  EXPECT_EQ(Say("-e espeak -v 10000 -s 99999 -p -5 -w '" + dir_ + "/x.wav' x"), 0);
  EXPECT_EQ(Say("-e espeak -v 0 -w '" + dir_ + "/x.wav' ''"), 1);  // nothing to say
}

}  // namespace
}  // namespace tessaron
