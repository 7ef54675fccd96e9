#include "base/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "base/files.h"
#include "base/profile_cache.h"
#include "base/text.h"

namespace tessaron {
namespace {

struct Line {
  size_t begin;  // offset of the first byte
  size_t end;    // offset just past the content (before CR LF / LF)
  size_t next;   // offset of the following line
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    size_t next = nl == std::string_view::npos ? text.size() : nl + 1;
    size_t end = nl == std::string_view::npos ? text.size() : nl;
    if (end > pos && text[end - 1] == '\r') --end;
    lines.push_back({pos, end, next});
    pos = next;
  }
  return lines;
}

// Names compare with ASCII letters folded to upper case; other bytes as they are.
char FoldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

std::string FoldedName(std::string_view name) {
  std::string folded(Trim(name));
  for (char& c : folded) c = FoldCase(c);
  return folded;
}

// The section name of a header line, or nullopt when the line is not a header.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

// The range of lines [first, last) that form the body of the first section named
// `section`; first == npos when there is no such section.
struct SectionRange {
  size_t header = std::string_view::npos;
  size_t first = 0;
  size_t last = 0;
};

SectionRange FindSection(std::string_view text, const std::vector<Line>& lines,
                         std::string_view section) {
  SectionRange r;
  section = Trim(section);
  for (size_t i = 0; i < lines.size(); ++i) {
    auto name = SectionName(text.substr(lines[i].begin, lines[i].end - lines[i].begin));
    if (!name) continue;
    if (r.header != std::string_view::npos) {
      r.last = i;
      return r;
    }
    if (SameName(*name, section)) {
      r.header = i;
      r.first = i + 1;
    }
  }
  if (r.header != std::string_view::npos) r.last = lines.size();
  return r;
}

// Index of the first line in [first, last) whose key is `key`, or npos.
size_t FindKey(std::string_view text, const std::vector<Line>& lines, const SectionRange& r,
               std::string_view key) {
  key = Trim(key);
  for (size_t i = r.first; i < r.last; ++i) {
    std::string_view line = text.substr(lines[i].begin, lines[i].end - lines[i].begin);
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    if (SameName(Trim(line.substr(0, eq)), key)) return i;
  }
  return std::string_view::npos;
}

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

std::string CutToBuffer(std::string_view value, size_t buffer_size) {
  size_t limit = buffer_size == 0 ? 0 : buffer_size - 1;
  return std::string(value.substr(0, std::min(limit, value.size())));
}

}  // namespace

std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section,
                                            std::string_view key, size_t buffer_size) {
  std::vector<Line> lines = SplitLines(text);
  SectionRange r = FindSection(text, lines, section);
  if (r.header == std::string_view::npos) return std::nullopt;
  size_t i = FindKey(text, lines, r, key);
  if (i == std::string_view::npos) return std::nullopt;
  std::string_view line = text.substr(lines[i].begin, lines[i].end - lines[i].begin);
  return CutToBuffer(Unquote(Trim(line.substr(line.find('=') + 1))), buffer_size);
}

ProfileIndex::ProfileIndex(std::string text) : text_(std::move(text)) {
  const std::string_view text_view = text_;
  // The first section of a name counts, and within it the first key: later ones are
  // skipped, as FindSection and FindKey skip them.
  std::unordered_map<std::string, std::string_view>* section = nullptr;
  for (const Line& l : SplitLines(text_view)) {
    std::string_view line = text_view.substr(l.begin, l.end - l.begin);
    if (auto name = SectionName(line)) {
      auto [it, added] = values_.try_emplace(FoldedName(*name));
      section = added ? &it->second : nullptr;
      continue;
    }
    size_t eq = line.find('=');
    if (section == nullptr || eq == std::string_view::npos) continue;
    section->try_emplace(FoldedName(line.substr(0, eq)), Unquote(Trim(line.substr(eq + 1))));
  }
}

std::optional<std::string> ProfileIndex::Find(std::string_view section, std::string_view key,
                                              size_t buffer_size) const {
  auto s = values_.find(FoldedName(section));
  if (s == values_.end()) return std::nullopt;
  auto k = s->second.find(FoldedName(key));
  if (k == s->second.end()) return std::nullopt;
  return CutToBuffer(k->second, buffer_size);
}

std::string ReadProfileString(const std::string& path, std::string_view section,
                              std::string_view key, size_t buffer_size) {
  return CachedProfileValue(path, section, key, buffer_size).value_or("");
}

std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value) {
  std::vector<Line> lines = SplitLines(text);
  // Keep the file's own line ending for what we add.
  std::string eol = "\n";
  if (!lines.empty() && lines[0].end < lines[0].next && lines[0].end + 2 == lines[0].next) {
    eol = "\r\n";
  }
  std::string entry = std::string(Trim(key)) + "=" + std::string(value);
  SectionRange r = FindSection(text, lines, section);
  std::string out;
  if (r.header == std::string_view::npos) {
    out = std::string(text);
    if (!out.empty() && out.back() != '\n') out += eol;
    out += "[" + std::string(Trim(section)) + "]" + eol + entry + eol;
    return out;
  }
  size_t i = FindKey(text, lines, r, key);
  if (i != std::string_view::npos) {
    out.append(text.substr(0, lines[i].begin));
    out += entry;
    out.append(text.substr(lines[i].end));
    return out;
  }
  // After the section's last non-blank line (the header when the section is empty).
  size_t after = r.header;
  for (size_t k = r.first; k < r.last; ++k) {
    if (!Trim(text.substr(lines[k].begin, lines[k].end - lines[k].begin)).empty()) after = k;
  }
  const Line& l = lines[after];
  out.append(text.substr(0, l.next));
  if (l.next == 0 || text[l.next - 1] != '\n') out += eol;  // the last line had no end
  out += entry + eol;
  out.append(text.substr(l.next));
  return out;
}

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value) {
  std::string text;
  if (FileExists(path) && !ReadWholeFile(path, &text)) return false;
  size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash))) {
    return false;
  }
  const bool written = ReplaceFileAtomically(path, SetProfileValue(text, section, key, value));
  ForgetCachedProfile(path);
  return written;
}

}  // namespace tessaron
