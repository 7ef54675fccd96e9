/*
 * Tests the chunk walk on corpus files under TESSARON_WAVE_CORPUS, on images built with
 * wave_testing.h, and through a reader that can only read. Each accepted case checks the format,
 * where the samples start and how many there are. Each rejected case is tried on both
 * FindWaveSamples and ReadWaveHead. One test checks that no prefix of an image is read past its
 * end.
 */
#include "base/wave_reader.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/wave_testing.h"

namespace tessaron {
namespace {

const PcmFormat kSpeech{kSoundRate, 8, 1};

// The readers take bytes as uint8_t, while the tests keep them in strings.
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

std::vector<uint8_t> Found(const WaveSamples& s) {
  return std::vector<uint8_t>(s.data, s.data + s.size);
}

// The RIFF head and a 16-byte format chunk, without the data chunk: the start of a file
// whose remaining chunks a test writes itself.
std::string HeadAndFormat(const PcmFormat& f) {
  // The first 36 bytes are the 12-byte RIFF head and the 24-byte format chunk (an 8-byte head and
  // a 16-byte body).
  const std::string whole = WaveBytes(f, {});
  return whole.substr(0, 36);
}

TEST(WaveReaderTest, ReadsTheCorpusFiles) {
  const struct {
    const char* file;
    PcmFormat format;
    size_t offset;  // where the samples start
    size_t size;    // the samples the file really holds
  } kCases[] = {
      {"speech_8bit_mono.wav", {11025, 8, 1}, 44, 1500},
      {"tone_16bit_mono.wav", {22050, 16, 1}, 44, 1200},
      {"stereo_with_list.wav", {11025, 8, 2}, 56, 512},  // a LIST chunk before the data
      {"truncated.wav", {11025, 8, 1}, 44, 56},          // declares 400 bytes
      // LIST (odd size, padded) before the format, fact after it, odd data and its pad.
      {"list_first_odd.wav", {11025, 8, 1}, 82, 301},
  };
  for (const auto& c : kCases) {
    const std::string path = std::string(TESSARON_WAVE_CORPUS) + "/" + c.file;
    std::string file;
    ASSERT_TRUE(ReadWholeFile(path, &file)) << path;
    // This is what the file holds from the offset to the end of its real samples; both readers
    // must yield it.
    const std::string expected = file.substr(c.offset, c.size);
    WaveSamples image;
    ASSERT_TRUE(FindWaveSamples(Bytes(file), file.size(), &image)) << c.file;
    EXPECT_EQ(image.format, c.format) << c.file;
    EXPECT_EQ(image.data, Bytes(file) + c.offset) << c.file;
    EXPECT_EQ(image.size, c.size) << c.file;

    // Read from the file, the same samples; a limit cuts them.
    PcmFormat format;
    std::string samples;
    ASSERT_TRUE(ReadWaveFileSamples(path, 100000, &format, &samples)) << c.file;
    EXPECT_EQ(format, c.format) << c.file;
    EXPECT_EQ(samples, expected) << c.file;
    // A 10-byte limit keeps only the first 10 sample bytes.
    ASSERT_TRUE(ReadWaveFileSamples(path, 10, &format, &samples)) << c.file;
    EXPECT_EQ(samples, expected.substr(0, 10)) << c.file;
  }
}

TEST(WaveReaderTest, FindsTheDataChunkPastOtherChunks) {
  const std::vector<uint8_t> samples = Ramp(300, 5);
  const std::string bytes =
      WaveBytes(kSpeech, samples, Chunk("LIST", "abcd") + Chunk("fact", "wxyz"));
  WaveSamples found;
  ASSERT_TRUE(FindWaveSamples(Bytes(bytes), bytes.size(), &found));
  EXPECT_EQ(found.format, kSpeech);
  EXPECT_EQ(Found(found), samples);
}

TEST(WaveReaderTest, WalksEveryChunkLayout) {
  const std::vector<uint8_t> samples = Ramp(11, 40);
  const std::string data = Chunk("data", std::string(samples.begin(), samples.end()));
  // Dropping the 12-byte RIFF head leaves the 24-byte format chunk.
  const std::string fmt = HeadAndFormat(kSpeech).substr(12);  // "fmt " chunk alone
  const std::string stereo_fmt = HeadAndFormat(PcmFormat{8000, 16, 2}).substr(12);
  // A format chunk of 18 bytes (with an extension size) and one of 17, padded to 18.
  std::string fmt18 = fmt;
  // Byte 4 is the low byte of the chunk's size field.
  fmt18[4] = 18;
  fmt18 += std::string("\0\0", 2);
  std::string fmt17 = fmt;
  fmt17[4] = 17;
  // One extension byte plus its pad: the walk reads 16 bytes and skips the 2 that remain.
  fmt17 += std::string("\x7f\0", 2);
  const struct {
    const char* name;
    std::string chunks;
    PcmFormat format;
  } kCases[] = {
      {"plain", fmt + data, kSpeech},
      {"list before the format", Chunk("LIST", "INFOabcd") + fmt + data, kSpeech},
      {"odd chunk padded", fmt + Chunk("junk", "abc") + std::string(1, '\0') + data, kSpeech},
      {"odd chunk first", Chunk("junk", "a") + std::string(1, '\0') + fmt + data, kSpeech},
      {"extended format", fmt18 + data, kSpeech},
      {"odd format padded", fmt17 + data, kSpeech},
      {"second format ignored", fmt + stereo_fmt + data, kSpeech},
      {"tags in any case", "FMT " + fmt.substr(4) + "Data" + data.substr(4), kSpeech},
  };
  for (const auto& c : kCases) {
    // The RIFF size is left at zero, since the walk never reads it.
    std::string bytes = "RIFF" + std::string(4, '\0') + "WAVE" + c.chunks;
    WaveSamples found;
    ASSERT_TRUE(FindWaveSamples(Bytes(bytes), bytes.size(), &found)) << c.name;
    EXPECT_EQ(found.format, c.format) << c.name;
    EXPECT_EQ(Found(found), samples) << c.name;

    MemoryByteReader in(Bytes(bytes), bytes.size());
    WaveHead head;
    ASSERT_TRUE(ReadWaveHead(in, &head)) << c.name;
    EXPECT_EQ(head.format, c.format) << c.name;
    EXPECT_EQ(head.data_size, samples.size()) << c.name;
    // The data chunk comes last, so the reader stops exactly its sample count before the end.
    EXPECT_EQ(in.position(), bytes.size() - samples.size()) << c.name;
  }
}

TEST(WaveReaderTest, TagsIgnoreCaseAndDataIsCutToTheImage) {
  std::string bytes = WaveBytes(kSpeech, Ramp(100));
  bytes.replace(0, 4, "riff");
  bytes.replace(12, 4, "FMT ");
  bytes.resize(bytes.size() - 40);  // the data chunk claims 100 bytes, 60 remain
  WaveSamples found;
  ASSERT_TRUE(FindWaveSamples(Bytes(bytes), bytes.size(), &found));
  EXPECT_EQ(found.size, 60u);
}

TEST(WaveReaderTest, RejectsUnusableImages) {
  const std::string good = WaveBytes(kSpeech, Ramp(10));
  std::string no_riff = good;
  no_riff.replace(0, 4, "RIFX");
  std::string short_fmt = good;
  // Byte 16 is the low byte of the format chunk's size; 12 is under the 16 needed.
  short_fmt[16] = 12;
  std::string huge_fmt = good;
  // A format size far past the image: the 16-byte record still reads, but skipping the rest fails.
  huge_fmt.replace(16, 4, std::string("\xff\xff\xff\x7f", 4));
  // A LIST chunk declaring the largest size, with far fewer bytes after it to skip.
  const std::string huge_chunk =
      WaveBytes(kSpeech, Ramp(10), "LIST" + std::string("\xff\xff\xff\xff", 4));
  // The RIFF head, then the data chunk (from byte 36), then the format chunk (bytes 12 to 36).
  const std::string data_first = good.substr(0, 12) + good.substr(36) + good.substr(12, 24);
  const struct {
    const char* name;
    std::string bytes;
  } kCases[] = {
      {"empty", ""},
      {"header only", good.substr(0, 19)},
      {"not RIFF", no_riff},
      {"format chunk too small", short_fmt},
      {"format chunk past the end", huge_fmt},
      {"chunk past the end", huge_chunk},
      {"no data chunk", good.substr(0, 36)},
      {"data chunk head cut", good.substr(0, 40)},
      {"data before the format", data_first},
      {"no format chunk", good.substr(0, 12) + good.substr(36)},
  };
  for (const auto& c : kCases) {
    WaveSamples found;
    EXPECT_FALSE(FindWaveSamples(Bytes(c.bytes), c.bytes.size(), &found)) << c.name;
    MemoryByteReader in(Bytes(c.bytes), c.bytes.size());
    WaveHead head;
    EXPECT_FALSE(ReadWaveHead(in, &head)) << c.name;
  }
}

TEST(WaveReaderTest, NoPrefixOfAnImageIsReadPastItsEnd) {
  // An odd-sized LIST and its pad byte come before the data.
  const std::string whole =
      WaveBytes(PcmFormat{22050, 16, 2}, Ramp(64), Chunk("LIST", "odd") + std::string(1, '\0'));
  // Every length from empty to whole is tried, so each cut point in the walk gets exercised.
  for (size_t n = 0; n <= whole.size(); ++n) {
    // A copy of exactly n bytes, so a sanitizer build also sees any read past the end.
    const std::vector<uint8_t> image(whole.begin(), whole.begin() + n);
    WaveSamples found;
    if (!FindWaveSamples(image.data(), image.size(), &found)) continue;
    // An accepted prefix must point inside itself; a cut data chunk just gives fewer samples.
    EXPECT_GE(found.data, image.data()) << n;
    EXPECT_LE(found.data + found.size, image.data() + image.size()) << n;
  }
}

TEST(WaveReaderTest, AFileIsLeftAtItsFirstSample) {
  // Ramp(8, 7) starts at 7, so the first byte after the walk is the first sample.
  const std::string bytes =
      WaveBytes(PcmFormat{22050, 16, 2}, Ramp(8, 7), Chunk("LIST", "12345678"));
  MemoryByteReader in(Bytes(bytes), bytes.size());
  WaveHead head;
  ASSERT_TRUE(ReadWaveHead(in, &head));
  EXPECT_EQ(head.format, (PcmFormat{22050, 16, 2}));
  EXPECT_EQ(head.data_size, 8u);
  uint8_t first;
  ASSERT_EQ(in.Read(&first, 1), 1u);
  EXPECT_EQ(first, 7);
}

TEST(WaveReaderTest, FilesAreWalkedThroughTheirOwnReads) {
  // A reader without Skip of its own steps over chunks by reading them, however long.
  class Sequential final : public ByteReader {
   public:
    explicit Sequential(std::string bytes) : bytes_(std::move(bytes)) {}
    size_t Read(uint8_t* dest, size_t n) override {
      n = std::min(n, bytes_.size() - at_);
      std::copy_n(bytes_.data() + at_, n, dest);
      at_ += n;
      return n;
    }

   private:
    std::string bytes_;
    size_t at_ = 0;
  };
  // Chunks larger than the player's 65 534-byte file buffer are skipped like any other.
  Sequential big(WaveBytes(kSpeech, Ramp(10, 3), Chunk("LIST", std::string(200000, 'x'))));
  WaveHead head;
  // The base Skip steps over the 200000 bytes in 4096-byte reads, 49 of them.
  ASSERT_TRUE(ReadWaveHead(big, &head));
  uint8_t first;
  ASSERT_EQ(big.Read(&first, 1), 1u);
  EXPECT_EQ(first, 3);

  const std::string good = WaveBytes(kSpeech, Ramp(10));
  // Empty, cut inside the RIFF head, inside the format record, or inside the data chunk head, and
  // a LIST whose size runs past the bytes after it: every one must fail.
  const std::string cut[] = {"", good.substr(0, 11), good.substr(0, 30), good.substr(0, 40),
                             WaveBytes(kSpeech, Ramp(10), "LIST" + std::string("\0\0\1\0", 4))};
  for (const std::string& bytes : cut) {
    Sequential in(bytes);
    EXPECT_FALSE(ReadWaveHead(in, &head)) << bytes.size();
  }
}

TEST(WaveReaderTest, FilesThatCannotBeRead) {
  char dir[] = "/tmp/wave_reader_test.XXXXXX";
  // A fresh directory under /tmp keeps these files apart from other runs.
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string root = dir;
  // The text does not start with "RIFF", so the walk rejects it.
  std::ofstream(root + "/text.wav", std::ios::binary) << "not a wave file at all, not at all";
  // A valid wave with an empty data chunk, which is accepted with no samples.
  std::ofstream(root + "/empty.wav", std::ios::binary) << WaveBytes(kSpeech, {});
  PcmFormat format;
  // Preset so the test shows that a successful read replaces the old contents.
  std::string samples = "left over";
  // none.wav is never created, so opening it fails.
  EXPECT_FALSE(ReadWaveFileSamples(root + "/none.wav", 100, &format, &samples));
  EXPECT_FALSE(ReadWaveFileSamples(root + "/text.wav", 100, &format, &samples));
  ASSERT_TRUE(ReadWaveFileSamples(root + "/empty.wav", 100, &format, &samples));
  EXPECT_EQ(samples, "");
  EXPECT_EQ(format, kSpeech);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace tessaron
