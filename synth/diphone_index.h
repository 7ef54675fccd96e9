// The diphone index: 15-byte records naming each unit of the sample file.
//   byte 0      name length, 0 to 8
//   bytes 1-8   name characters (upper case; those past the length are ignored)
//   bytes 9-10  unit length in samples, little-endian
//   bytes 11-14 offset of the first sample in the sample file, little-endian
// Records are sorted by name in byte order, a shorter name before any name it begins.
// A unit whose name is longer than the field is filed under its short form (IndexName).
#ifndef TESSARON_SYNTH_DIPHONE_INDEX_H_
#define TESSARON_SYNTH_DIPHONE_INDEX_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaron {

inline constexpr size_t kIndexRecordSize = 15;
inline constexpr size_t kUnitNameMax = 8;

struct UnitRecord {
  uint32_t offset = 0;  // first sample in the sample file
  uint16_t length = 0;  // in samples
};

struct IndexEntry {
  std::string name;
  UnitRecord unit;
};

class DiphoneIndex final {
 public:
  // Takes the whole index file. A trailing partial record is ignored; a length byte
  // above 8 is read as 8.
  void Load(std::string_view bytes);
  void Clear() { entries_.clear(); }

  // Bisection on the exact name, in its short form when it is longer than a record holds
  // (the caller upper-cases it). An index that is not sorted may miss names it holds, but
  // never reads outside itself.
  std::optional<UnitRecord> Find(std::string_view name) const;

  size_t size() const { return entries_.size(); }
  const std::vector<IndexEntry>& entries() const { return entries_; }

 private:
  std::vector<IndexEntry> entries_;
};

// The name a unit is filed under. A record holds 8 characters, and a group such as dji
// followed by a closed e makes "$DJIECIRC": a unit name longer than that keeps its
// closing "CIRC" or "TIL" as the mark it spells out, "^" or "~" ("$DJIE^"). Names that fit
// are never shortened, and no other name holds "^" or "~", so a short form meets no other
// unit. A long name without such an ending stays as it is. Writers sort records by this
// name.
std::string IndexName(std::string_view unit_name);

// One record's bytes, for writers of index files (the generator and tests). The name is
// filed under IndexName and cut to 8 characters.
std::string EncodeIndexRecord(std::string_view name, UnitRecord unit);

}  // namespace tessaron

#endif  // TESSARON_SYNTH_DIPHONE_INDEX_H_
