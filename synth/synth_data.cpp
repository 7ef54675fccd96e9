/*
 * Opens the synthesizer's data in a fixed order: both directories are checked, then the diphone
 * index and sample file are opened, then the rules and exceptions are read, and only then is the
 * speech buffer allocated. A non-null buffer therefore marks a complete open, and any failure
 * closes what was opened and returns its code. Close releases the buffer, rules, samples and
 * index, and ReadSamples clips each read to the sample file's end.
 */
#include "synth/synth_data.h"

#include <sys/stat.h>

#include <algorithm>

#include "base/files.h"

namespace tessaron {
namespace {

// An empty directory setting names the current directory.
bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.empty() ? "." : path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string WithSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace

int SynthData::Open(std::string letters_dir, std::string diphone_dir, std::string_view base_name) {
  Close();
  int result = OpenDatabase(std::move(letters_dir), std::move(diphone_dir), base_name);
  // LoadRules also clears the exception table, so a failed exceptions read leaves no entries from
  // an earlier open.
  if (result == kSynthOk && !LoadRules(diphone_dir_ + "regras.rgr")) result = kSynthNoRules;
  if (result == kSynthOk && !LoadExceptions(diphone_dir_ + "portug.exc")) result = kSynthNoRules;
  if (result != kSynthOk) {
    Close();
    return result;
  }
  // Allocated last because is_open tests this buffer; it is set only after every load succeeded.
  buffer_ = std::make_unique<uint8_t[]>(kSpeechBufferSize);
  return kSynthOk;
}

int SynthData::OpenDatabase(std::string letters_dir, std::string diphone_dir,
                            std::string_view base) {
  // Existence is tested without changing the process's current directory.
  if (!IsDirectory(letters_dir)) return kSynthNoDatabase;
  letters_dir_ = WithSlash(std::move(letters_dir));
  if (!IsDirectory(diphone_dir)) return kSynthNoDatabase;
  diphone_dir_ = WithSlash(std::move(diphone_dir));
  std::string stem = diphone_dir_ + std::string(base);
  std::string bytes;
  if (!ReadWholeFile(stem + ".IND", &bytes)) return kSynthNoDatabase;
  index_.Load(bytes);
  if (!samples_.Open(stem + ".DIF")) return kSynthNoDatabase;
  return kSynthOk;
}

bool SynthData::LoadRules(const std::string& path) {
  rules_.Clear();
  exceptions_.Clear();
  std::string text;
  if (!ReadWholeFile(path, &text)) return false;
  rules_.AddText(text);
  return true;
}

bool SynthData::LoadExceptions(const std::string& path) {
  std::string text;
  if (!ReadWholeFile(path, &text)) return false;
  exceptions_.Load(text);
  return true;
}

void SynthData::Close() {
  buffer_.reset();
  rules_.Clear();
  samples_.Close();
  index_.Clear();
}

size_t SynthData::ReadSamples(uint32_t offset, size_t n, uint8_t* dest) const {
  if (!samples_.is_open() || offset >= samples_.size()) return 0;
  // Clamped to what remains: with a 10-byte file, offset 4 and n 10 give n 6.
  n = static_cast<size_t>(std::min<uint64_t>(n, samples_.size() - offset));
  return samples_.ReadAt(offset, n, dest);
}

}  // namespace tessaron
