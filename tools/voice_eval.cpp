// voice-eval: how one of our voices sounds beside espeak-ng's Brazilian Portuguese.
//
//   voice-eval [FILE] [--engine ondina|native|espeak] [--pitch P] [--say PATH] [--keep DIR]
//              [--clicks]
//
// Each sentence of FILE (UTF-8, one a line, "#" comments; the committed list by default) is
// rendered with the engine through tessaron-say -w and with espeak-ng -v pt-br at pitch P
// (espeak-ng's 0-99 scale; by default 80 for ondina, which speaks near 210 Hz, else 50).
// "--engine espeak" renders espeak-ng pt-br at its own pitch, the baseline of what pitch
// alone costs. For each sentence it prints the mel-cepstral distortion after dynamic time
// warping over 60-5500 Hz (both at 16 kHz), the ratio of the engine's spoken length to
// espeak-ng's, and the clicks per second of each (--clicks also lists the engine's clicks,
// in seconds from the start of its recording); the last line reads
//   sentences N mcd D dB duration R clicks/s C espeak-clicks/s E
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/paths.h"
#include "base/wave_reader.h"
#include "tools/cepstral_distortion.h"
#include "tools/clicks.h"
#include "tools/espeak_reference.h"
#include "tools/mel_cepstrum.h"
#include "tools/resample.h"
#include "tools/spoken_length.h"

extern char** environ;

namespace tessaron {
namespace {

constexpr int kCompareRate = 16000;

struct Options {
  std::string sentences = TESSARON_SOURCE_DATA "/voice_eval_sentences.txt";
  std::string engine = "ondina";
  int pitch = -1;  // espeak-ng's pitch for the reference; -1: chosen by engine
  std::string say = TESSARON_SAY_PATH;
  std::string keep;          // directory that keeps the recordings; empty: a temporary one
  bool list_clicks = false;  // print where each of the engine's clicks is
};

// A recording as floats at its own rate.
struct Recording {
  std::vector<float> samples;
  int rate = 0;
};

// Runs a program (never through a shell) with `extra_env` added to the environment, its
// output discarded; true when it exits with status 0.
bool RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& extra_env) {
  std::vector<std::string> env_text = extra_env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    bool replaced = false;
    for (const auto& x : extra_env) {
      if (entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0) replaced = true;
    }
    if (!replaced) env_text.push_back(entry);
  }
  std::vector<char*> envp, argv;
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool LoadRecording(const std::string& path, Recording* out) {
  PcmFormat format;
  std::string bytes;
  if (!ReadWaveFileSamples(path, 64u << 20, &format, &bytes) || format.channels != 1) {
    return false;
  }
  out->rate = static_cast<int>(format.rate);
  out->samples.clear();
  if (format.bits == 8) {
    for (unsigned char b : bytes) out->samples.push_back((b - 128) / 128.0f);
  } else if (format.bits == 16) {
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const auto v = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                          static_cast<uint8_t>(bytes[i + 1]) << 8);
      out->samples.push_back(v / 32768.0f);
    }
  } else {
    return false;
  }
  return !out->samples.empty();
}

std::vector<float> AtCompareRate(const Recording& r) {
  std::vector<int16_t> pcm(r.samples.size());
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(r.samples[i] * 32767.0f);
  const std::vector<int16_t> out =
      r.rate == kCompareRate ? pcm : Resample(pcm, r.rate, kCompareRate);
  return std::vector<float>(out.begin(), out.end());
}

std::vector<std::string> EspeakArgs(int pitch, const std::string& wav, const std::string& text) {
  return {"espeak-ng", "-v", "pt-br", "-p", std::to_string(pitch), "-w", wav, text};
}

