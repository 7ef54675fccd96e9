#include "speech/wave_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "speech/wave_testing.h"

namespace tessaron {
namespace {

class MemoryReader final : public ByteReader {
 public:
  explicit MemoryReader(std::string bytes) : bytes_(std::move(bytes)) {}
  size_t Read(uint8_t* dest, size_t n) override {
    n = std::min(n, bytes_.size() - at_);
    std::memcpy(dest, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }
  size_t at() const { return at_; }

 private:
  std::string bytes_;
  size_t at_ = 0;
};

const PcmFormat kSpeech{11025, 8, 1};

TEST(MakeWaveHeaderTest, WritesTheFixedLayout) {
  uint8_t image[kWaveHeaderSize];
  MakeWaveHeader(image, 1000, 22050, 16, 2);
  const std::string expected = WaveBytes(PcmFormat{22050, 16, 2}, std::vector<uint8_t>(1000));
  // Everything but block align (always 1 in our images) matches a standard header.
  for (size_t i = 0; i < kWaveHeaderSize; ++i) {
    if (i == 32) {
      EXPECT_EQ(image[i], 1);
      continue;
    }
    EXPECT_EQ(image[i], static_cast<uint8_t>(expected[i])) << "byte " << i;
  }
}

TEST(FindWaveSamplesTest, FindsTheDataChunkPastOtherChunks) {
  const std::vector<uint8_t> samples = Ramp(300, 5);
  const std::string bytes =
      WaveBytes(kSpeech, samples, Chunk("LIST", "abcd") + Chunk("fact", "wxyz"));
  WaveSamples found;
  ASSERT_TRUE(
      FindWaveSamples(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &found));
  EXPECT_EQ(found.format, kSpeech);
  EXPECT_EQ(std::vector<uint8_t>(found.data, found.data + found.size), samples);
}

TEST(FindWaveSamplesTest, TagsIgnoreCaseAndDataIsCutToTheImage) {
  std::string bytes = WaveBytes(kSpeech, Ramp(100));
  bytes.replace(0, 4, "riff");
  bytes.replace(12, 4, "FMT ");
  bytes.resize(bytes.size() - 40);  // the data chunk claims 100 bytes, 60 remain
  WaveSamples found;
  ASSERT_TRUE(
      FindWaveSamples(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &found));
  EXPECT_EQ(found.size, 60u);
}

TEST(FindWaveSamplesTest, RejectsUnusableImages) {
  const std::string good = WaveBytes(kSpeech, Ramp(10));
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string no_riff = good;
  no_riff.replace(0, 4, "RIFX");
  std::string short_fmt = good;
  short_fmt[16] = 12;
  std::string huge_fmt = good;
  huge_fmt.replace(16, 4, std::string("\xff\xff\xff\x7f", 4));
  std::string huge_chunk =
      WaveBytes(kSpeech, Ramp(10), "LIST" + std::string("\xff\xff\xff\xff", 4));
  const Case cases[] = {
      {"empty", ""},
      {"header only", good.substr(0, 19)},
      {"not RIFF", no_riff},
      {"format chunk too small", short_fmt},
      {"format chunk past the end", huge_fmt},
      {"chunk past the end", huge_chunk},
      {"no data chunk", good.substr(0, 36)},
  };
  for (const Case& c : cases) {
    WaveSamples found;
    EXPECT_FALSE(
        FindWaveSamples(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), &found))
        << c.name;
  }
}

TEST(ReadWaveFileHeadTest, StopsAtTheFirstSample) {
  std::vector<uint8_t> buffer(kWaveBlockBytes);
  MemoryReader in(WaveBytes(PcmFormat{22050, 16, 2}, Ramp(8, 7), Chunk("LIST", "12345678")));
  PcmFormat format;
  int32_t size = 0;
  ASSERT_TRUE(ReadWaveFileHead(in, buffer.data(), &format, &size));
  EXPECT_EQ(format, (PcmFormat{22050, 16, 2}));
  EXPECT_EQ(size, 8);
  uint8_t first;
  ASSERT_EQ(in.Read(&first, 1), 1u);
  EXPECT_EQ(first, 7);
}

TEST(ReadWaveFileHeadTest, RejectsFilesThatEndEarlyOrOverflowTheBuffer) {
  const std::string good = WaveBytes(kSpeech, Ramp(10));
  std::string big_chunk = WaveBytes(kSpeech, Ramp(10), Chunk("LIST", std::string(65535, 'x')));
  std::string short_fmt = good;
  short_fmt[16] = 14;
  std::string wrong_fmt_tag = good;
  wrong_fmt_tag.replace(12, 4, "junk");
  const std::string cases[] = {
      "",        good.substr(0, 11), good.substr(0, 30), good.substr(0, 40),
      big_chunk, short_fmt,          wrong_fmt_tag};
  for (const std::string& bytes : cases) {
    std::vector<uint8_t> buffer(kWaveBlockBytes);
    MemoryReader in(bytes);
    PcmFormat format;
    int32_t size;
    EXPECT_FALSE(ReadWaveFileHead(in, buffer.data(), &format, &size)) << bytes.size();
  }
  // A skipped chunk of exactly the buffer's size still fits.
  std::vector<uint8_t> buffer(kWaveBlockBytes);
  MemoryReader in(WaveBytes(kSpeech, Ramp(10), Chunk("LIST", std::string(65534, 'x'))));
  PcmFormat format;
  int32_t size;
  EXPECT_TRUE(ReadWaveFileHead(in, buffer.data(), &format, &size));
}

TEST(WavePieceSizeTest, NeverLeavesALastPieceUnder256Bytes) {
  const struct {
    int64_t remaining;
    size_t piece;
  } kCases[] = {
      {0, 0},         {-5, 0},        {100, 100},     {65534, 65534},  {65535, 65278},
      {65600, 65278}, {65789, 65278}, {65790, 65534}, {200000, 65534},
  };
  for (const auto& c : kCases) EXPECT_EQ(WavePieceSize(c.remaining), c.piece) << c.remaining;
}

}  // namespace
}  // namespace tessaron
