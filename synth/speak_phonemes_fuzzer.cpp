// Fuzz target: phoneme text and timing of any kind, spoken against a small database.
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "synth/diphone_index.h"
#include "synth/speak_phonemes.h"
#include "synth/synth_data.h"

namespace {

using tessaron::SynthData;

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Units of several lengths (one longer than a speech buffer), a recording and a broken one.
SynthData* OpenDatabase() {
  // mkdtemp fills in the X's in place and creates a fresh directory, so runs do not share files.
  char dir_template[] = "/tmp/speak_phonemes_fuzzer_XXXXXX";
  char* dir = mkdtemp(dir_template);
  if (dir == nullptr) abort();
  std::string root = dir;
  // Removed when the fuzzer exits.
  static struct Cleanup {
    std::string dir;
    ~Cleanup() { std::filesystem::remove_all(dir); }
  } cleanup{root};
  std::string letters = root + "/letras";
  mkdir(letters.c_str(), 0700);
  const struct {
    const char* name;
    uint16_t length;
  } kUnits[] = {{"$A", 300},     {"$ACIRC", 200}, {"$KA", 1000}, {"$KACIRC", 900},
                {"$KATIL", 800}, {"$NN", 100},    {"$S", 65535}, {"$ZA", 0}};
  std::string index, samples;
  for (const auto& u : kUnits) {
    // Each unit's offset is the length written so far, so units lie back to back in F.DIF. Its
    // fill value is 0x40 plus that offset modulo 64, e.g. 0x40 + 300 % 64 = 0x6C for $ACIRC.
    index += tessaron::EncodeIndexRecord(u.name, {static_cast<uint32_t>(samples.size()), u.length});
    samples.append(u.length, static_cast<char>(0x40 + samples.size() % 64));
  }
  index += tessaron::EncodeIndexRecord("$ZZ", {0xFFFFFF00u, 5000});  // past the file's end
  WriteFile(root + "/F.IND", index);
  WriteFile(root + "/F.DIF", samples);
  WriteFile(root + "/regras.rgr", "");
  WriteFile(root + "/portug.exc", "");
  // A 44-byte header whose 16 format bytes are junk, since RecordingSamples does not examine the
  // format, followed by 32 samples of 0x90.
  std::string wave = std::string("RIFF\0\0\0\0WAVEfmt \x10\0\0\0", 20) + std::string(16, '\x01') +
                     std::string("data\x20\0\0\0", 8) + std::string(32, '\x90');
  WriteFile(letters + "/_44.wav", wave);
  WriteFile(letters + "/_75.wav", wave.substr(0, 50));  // data cut short
  WriteFile(letters + "/_46.wav", "RIFF");
  // Static, so the database stays open for every input; it is opened under base name F so that
  // F.IND and F.DIF are found.
  static SynthData data;
  if (data.Open(letters, root, "F") != tessaron::kSynthOk) abort();
  return &data;
}

class CheckingPlayer final : public tessaron::SpeechPlayer {
 public:
  void PlayWaveAndWait(const uint8_t* image, size_t size) override {
    // Flush plays only when samples follow the 44-byte header, and the little-endian data size at
    // offset 40 must count exactly those samples.
    if (size <= 44 || size > 64000 || std::memcmp(image, "RIFF", 4) != 0) abort();
    uint32_t data_size =
        image[40] | image[41] << 8 | image[42] << 16 | static_cast<uint32_t>(image[43]) << 24;
    if (data_size != size - 44) abort();
  }
  bool IsSpeaking() override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SynthData* database = OpenDatabase();
  if (size < 3) return 0;
  tessaron::DiphoneTiming timing;
  // Signed bytes give a cut and least length from -2560 to 2540 and a word gap from -5120 to 5080.
  // Negative values reach the assembler's clamp and a silence loop that never runs.
  timing.cut = static_cast<int8_t>(data[0]) * 20;
  timing.least_length = static_cast<int8_t>(data[1]) * 20;
  timing.word_gap = static_cast<int8_t>(data[2]) * 40;
  CheckingPlayer player;
  tessaron::SpeakPhonemesWith(std::string_view(reinterpret_cast<const char*>(data) + 3, size - 3),
                              *database, timing, &player);
  return 0;
}
