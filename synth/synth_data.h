// The native synthesizer's open data: the letters and diphone directories, the rules,
// the exceptions, the diphone index, the open sample file and the speech buffer.
#ifndef TESSARON_SYNTH_SYNTH_DATA_H_
#define TESSARON_SYNTH_SYNTH_DATA_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/random_access_file.h"
#include "synth/diphone_index.h"
#include "synth/exceptions.h"
#include "synth/rules.h"

namespace tessaron {

// The speech buffer: a 44-byte wave header followed by up to 63 956 samples.
inline constexpr size_t kSpeechBufferSize = 64000;

// Results of Open.
inline constexpr int kSynthOk = 0;
inline constexpr int kSynthNoDatabase = 1;  // a directory, the index or the samples missing
inline constexpr int kSynthNoRules = 2;     // the rules or the exceptions file missing

class SynthData final {
 public:
  SynthData() = default;
  ~SynthData() { Close(); }
  SynthData(const SynthData&) = delete;
  SynthData& operator=(const SynthData&) = delete;

  // Opens everything from the two directories ("/" is appended when missing) and the
  // database base name (files base_name + ".IND" and ".DIF" in the diphone directory).
  // Rules and exceptions are read from "regras.rgr" and "portug.exc" there. Returns
  // kSynthOk, kSynthNoDatabase or kSynthNoRules; whatever was open before is closed
  // first, and a failed open leaves nothing open but what Close releases.
  int Open(std::string letters_dir, std::string diphone_dir, std::string_view base_name);

  // Releases the buffer, the rules, the sample file and the index. Safe at any time. The
  // exception table keeps its entries until the next open.
  void Close();

  bool is_open() const { return buffer_ != nullptr; }

  const RuleSet& rules() const { return rules_; }
  const ExceptionTable& exceptions() const { return exceptions_; }
  const DiphoneIndex& index() const { return index_; }
  // Both end in "/" once found; empty before.
  const std::string& letters_dir() const { return letters_dir_; }
  const std::string& diphone_dir() const { return diphone_dir_; }

  // The record of a unit, looked up by its exact name (already upper-cased).
  std::optional<UnitRecord> FindUnit(std::string_view name) const { return index_.Find(name); }

  // Copies up to n samples starting at offset into dest and returns how many were
  // copied: fewer when the sample file ends first, 0 when it is not open.
  size_t ReadSamples(uint32_t offset, size_t n, uint8_t* dest) const;

  // kSpeechBufferSize bytes while open, nullptr otherwise.
  uint8_t* speech_buffer() { return buffer_.get(); }

 private:
  int OpenDatabase(std::string letters_dir, std::string diphone_dir, std::string_view base);
  bool LoadRules(const std::string& path);
  bool LoadExceptions(const std::string& path);

  std::string letters_dir_;
  std::string diphone_dir_;
  RuleSet rules_;
  ExceptionTable exceptions_;
  DiphoneIndex index_;
  RandomAccessFile samples_;
  std::unique_ptr<uint8_t[]> buffer_;
};

}  // namespace tessaron

#endif  // TESSARON_SYNTH_SYNTH_DATA_H_
