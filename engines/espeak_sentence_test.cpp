// espeak-ng through the adapter against espeak-ng's own command: a long text must sound as
// the command writes it at the same rate, as long and with its pauses where the command has
// them. espeak-ng ends the text of every synthesis call as a sentence, so a text given to
// it in pieces cut inside a sentence is heard with sentence ends there.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/cp1252.h"
#include "base/wave_reader.h"
#include "console/console.h"
#include "engines/espeak_adapter.h"
#include "speech/capture_audio.h"
#include "speech/test_runtime.h"

extern char** environ;

namespace tessaron {
namespace {

constexpr uint32_t kEspeakRate = 22050;
// A 10 ms stretch is quiet when no sample in it passes this; a pause is a quiet run of at
// least kPauseMs between the first and the last sound. espeak-ng's gaps inside a clause
// (stops, word joins) are shorter; a sentence end is over 200 ms.
constexpr int kQuiet = 300;
constexpr int kWindowMs = 10;
constexpr int kPauseMs = 100;

struct Pause {
  int start_ms;
  int length_ms;
};

// For each kWindowMs stretch of the samples, whether it is quiet.
std::vector<bool> QuietWindows(const std::vector<int16_t>& samples, uint32_t rate) {
  const size_t window = rate * kWindowMs / 1000;
  std::vector<bool> quiet;
  for (size_t at = 0; at < samples.size(); at += window) {
    const size_t end = std::min(samples.size(), at + window);
    int peak = 0;
    for (size_t i = at; i < end; ++i) peak = std::max(peak, std::abs(int{samples[i]}));
    quiet.push_back(peak < kQuiet);
  }
  return quiet;
}

// Milliseconds from the start to the end of the last sound.
int SoundMs(const std::vector<int16_t>& samples, uint32_t rate) {
  const std::vector<bool> quiet = QuietWindows(samples, rate);
  const auto last = std::find(quiet.rbegin(), quiet.rend(), false).base();
  return static_cast<int>(last - quiet.begin()) * kWindowMs;
}

std::vector<Pause> Pauses(const std::vector<int16_t>& samples, uint32_t rate) {
  const std::vector<bool> quiet = QuietWindows(samples, rate);
  std::vector<Pause> pauses;
  const auto first = std::find(quiet.begin(), quiet.end(), false);
  const auto last = std::find(quiet.rbegin(), quiet.rend(), false).base();
  for (auto it = first; it < last;) {
    const auto sound = std::find(it, last, false);
    const int length = static_cast<int>(sound - it) * kWindowMs;
    if (length >= kPauseMs)
      pauses.push_back({static_cast<int>(it - quiet.begin()) * kWindowMs, length});
    it = std::find(sound, last, true);
  }
  return pauses;
}

std::string Describe(const std::vector<Pause>& pauses) {
  std::string out;
  for (const Pause& p : pauses)
    out += std::to_string(p.start_ms) + "+" + std::to_string(p.length_ms) + "ms ";
  return out.empty() ? "none" : out;
}

// What `espeak-ng -v voice -s rate -w file text` writes, as 16-bit samples.
std::vector<int16_t> EspeakCommandSound(const std::string& voice, int rate,
                                        const std::string& utf8) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("espeak_sentence_test_" + std::to_string(getpid()) + ".wav"))
                               .string();
  const std::string speed = std::to_string(rate);
  std::vector<const char*> argv = {"espeak-ng", "-v",         voice.c_str(), "-s",   speed.c_str(),
                                   "-w",        path.c_str(), utf8.c_str(),  nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "espeak-ng", nullptr, nullptr, const_cast<char**>(argv.data()), environ) !=
      0) {
    ADD_FAILURE() << "espeak-ng cannot be started";
    return {};
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "espeak-ng failed";
  PcmFormat format;
  std::string bytes;
  const bool read = ReadWaveFileSamples(path, 1 << 26, &format, &bytes);
  std::filesystem::remove(path);
  EXPECT_TRUE(read) << "espeak-ng wrote no wave file";
  EXPECT_EQ(format, (PcmFormat{kEspeakRate, 16, 1}));
  std::vector<int16_t> samples(bytes.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                      static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
  return samples;
}

TEST(EspeakSentenceTest, ALongTextSoundsAsEspeakNgSpeaksItWhole) {
  const struct {
    int voice;  // the adapter's voice number
    const char* language;
    int rate;
    const char* text;  // cp1252
  } kCases[] = {
      {1, "pt-br", 175,
       "eu vou para a casa da minha av\xF3 no domingo de manh\xE3 porque ela prometeu fazer "
       "aquele bolo de laranja que todo mundo da fam\xEDlia adora comer depois do almo\xE7o"},
      {2, "en-us", 175,
       "The old man walks with his small brown dog through the quiet park every single "
       "morning before he goes to work"},
      {2, "en-us", 320,
       "The old man walks with his small brown dog through the quiet park every single "
       "morning before he goes to work"},
      // Sentence ends are heard where they are, as espeak-ng has them.
      {1, "pt-br", 200,
       "A tradu\xE7\xE3o chegou. Ela foi lida em voz alta para o usu\xE1rio que esperava "
       "por ela. Depois disso o editor mostrou o texto inteiro na tela."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.rate) + ": " + c.text);
    TestRuntime rt;
    std::unique_ptr<EngineAdapter> engine = MakeEspeakAdapter(&rt.runtime.player());
    ASSERT_TRUE(engine->Open(c.voice, c.rate, 0));
    engine->Speak(c.text);
    while (engine->Busy(false)) WaitMessage();
    const std::vector<uint8_t> bytes = rt.audio->PlayedBytes();
    std::vector<int16_t> heard(bytes.size() / 2);
    for (size_t i = 0; i < heard.size(); ++i)
      heard[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    engine.reset();

    const std::vector<int16_t> whole = EspeakCommandSound(c.language, c.rate, Cp1252ToUtf8(c.text));
    ASSERT_FALSE(whole.empty());
    // The command ends its file with a sentence's pause; the adapter ends a text at its last
    // sound, so the next one is not held back. Up to there they are equally long, to within
    // a few windows: every cut that ends a sentence inside one draws the words before it
    // out, as a sentence's last words are (60 ms and more), besides giving them its falling
    // tone.
    const int heard_ms = SoundMs(heard, kEspeakRate);
    const int whole_ms = SoundMs(whole, kEspeakRate);
    EXPECT_NEAR(heard_ms, whole_ms, 3 * kWindowMs)
        << "heard " << heard_ms << " ms, espeak-ng " << whole_ms << " ms";
    const std::vector<Pause> heard_pauses = Pauses(heard, kEspeakRate);
    const std::vector<Pause> whole_pauses = Pauses(whole, kEspeakRate);
    const std::string both =
        "heard: " + Describe(heard_pauses) + "; espeak-ng: " + Describe(whole_pauses);
    ASSERT_EQ(heard_pauses.size(), whole_pauses.size()) << both;
    for (size_t i = 0; i < heard_pauses.size(); ++i) {
      EXPECT_NEAR(heard_pauses[i].start_ms, whole_pauses[i].start_ms, 100) << both;
      EXPECT_NEAR(heard_pauses[i].length_ms, whole_pauses[i].length_ms, 50) << both;
    }
  }
}

}  // namespace
}  // namespace tessaron
