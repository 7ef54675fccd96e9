/*
 * Turns a Database into the little-endian br4 byte layout described in the header and back, and
 * builds a name-to-unit lookup over a decoded one. EncodeDatabase writes the header counts and the
 * fixed-size name and unit records, then joins every unit's marks and samples into two shared
 * tables, each unit record noting where its slice starts. DecodeDatabase reads the same order and
 * checks every count, index, cut and mark before splitting the tables back into per-unit vectors.
 * Both sides go through the Put helpers and the Reader. UnitIndex keeps a map from names to
 * phoneme indexes and a square table addressed by first * count + second.
 */
#include "mbrola/database.h"

#include <cstring>
#include <set>
#include <utility>

namespace tessaron::mbrola {
namespace {

constexpr char kMagic[8] = {'T', 'S', 'B', 'R', '4', 'D', 'B', '\0'};
constexpr uint32_t kVersion = 1;
// Eight magic bytes plus seven 4-byte fields: 8 + 7 * 4 = 36.
constexpr size_t kHeaderSize = 36;
constexpr size_t kNameSize = 8;
// Two u16 phoneme indexes plus eight u32 fields: 2 * 2 + 8 * 4 = 36.
constexpr size_t kUnitSize = 36;

// Appends the low 16 bits of v, low byte first, and drops any higher bits: 0x1234 appends 0x34
// then 0x12.
void Put16(std::string* out, uint32_t v) {
  out->push_back(static_cast<char>(v & 0xff));
  out->push_back(static_cast<char>((v >> 8) & 0xff));
}

// Writes 32 bits as two little-endian halves, so 0x11223344 comes out as 44 33 22 11.
void Put32(std::string* out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

// Reads little-endian numbers from a byte range it has already checked the size of.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  // U16, U32 and Byte index the bytes without checks, so every read must be covered by an earlier
  // Has.
  bool Has(uint64_t n) const { return pos_ + n <= bytes_.size(); }
  uint32_t U16() {
    uint32_t v = Byte(0) | Byte(1) << 8;
    pos_ += 2;
    return v;
  }
  uint32_t U32() {
    uint32_t v = Byte(0) | Byte(1) << 8 | Byte(2) << 16 | Byte(3) << 24;
    pos_ += 4;
    return v;
  }
  // pos_ advances by n even where substr would clip at the end, so Take is only called for a span
  // already checked with Has.
  std::string_view Take(size_t n) {
    std::string_view s = bytes_.substr(pos_, n);
    pos_ += n;
    return s;
  }

 private:
  uint32_t Byte(size_t i) const { return static_cast<uint8_t>(bytes_[pos_ + i]); }
  std::string_view bytes_;
  size_t pos_ = 0;
};

// Always answers false, so that every failed check in DecodeDatabase reads as one return
// statement.
bool Fail(std::string* error, std::string why) {
  *error = "database: " + std::move(why);
  return false;
}

}  // namespace

std::string EncodeDatabase(const Database& db) {
  // sizeof kMagic is 8, so the trailing zero byte is written as part of the magic.
  std::string out(kMagic, sizeof kMagic);
  // The totals are needed first because the header stores them ahead of every table.
  size_t marks = 0, samples = 0;
  for (const Unit& u : db.units) {
    marks += u.marks.size();
    samples += u.samples.size();
  }
  Put32(&out, kVersion);
  Put32(&out, db.sample_rate);
  // Stored in hundredths, rounded to nearest: 100.256 Hz gives 10025.6 + 0.5 = 10026.1, stored as
  // 10026 and decoded as 100.26.
  Put32(&out, static_cast<uint32_t>(db.pitch_hz * 100 + 0.5));
  Put32(&out, static_cast<uint32_t>(db.phonemes.size()));
  Put32(&out, static_cast<uint32_t>(db.units.size()));
  Put32(&out, static_cast<uint32_t>(marks));
  Put32(&out, static_cast<uint32_t>(samples));
  for (const std::string& name : db.phonemes) {
    // A name is cut to kPhonemeNameMax (7) characters and zero-padded to 8, so each stored name
    // keeps at least one zero byte for the decoder to stop at.
    std::string padded = name.substr(0, kPhonemeNameMax);
    padded.resize(kNameSize, '\0');
    out += padded;
  }
  // Running offsets into the shared tables: a unit of 100 samples followed by one of 50 gets
  // first_sample 0, then 100.
  uint32_t first_sample = 0, first_mark = 0;
  for (const Unit& u : db.units) {
    Put16(&out, u.first);
    Put16(&out, u.second);
    Put32(&out, first_sample);
    Put32(&out, static_cast<uint32_t>(u.samples.size()));
    Put32(&out, u.cut_begin);
    Put32(&out, u.boundary);
    Put32(&out, u.cut_end);
    Put32(&out, first_mark);
    Put32(&out, static_cast<uint32_t>(u.marks.size()));
    // The flags field is always written as 0; the decoder reads it and ignores it.
    Put32(&out, 0);
    first_sample += static_cast<uint32_t>(u.samples.size());
    first_mark += static_cast<uint32_t>(u.marks.size());
  }
  // Marks, then samples, in unit order, matching the offsets written into the unit records above.
  for (const Unit& u : db.units) {
    for (uint32_t m : u.marks) Put32(&out, m);
  }
  for (const Unit& u : db.units) {
    // Stored as the two's-complement bit pattern; the decoder casts it back to signed.
    for (int16_t s : u.samples) Put16(&out, static_cast<uint16_t>(s));
  }
  return out;
}

bool DecodeDatabase(std::string_view bytes, Database* db, std::string* error) {
  *db = Database();
  Reader r(bytes);
  if (!r.Has(kHeaderSize)) return Fail(error, "shorter than its header");
  if (r.Take(sizeof kMagic) != std::string_view(kMagic, sizeof kMagic)) {
    return Fail(error, "not a br4 diphone database");
  }
  if (r.U32() != kVersion) return Fail(error, "unknown format version");
  db->sample_rate = r.U32();
  db->pitch_hz = r.U32() / 100.0;
  // Widened to 64 bits so that the body size below cannot wrap, even with all four counts near
  // 2^32.
  const uint64_t phonemes = r.U32(), units = r.U32(), marks = r.U32(), samples = r.U32();
  if (db->sample_rate == 0 || db->pitch_hz <= 0) return Fail(error, "no sample rate or pitch");
  // Unit records hold phoneme indexes in 16 bits, so a longer list is refused.
  if (phonemes > 0xffff) return Fail(error, "too many phonemes");
  // For 2 phonemes, 1 unit, 3 marks and 100 samples: 16 + 36 + 12 + 200 = 264 bytes after the
  // header.
  const uint64_t body = phonemes * kNameSize + units * kUnitSize + marks * 4 + samples * 2;
  if (!r.Has(body)) return Fail(error, "truncated");
  // The file must be exactly header plus body; a single trailing byte is refused.
  if (bytes.size() != kHeaderSize + body) return Fail(error, "bytes after the samples");
  std::set<std::string> seen_names;
  for (uint64_t i = 0; i < phonemes; ++i) {
    std::string_view raw = r.Take(kNameSize);
    // The name runs up to its first zero; with no zero, find gives npos and min caps the name at 7
    // characters, ignoring the eighth byte.
    std::string name(raw.substr(0, std::min(raw.find('\0'), kPhonemeNameMax)));
    if (name.empty() || !seen_names.insert(name).second) {
      return Fail(error, "empty or repeated phoneme name");
    }
    db->phonemes.push_back(name);
  }
  // Where a unit's slice lies in the shared tables; kept apart from Unit because those tables come
  // only after every record.
  struct Extent {
    uint32_t first_sample, sample_count, first_mark, mark_count;
  };
  std::vector<Extent> extents;
  std::set<std::pair<uint32_t, uint32_t>> pairs;
  for (uint64_t i = 0; i < units; ++i) {
    Unit u;
    Extent e;
    u.first = static_cast<uint16_t>(r.U16());
    u.second = static_cast<uint16_t>(r.U16());
    e.first_sample = r.U32();
    e.sample_count = r.U32();
    u.cut_begin = r.U32();
    u.boundary = r.U32();
    u.cut_end = r.U32();
    e.first_mark = r.U32();
    e.mark_count = r.U32();
    r.U32();  // flags
    // An index equal to the phoneme count or above names no phoneme.
    if (u.first >= phonemes || u.second >= phonemes) return Fail(error, "unit of no phoneme");
    if (!pairs.insert({u.first, u.second}).second) return Fail(error, "a diphone given twice");
    // Summed in 64 bits: first 0xFFFFFFF0 plus count 0x20 would wrap to a small value in 32 bits
    // and pass.
    if (uint64_t{e.first_sample} + e.sample_count > samples ||
        uint64_t{e.first_mark} + e.mark_count > marks) {
      return Fail(error, "unit outside the sample or mark tables");
    }
    // For a unit of 100 samples, cut 10, boundary 50 and end 90 pass; cut_end equal to 100 is
    // still allowed.
    if (!(u.cut_begin <= u.boundary && u.boundary <= u.cut_end && u.cut_end <= e.sample_count)) {
      return Fail(error, "cut outside its unit");
    }
    db->units.push_back(std::move(u));
    extents.push_back(e);
  }
  std::vector<uint32_t> all_marks(marks);
  for (uint32_t& m : all_marks) m = r.U32();
  // Has(body) already covered exactly samples * 2 bytes left at this point.
  std::string_view all_samples = r.Take(samples * 2);
  for (size_t i = 0; i < db->units.size(); ++i) {
    Unit& u = db->units[i];
    const Extent& e = extents[i];
    // The slice bounds were checked against the mark count while reading the records.
    u.marks.assign(all_marks.begin() + e.first_mark,
                   all_marks.begin() + e.first_mark + e.mark_count);
    for (size_t k = 0; k < u.marks.size(); ++k) {
      // Marks must rise strictly and stay below the unit's sample count: 5, 5 or 7, 3 are refused.
      if (u.marks[k] >= e.sample_count || (k > 0 && u.marks[k] <= u.marks[k - 1])) {
        return Fail(error, "pitch marks out of order or outside their unit");
      }
    }
    u.samples.resize(e.sample_count);
    for (uint32_t k = 0; k < e.sample_count; ++k) {
      // Byte offset of sample k of this unit within the sample table.
      size_t at = (size_t{e.first_sample} + k) * 2;
      uint16_t v = static_cast<uint16_t>(static_cast<uint8_t>(all_samples[at]) |
                                         static_cast<uint8_t>(all_samples[at + 1]) << 8);
      // Reinterprets the 16-bit pattern as signed, so 0xFFFF becomes -1.
      u.samples[k] = static_cast<int16_t>(v);
    }
  }
  return true;
}

// Every cell starts as kNoUnit: with 3 phonemes the table has 9 cells, and unit (1, 2) lands in
// cell 1 * 3 + 2 = 5.
UnitIndex::UnitIndex(const Database& db)
    : count_(db.phonemes.size()), table_(count_ * count_, kNoUnit) {
  for (size_t i = 0; i < count_; ++i) names_.emplace(db.phonemes[i], static_cast<int>(i));
  for (size_t i = 0; i < db.units.size(); ++i) {
    table_[db.units[i].first * count_ + db.units[i].second] = static_cast<int>(i);
  }
}

// The transparent comparator lets a string_view be looked up without building a std::string.
int UnitIndex::Phoneme(std::string_view name) const {
  auto it = names_.find(name);
  return it == names_.end() ? -1 : it->second;
}

int UnitIndex::Find(int first, int second) const {
  if (first < 0 || second < 0) return kNoUnit;
  return table_[static_cast<size_t>(first) * count_ + static_cast<size_t>(second)];
}

// Only the name map changes; table_ keeps its indexes, so the new name finds the same units. A
// `to` that already named another phoneme is pointed at from's index instead.
bool UnitIndex::Rename(std::string_view from, std::string_view to) {
  auto it = names_.find(from);
  if (it == names_.end()) return false;
  int index = it->second;
  names_.erase(it);
  names_[std::string(to)] = index;
  return true;
}

// Both names then map to one index and so to the same row and column of table_.
bool UnitIndex::Clone(std::string_view from, std::string_view copy) {
  int index = Phoneme(from);
  if (index < 0) return false;
  names_[std::string(copy)] = index;
  return true;
}

}  // namespace tessaron::mbrola
