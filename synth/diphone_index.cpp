/*
 * Decodes the 15-byte index records into an in-memory list, looks unit names up by bisection, and
 * encodes records back. IndexName is applied both when a record is encoded and when Find searches,
 * so a long unit name is written and looked up under the same short form.
 */
#include "synth/diphone_index.h"

#include <algorithm>
#include <string>

namespace tessaron {

void DiphoneIndex::Load(std::string_view bytes) {
  entries_.clear();
  // Integer division drops a trailing partial record: 152 bytes give 10 records and the last 2
  // bytes are ignored.
  size_t count = bytes.size() / kIndexRecordSize;
  entries_.reserve(count);
  for (size_t r = 0; r < count; ++r) {
    const unsigned char* rec =
        reinterpret_cast<const unsigned char*>(bytes.data()) + r * kIndexRecordSize;
    // A corrupt length byte such as 200 reads as 8, so the name never takes bytes from the length
    // and offset fields after it.
    size_t len = std::min<size_t>(rec[0], kUnitNameMax);
    IndexEntry e;
    e.name.assign(reinterpret_cast<const char*>(rec + 1), len);
    e.unit.length = static_cast<uint16_t>(rec[9] | (rec[10] << 8));
    e.unit.offset = static_cast<uint32_t>(rec[11]) | (static_cast<uint32_t>(rec[12]) << 8) |
                    (static_cast<uint32_t>(rec[13]) << 16) | (static_cast<uint32_t>(rec[14]) << 24);
    entries_.push_back(std::move(e));
  }
}

std::string IndexName(std::string_view unit_name) {
  std::string name(unit_name);
  if (name.size() <= kUnitNameMax) return name;
  // "$DJIECIRC" has 9 characters, so it becomes "$DJIE" plus "^", giving "$DJIE^".
  if (name.ends_with("CIRC")) return name.substr(0, name.size() - 4) + "^";
  if (name.ends_with("TIL")) return name.substr(0, name.size() - 3) + "~";
  return name;
}

std::optional<UnitRecord> DiphoneIndex::Find(std::string_view unit_name) const {
  const std::string name = IndexName(unit_name);
  size_t lo = 0;
  size_t hi = entries_.size();
  while (lo < hi) {
    // lo < hi holds here, so mid is always a valid index below entries_.size().
    size_t mid = lo + (hi - lo) / 2;
    std::string_view here = entries_[mid].name;
    // string_view compares bytes as unsigned and puts a prefix first, as the file does.
    int c = name.compare(here);
    if (c == 0) return entries_[mid].unit;
    if (c < 0) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return std::nullopt;
}

std::string EncodeIndexRecord(std::string_view unit_name, UnitRecord unit) {
  const std::string name = IndexName(unit_name);
  std::string rec(kIndexRecordSize, '\0');
  // A long name with no CIRC or TIL ending is cut here: "$LONGNAME9" is stored as "$LONGNAM".
  size_t len = std::min(name.size(), kUnitNameMax);
  rec[0] = static_cast<char>(len);
  std::copy_n(name.begin(), len, rec.begin() + 1);
  rec[9] = static_cast<char>(unit.length & 0xFF);
  rec[10] = static_cast<char>(unit.length >> 8);
  // Offset 0x01020304 is written as bytes 04 03 02 01 in positions 11 to 14.
  for (int b = 0; b < 4; ++b) rec[11 + b] = static_cast<char>((unit.offset >> (8 * b)) & 0xFF);
  return rec;
}

}  // namespace tessaron
