/*
 * Turns one text line into a ParsedLine. Leading blanks are skipped, and the first remaining
 * character can mark a comment or a flush. Otherwise the text before any ';' is split into
 * blank-separated fields: name, duration, then pairs of position and pitch. Each refusal returns
 * at once through Refuse, with a message that names the phoneme.
 */
#include "mbrola/phoneme_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/text.h"

namespace tessaron::mbrola {
namespace {

// Runs of blanks separate fields, so leading, trailing or repeated blanks never give an empty
// field.
std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    if (i > start) fields.push_back(text.substr(start, i - start));
  }
  return fields;
}

// The whole field must parse and be finite: "10x" stops early, "1e999" is out of range, and "nan"
// parses but is not finite.
bool Number(std::string_view field, double* value) {
  const char* end = field.data() + field.size();
  auto [ptr, ec] = std::from_chars(field.data(), end, *value);
  return ec == std::errc() && ptr == end && std::isfinite(*value);
}

ParsedLine Refuse(std::string why) {
  ParsedLine p;
  p.kind = LineKind::kError;
  p.error = std::move(why);
  return p;
}

}  // namespace

ParsedLine ParsePhonemeLine(std::string_view line) {
  size_t first = 0;
  while (first < line.size() && IsBlank(line[first])) ++first;
  line.remove_prefix(first);
  ParsedLine parsed;
  if (line.empty()) return parsed;
  if (line[0] == ';') {
    parsed.kind = LineKind::kComment;
    return parsed;
  }
  if (line[0] == '#') {
    parsed.kind = LineKind::kFlush;
    return parsed;
  }
  // fields[0] always exists, since the line now starts with a non-blank that is not ';'. In
  // "a;100" only "a" is left, so the duration is missing.
  std::vector<std::string_view> fields = Fields(line.substr(0, line.find(';')));
  std::string name(fields[0]);
  if (fields.size() < 2) return Refuse("phoneme " + name + " has no duration");
  Phone& phone = parsed.phone;
  phone.name = name;
  if (!Number(fields[1], &phone.duration_ms) || phone.duration_ms < 0 ||
      phone.duration_ms > kMaxDurationMs) {
    return Refuse("phoneme " + name + ": duration is not a number from 0 to 30000 ms");
  }
  if (fields.size() % 2 != 0) return Refuse("phoneme " + name + ": a position without a pitch");
  phone.points.reserve((fields.size() - 2) / 2);
  for (size_t i = 2; i + 1 < fields.size(); i += 2) {
    PitchPoint p;
    if (!Number(fields[i], &p.percent) || !Number(fields[i + 1], &p.hz) || p.hz <= 0) {
      return Refuse("phoneme " + name + ": pitch points must be numbers, pitches above 0");
    }
    p.percent = std::clamp(p.percent, 0.0, 100.0);
    phone.points.push_back(p);
  }
  // The sort is stable, so points at the same position keep their written order.
  std::stable_sort(phone.points.begin(), phone.points.end(),
                   [](const PitchPoint& a, const PitchPoint& b) { return a.percent < b.percent; });
  parsed.kind = LineKind::kPhone;
  return parsed;
}

}  // namespace tessaron::mbrola