int Run(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--engine") {
      opt.engine = value();
    } else if (a == "--pitch") {
      opt.pitch = std::atoi(value().c_str());
    } else if (a == "--say") {
      opt.say = value();
    } else if (a == "--clicks") {
      opt.list_clicks = true;
    } else if (a == "--keep") {
      opt.keep = value();
    } else if (!a.empty() && a[0] != '-') {
      opt.sentences = a;
    } else {
      std::fprintf(stderr,
                   "usage: voice-eval [FILE] [--engine ondina|native|espeak] [--pitch P] "
                   "[--say PATH] [--keep DIR] [--clicks]\n");
      return a == "--help" || a == "-h" ? 0 : 2;
    }
  }
  if (opt.engine != "ondina" && opt.engine != "native" && opt.engine != "espeak") {
    std::fprintf(stderr, "voice-eval: unknown engine %s\n", opt.engine.c_str());
    return 2;
  }
  if (opt.pitch < 0) opt.pitch = opt.engine == "ondina" ? 80 : 50;
  std::string text;
  if (!ReadWholeFile(opt.sentences, &text)) {
    std::fprintf(stderr, "voice-eval: cannot read %s\n", opt.sentences.c_str());
    return 1;
  }
  const std::vector<std::string> sentences = WordList(text);

  namespace fs = std::filesystem;
  const bool temporary = opt.keep.empty();
  const fs::path dir = temporary
                           ? fs::temp_directory_path() / ("voice_eval_" + std::to_string(getpid()))
                           : fs::path(opt.keep);
  std::error_code ec;
  fs::create_directories(dir / "xdg" / "korval", ec);
  // An empty configuration directory: the voice as the build made it, not as a user set it.
  const std::vector<std::string> env = {"XDG_CONFIG_HOME=" + (dir / "xdg").string(),
                                        "TESSARON_DATA_ROOT=" + DataRoot(),
                                        "SDL_AUDIODRIVER=dummy"};

  MelSettings mel;
  mel.rate = kCompareRate;
  std::printf("%3s %8s %8s %9s %9s  %s\n", "#", "mcd dB", "duration", "clicks/s", "espeak/s",
              "sentence");
  double mcd_sum = 0, ratio_sum = 0, ours_seconds = 0, ref_seconds = 0;
  int ours_clicks = 0, ref_clicks = 0, measured = 0, failed = 0;
  for (size_t n = 0; n < sentences.size(); ++n) {
    const std::string ours_wav = (dir / ("ours_" + std::to_string(n + 1) + ".wav")).string();
    const std::string ref_wav = (dir / ("espeak_" + std::to_string(n + 1) + ".wav")).string();
    const std::vector<std::string> ours_args =
        opt.engine == "espeak"
            ? EspeakArgs(50, ours_wav, sentences[n])
            : std::vector<std::string>{opt.say, "-e", opt.engine, "-w", ours_wav, sentences[n]};
    Recording ours, ref;
    if (!RunProgram(ours_args, env) || !LoadRecording(ours_wav, &ours)) {
      std::fprintf(stderr, "voice-eval: %s gave no recording for: %s\n", opt.engine.c_str(),
                   sentences[n].c_str());
      ++failed;
      continue;
    }
    if (!RunProgram(EspeakArgs(opt.pitch, ref_wav, sentences[n]), {}) ||
        !LoadRecording(ref_wav, &ref)) {
      std::fprintf(stderr, "voice-eval: espeak-ng gave no recording for: %s\n",
                   sentences[n].c_str());
      ++failed;
      continue;
    }
    const double mcd =
        WarpedDistortion(MelCepstra(AtCompareRate(ours), mel), MelCepstra(AtCompareRate(ref), mel));
    const double ratio = DurationRatio(ours.samples, ours.rate, ref.samples, ref.rate);
    const double os = SpokenSeconds(ours.samples, ours.rate);
    const double rs = SpokenSeconds(ref.samples, ref.rate);
    const std::vector<size_t> ours_at = FindClicks(ours.samples, ours.rate);
    const int oc = static_cast<int>(ours_at.size());
    const int rc = static_cast<int>(FindClicks(ref.samples, ref.rate).size());
    std::printf("%3zu %8.2f %8.2f %9.2f %9.2f  %s\n", n + 1, mcd, ratio, os > 0 ? oc / os : 0.0,
                rs > 0 ? rc / rs : 0.0, sentences[n].c_str());
    if (opt.list_clicks && oc > 0) {
      std::printf("    clicks at");
      for (size_t at : ours_at) std::printf(" %.3f", static_cast<double>(at) / ours.rate);
      std::printf(" s\n");
    }
    mcd_sum += mcd;
    ratio_sum += ratio;
    ours_seconds += os;
    ref_seconds += rs;
    ours_clicks += oc;
    ref_clicks += rc;
    ++measured;
  }
  if (temporary) fs::remove_all(dir, ec);
  if (measured == 0) {
    std::fprintf(stderr, "voice-eval: nothing measured\n");
    return 1;
  }
  std::printf("sentences %d mcd %.2f dB duration %.2f clicks/s %.2f espeak-clicks/s %.2f\n",
              measured, mcd_sum / measured, ratio_sum / measured,
              ours_seconds > 0 ? ours_clicks / ours_seconds : 0.0,
              ref_seconds > 0 ? ref_clicks / ref_seconds : 0.0);
  return failed == 0 ? 0 : 1;
}

}  // namespace
}  // namespace tessaron

int main(int argc, char** argv) { return tessaron::Run(argc, argv); }
