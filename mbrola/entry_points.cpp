// The library's entry points over one voice: the open database, its synthesiser, the
// unfinished input line and the last error. Everything the entry points share lives in the
// Voice object below, private to this file.
#include "mbrola/entry_points.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "mbrola/database.h"
#include "mbrola/phoneme_line.h"
#include "mbrola/sample_formats.h"
#include "mbrola/synthesizer.h"

namespace tessaron::mbrola {
namespace {

// The text getVersion_MBR copies out.
constexpr char kVersion[] = "3.3 (Tessaron br4 diphone voice)";
// An input line longer than this is refused, so that text without line ends cannot grow
// the library's memory without bound.
constexpr size_t kMaxLineBytes = 4 << 20;

// Holds what the phone entry points store: the name and length given to init_Phone and the points
// added by appendf0_Phone.
struct PhoneObject {
  std::string name;
  float length_ms;
  std::vector<PitchPoint> points;
};

// One instance behind every entry point, reached through TheVoice. db_, index_ and synth_ are set
// together by Open and cleared together by Close; synth_ is built with raw pointers to the other
// two.
class Voice {
 public:
  int Open(const char* path, const char* rename, const char* clone);
  void Close();
  int Write(const char* text);
  int Flush();
  int Read(int16_t* out, int wanted);
  // Keeps the open database, but drops pending text, pending sound and the last error.
  void Reset() {
    if (synth_) synth_->Reset();
    partial_.clear();
    ClearError();
  }
  // Overwrites any earlier error and answers -1, so that entry points can return it directly.
  int Fail(int code, std::string text) {
    error_ = code;
    error_text_ = std::move(text);
    return -1;
  }
  void ClearError() {
    error_ = kMbrNoError;
    error_text_.clear();
  }
  int error() const { return error_; }
  const std::string& error_text() const { return error_text_; }
  std::vector<std::string> Description() const;

  // Public settings written by the entry points; they outlive Open and Close, except frequency,
  // which Open sets to the database's rate.
  bool no_error = false;
  int frequency = 16000;
  float volume = 1.0f;

 private:
  bool TakeLine(std::string_view line);
  bool Report(Lack lack, const std::string& why);

