// The diphone database "br4" of our MBROLA-compatible library, in memory and on disk.
//
// A unit is one diphone: speech cut from the middle of its first phoneme to the middle of its
// second, recorded at one constant pitch, with a pitch mark at every period. The file is
// little-endian throughout:
//
//   offset size  field
//   0      8     magic "TSBR4DB" and a zero byte
//   8      4     format version, 1
//   12     4     sample rate in Hz (16000)
//   16     4     the constant pitch of the recordings, in hundredths of a hertz
//   20     4     phoneme count P
//   24     4     unit count U
//   28     4     pitch mark count M (all units together)
//   32     4     sample count S (all units together)
//   36     8×P   phoneme names, zero-padded (at most 7 characters)
//   ...    36×U  units, each: first phoneme (u16), second phoneme (u16), first sample (u32),
//                sample count (u32), start of the cut (u32), boundary between the two
//                phonemes (u32), end of the cut (u32), first pitch mark (u32), mark count
//                (u32), flags (u32, 0); positions inside the unit count from its first sample
//   ...    4×M   pitch marks, ascending within each unit, positions inside the unit
//   ...    2×S   samples, signed 16-bit mono
//
// The samples outside [start of the cut, end of the cut] are a margin kept so that windows
// centred near the ends of the cut see real sound instead of zeros. At most one unit exists
// for a pair of phonemes; a pair without a unit is a missing diphone.
#ifndef TESSARON_MBROLA_DATABASE_H_
#define TESSARON_MBROLA_DATABASE_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tessaron::mbrola {

struct Unit {
  uint16_t first = 0;  // phoneme indexes
  uint16_t second = 0;
  std::vector<int16_t> samples;
  uint32_t cut_begin = 0;  // middle of the first phoneme
  uint32_t boundary = 0;   // where the second phoneme starts
  uint32_t cut_end = 0;    // middle of the second phoneme
  std::vector<uint32_t> marks;
};

struct Database {
  uint32_t sample_rate = 16000;
  double pitch_hz = 0;  // of the recordings
  std::vector<std::string> phonemes;
  std::vector<Unit> units;
};

constexpr size_t kPhonemeNameMax = 7;
// The index a unit lookup answers for a missing diphone.
constexpr int kNoUnit = -1;

std::string EncodeDatabase(const Database& db);

// False, with *error set, for anything but a whole, consistent database: a wrong magic or
// version, a truncated file, an index out of range, marks out of order or outside their unit,
// a cut that does not lie inside its unit, or the same pair twice.
bool DecodeDatabase(std::string_view bytes, Database* db, std::string* error);

// Finds units by their phoneme names, in constant time.
class UnitIndex final {
 public:
  explicit UnitIndex(const Database& db);
  // The phoneme's index, or -1 when the database does not have it.
  int Phoneme(std::string_view name) const;
  // The unit of the pair, or kNoUnit.
  int Find(int first, int second) const;

  // The phoneme `from` answers to `to` only from now on. False when `from` is not known.
  bool Rename(std::string_view from, std::string_view to);
  // `copy` becomes a second name of the phoneme `from`. False when `from` is not known.
  bool Clone(std::string_view from, std::string_view copy);

 private:
  size_t count_;
  std::map<std::string, int, std::less<>> names_;
  std::vector<int> table_;
};

}  // namespace tessaron::mbrola

#endif  // TESSARON_MBROLA_DATABASE_H_