  std::unique_ptr<Database> db_;
  std::unique_ptr<UnitIndex> index_;
  std::unique_ptr<Synthesizer> synth_;
  // Text after the last LF of earlier writes; Write keeps it at or under kMaxLineBytes.
  std::string partial_;
  int error_ = kMbrNoError;
  std::string error_text_;
};

Voice& TheVoice() {
  static Voice voice;
  return voice;
}

// Splits on whitespace; a null text gives no words.
std::vector<std::string> Words(const char* text) {
  std::vector<std::string> words;
  if (text == nullptr) return words;
  std::istringstream in(text);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

int Open(const char* path, const char* rename, const char* clone) {
  return TheVoice().Open(path, rename, clone);
}

int Voice::Open(const char* path, const char* rename, const char* clone) {
  // Closing first means a failing Open leaves no database open at all.
  Close();
  ClearError();
  if (path == nullptr) return Fail(kMbrErrorBadArgument, "no database named");
  std::ifstream file(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A path that cannot be opened leaves the stream failed.
  if (!file) return Fail(kMbrErrorDatabase, std::string("cannot read the database ") + path);
  auto db = std::make_unique<Database>();
  std::string why;
  if (!DecodeDatabase(bytes, db.get(), &why)) return Fail(kMbrErrorDatabase, path + (": " + why));
  auto index = std::make_unique<UnitIndex>(*db);
  std::vector<std::string> renames = Words(rename), clones = Words(clone);
  // An odd count such as "a" alone cannot be split into old and new names.
  if (renames.size() % 2 != 0 || clones.size() % 2 != 0) {
    return Fail(kMbrErrorBadArgument, "renames and clones come in pairs of names");
  }
  // Renames run before clones, so with "a A" and "A B" the clone finds A, while a clone of "a"
  // fails.
  for (size_t i = 0; i + 1 < renames.size(); i += 2) {
    if (!index->Rename(renames[i], renames[i + 1])) {
      return Fail(kMbrErrorUnknownPhoneme, "cannot rename unknown phoneme " + renames[i]);
    }
  }
  for (size_t i = 0; i + 1 < clones.size(); i += 2) {
    if (!index->Clone(clones[i], clones[i + 1])) {
      return Fail(kMbrErrorUnknownPhoneme, "cannot clone unknown phoneme " + clones[i]);
    }
  }
  // Committed only after every check has passed.
  db_ = std::move(db);
  index_ = std::move(index);
  synth_ = std::make_unique<Synthesizer>(db_.get(), index_.get());
  synth_->set_volume(volume);
  // Overrides whatever setFreq_MBR set earlier.
  frequency = static_cast<int>(db_->sample_rate);
  return 0;
}

void Voice::Close() {
  // The synthesiser goes first, since it was built with pointers to the index and the database.
  synth_.reset();
  index_.reset();
  db_.reset();
  partial_.clear();
}

// False when the phone or utterance end raised an error.
bool Voice::Report(Lack lack, const std::string& why) {
  // An unknown phoneme is always an error, a missing diphone only while no-error mode is off; any
  // other Lack passes.
  if (lack == Lack::kUnknownPhoneme || (lack == Lack::kMissingDiphone && !no_error)) {
    Fail(lack == Lack::kUnknownPhoneme ? kMbrErrorUnknownPhoneme : kMbrErrorMissingDiphone, why);
    return false;
  }
  return true;
}

bool Voice::TakeLine(std::string_view line) {
  // Catches a long line handed over whole in one write; lines spread over several writes are
  // capped in Write.
  if (line.size() > kMaxLineBytes) {
    Fail(kMbrErrorBadLine, "a phoneme line longer than 4 MiB");
    return false;
  }
  ParsedLine parsed = ParsePhonemeLine(line);
  std::string why;
  switch (parsed.kind) {
    case LineKind::kPhone:
      // synth_ is set here because Write and Flush refuse to run without it.
      return Report(synth_->Add(parsed.phone, &why), why);
    case LineKind::kFlush:
      return Report(synth_->Flush(&why), why);
    case LineKind::kError:
      Fail(kMbrErrorBadLine, parsed.error);
      return false;
    // Empty and comment lines are taken without effect.
    case LineKind::kEmpty:
    case LineKind::kComment:
      break;
  }
  return true;
}

// Each LF-ended line is taken; a failing line does not stop the later ones, it only makes the
// answer -1. With "a 100\ns 100\n" and the diphone a-s missing, both lines are taken and -1 comes
// back.
int Voice::Write(const char* text) {
  if (!synth_) return Fail(kMbrErrorNotReady, "no database is open");
  if (text == nullptr) return Fail(kMbrErrorBadArgument, "no text");
  const std::string_view input(text);
  bool ok = true;
  size_t start = 0;
  while (start < input.size()) {
    size_t end = input.find('\n', start);
    if (end == std::string_view::npos) {
      // The cap counts the text already kept plus this tail: 3 MiB kept plus 2 MiB more is refused
      // and everything kept is dropped.
      if (partial_.size() + (input.size() - start) > kMaxLineBytes) {
        partial_.clear();
        return Fail(kMbrErrorBadLine, "a phoneme line longer than 4 MiB");
      }
      partial_.append(input.substr(start));
      break;
    }
    // With nothing kept from earlier, the line is taken straight from the input without a copy.
    if (partial_.empty()) {
      ok &= TakeLine(input.substr(start, end - start));
    } else {
      partial_.append(input.substr(start, end - start));
      ok &= TakeLine(partial_);
      partial_.clear();
    }
    // Continues just past the LF.
    start = end + 1;
  }
  return ok ? 0 : -1;
}

int Voice::Flush() {
  if (!synth_) return Fail(kMbrErrorNotReady, "no database is open");
  bool ok = true;
  if (!partial_.empty()) {
    std::string line;
    // Swapping empties partial_ before the line is taken, so it is empty afterwards even when the
    // line fails.
    line.swap(partial_);
    ok = TakeLine(line);
  }
  std::string why;
  // The synthesiser's flush runs even when the last line failed.
  ok &= Report(synth_->Flush(&why), why);
  return ok ? 0 : -1;
}

// The order matters: with no database it fails; a wanted of 0 or less answers 0 even with a null
// buffer; only then is a null buffer refused.
int Voice::Read(int16_t* out, int wanted) {
  if (!synth_) return Fail(kMbrErrorNotReady, "no database is open");
  if (wanted <= 0) return 0;
  if (out == nullptr) return Fail(kMbrErrorBadArgument, "no sample buffer");
  // The current volume is handed over before each read, so a new ratio applies to the samples read
  // after it is set.
  synth_->set_volume(volume);
  return static_cast<int>(synth_->Read(out, static_cast<size_t>(wanted)));
}

std::vector<std::string> Voice::Description() const {
  // An empty list makes getDatabaseInfo_MBR answer -1 for every index.
  if (!db_) return {};
  // snprintf cuts any line at 159 characters and terminates it.
  char line[160];
  std::vector<std::string> lines;
  std::snprintf(line, sizeof line, "Tessaron br4 Brazilian Portuguese diphone voice");
  lines.push_back(line);
  std::snprintf(line, sizeof line, "%zu phonemes, %zu diphones, %u Hz, recorded at %.1f Hz",
                db_->phonemes.size(), db_->units.size(), db_->sample_rate, db_->pitch_hz);
  lines.push_back(line);
  lines.push_back("Recorded with espeak-ng's pt-BR voice");
  return lines;
}

// Answers the full length so the caller can see that the text was cut: "abcdef" into 4 bytes gives
// "abc" and 6. A null buffer or a size of 0 or less writes nothing.
int CopyText(const std::string& text, char* buffer, int size) {
  if (buffer != nullptr && size > 0) {
    size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
  }
  return static_cast<int>(text.size());
}

}  // namespace
}  // namespace tessaron::mbrola

using tessaron::mbrola::TheVoice;

extern "C" {

int init_MBR(const char* path) { return tessaron::mbrola::Open(path, nullptr, nullptr); }

int init_rename_MBR(const char* path, const char* rename, const char* clone) {
  return tessaron::mbrola::Open(path, rename, clone);
}

void close_MBR(void) { TheVoice().Close(); }

// Always answers 0.
int reset_MBR(void) {
  TheVoice().Reset();
  return 0;
}

int write_MBR(const char* text) { return TheVoice().Write(text); }

int flush_MBR(void) { return TheVoice().Flush(); }

int read_MBR(int16_t* buffer, int wanted) { return TheVoice().Read(buffer, wanted); }

// Linear 16 passes straight to read_MBR; an unknown type fails before wanted or buffer are looked
// at. Reads go in chunks of 1024 and stop when none are ready, so 2000 wanted with 1600 ready
// reads 1024, then 576, then 0, and answers 1600.
int readtype_MBR(void* buffer, int wanted, int type) {
  using namespace tessaron::mbrola;
  if (type == kMbrLinear16) return read_MBR(static_cast<int16_t*>(buffer), wanted);
  if (type != kMbrLinear8 && type != kMbrMuLaw && type != kMbrALaw) {
    return TheVoice().Fail(kMbrErrorBadArgument, "unknown sample format");
  }
  if (wanted <= 0) return 0;
  if (buffer == nullptr) return TheVoice().Fail(kMbrErrorBadArgument, "no sample buffer");
  auto* out = static_cast<uint8_t*>(buffer);
  int16_t chunk[1024];
  int done = 0;
  while (done < wanted) {
    int n = read_MBR(chunk, std::min<int>(wanted - done, 1024));
    if (n < 0) return n;
    if (n == 0) break;
    for (int i = 0; i < n; ++i) {
      // One byte per sample in each of the 8-bit formats.
      out[done + i] = type == kMbrLinear8 ? ToLinear8(chunk[i])
                      : type == kMbrMuLaw ? ToMuLaw(chunk[i])
                                          : ToALaw(chunk[i]);
    }
    done += n;
  }
  return done;
}

int lastError_MBR(void) { return TheVoice().error(); }

int lastErrorStr_MBR(char* buffer, int size) {
  return tessaron::mbrola::CopyText(TheVoice().error_text(), buffer, size);
}

// Any nonzero value turns no-error mode on.
void setNoError_MBR(int no_error) { TheVoice().no_error = no_error != 0; }

int getNoError_MBR(void) { return TheVoice().no_error ? 1 : 0; }

void setFreq_MBR(int frequency) {
  // Zero and negative rates are ignored; the value is only stored, reported by getFreq_MBR and
  // replaced by Open.
  if (frequency > 0) TheVoice().frequency = frequency;
}

int getFreq_MBR(void) { return TheVoice().frequency; }

void setVolumeRatio_MBR(float ratio) {
  // Both ends are allowed; a NaN fails both comparisons and is ignored.
  if (ratio >= 0 && ratio <= 100) TheVoice().volume = ratio;
}

float getVolumeRatio_MBR(void) { return TheVoice().volume; }

void getVersion_MBR(char* buffer, int size) {
  tessaron::mbrola::CopyText(tessaron::mbrola::kVersion, buffer, size);
}

// Negative indexes, indexes past the last line and no open database all answer -1.
int getDatabaseInfo_MBR(char* buffer, int size, int index) {
  std::vector<std::string> lines = TheVoice().Description();
  if (index < 0 || static_cast<size_t>(index) >= lines.size()) return -1;
  return tessaron::mbrola::CopyText(lines[static_cast<size_t>(index)], buffer, size);
}

// Null selects the built-in reader and answers 0.
int setParser_MBR(void* parser) {
  if (parser == nullptr) return 0;
  return TheVoice().Fail(kMbrErrorBadArgument, "only the phoneme-line reader is available");
}

// The caller owns the object and frees it with close_Phone; deleting null there does nothing.
void* init_Phone(const char* name, float length_ms) {
  if (name == nullptr) return nullptr;
  return new tessaron::mbrola::PhoneObject{name, length_ms, {}};
}

void reset_Phone(void* phone) {
  if (phone != nullptr) static_cast<tessaron::mbrola::PhoneObject*>(phone)->points.clear();
}

void close_Phone(void* phone) { delete static_cast<tessaron::mbrola::PhoneObject*>(phone); }

// Points are appended as given, with no check of position or frequency.
void appendf0_Phone(void* phone, float position, float hz) {
  if (phone != nullptr) {
    static_cast<tessaron::mbrola::PhoneObject*>(phone)->points.push_back({position, hz});
  }
}

}  // extern "C"
