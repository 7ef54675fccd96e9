/*
 * Parses the five data files into a shared Tables. Each parser first clears its part, then walks
 * the contents line by line with ForEachLine and cuts fields to fixed lengths with Head. Lists
 * that have a capacity drop or stop past it, with one LimitMessage. The prosody file is scanned
 * once per section, in the order durations, keys, patterns, and stops at the first section that
 * fails. Exceptions, keys and diphones are stable-sorted after reading. The diphone sort uses the
 * same case-insensitive order that HasDiphone's binary search depends on.
 */
#include "frontend/loaders.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "base/cp1252.h"
#include "base/files.h"
#include "base/text.h"
#include "frontend/letters.h"

namespace tessaron::frontend {
namespace {

// substr clamps, so a text shorter than n comes back whole.
std::string Head(std::string_view text, size_t n) { return std::string(text.substr(0, n)); }

// With no message box, nothing is shown.
void LimitMessage(MessageBox* messages, const char* what, size_t limit) {
  if (messages == nullptr) return;
  messages->Show(Utf8ToCp1252(std::string(what) + ": mais de " + std::to_string(limit) +
                              " entradas; as seguintes foram ignoradas"));
}

// The headers are kept as cp1252 because the file lines compared against them are cp1252, while
// the source literals are UTF-8.
const std::string kDurationHeader = Utf8ToCp1252("[DURAÇÃO]");
const std::string kKeysHeader = "[CHAVES]";
const std::string kPatternsHeader = Utf8ToCp1252("[PROSÓDIA]");

// Calls f for each entry line of a section; false when the section does not exist.
// f returns false to stop reading.
template <typename F>
bool ForEachSectionLine(std::string_view contents, const std::string& header, F&& f) {
  // True once the header line is seen, even if the section has no entries.
  bool found = false;
  bool inside = false;
  ForEachLine(contents, [&](std::string_view raw) {
    // Lines are trimmed before comparing, so a header padded with spaces still matches. The
    // comparison is case-sensitive.
    std::string_view line = Trim(raw);
    if (!inside) {
      if (line == header) found = inside = true;
      return true;
    }
    // Blank lines and lines starting with "*" or ";" inside a section are skipped.
    if (line.empty() || line[0] == '*' || line[0] == ';') return true;
    // Any line starting with "[" ends the walk, so a repeated header later in the file is never
    // read.
    if (line[0] == '[') return false;
    return f(line);
  });
  return found;
}

// Diphone names are made of ASCII letters, digits and a few signs.
int AsciiLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// Folds only ASCII letters; other bytes compare as unsigned values. On an equal prefix, the
// shorter name sorts first. Example: "E-y" against "a-b" gives 'e' minus 'a', which is positive.
int CompareNoCase(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int x = AsciiLower(static_cast<unsigned char>(a[i]));
    int y = AsciiLower(static_cast<unsigned char>(b[i]));
    if (x != y) return x - y;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Other digits and signs such as "~" or "-" end a name, so "a~ b" is read as "a-b".
bool IsNameChar(char c) {
  return c == '2' || c == '@' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Shows a message made of a text (UTF-8) and a line of the file (cp1252).
void Say(MessageBox* messages, const char* utf8, std::string_view line = {}) {
  // Only the message text is converted; the file line is appended as is, since it is already
  // cp1252.
  if (messages != nullptr) messages->Show(Utf8ToCp1252(utf8) + std::string(line));
}

constexpr char kBadPhoneme[] = "Configuração da prosódia: fonema errado: ";
constexpr char kBadKey[] = "Configuração da prosódia: chave errada: ";

// One section of the prosody file and what is said about it.
struct ProsodySection {
  const std::string& header;
  const char* missing;  // said when the file lacks the section
  const char* entries;  // names the entries when there are more than `limit`
  size_t limit;
};

// Reads the entry lines of `section` into *list, emptied first, with read(line, &entry):
// false for a wrong line (read has said why; the reading stops and fails), else an entry to
// store in `entry`, or none for a line that sets something else. Entries past the limit are
// left out, and said once. False when the section is missing or a line was wrong.
template <typename T, typename F>
bool ReadProsodySection(std::string_view contents, const ProsodySection& section,
                        MessageBox* messages, std::vector<T>* list, F&& read) {
  // The list is cleared before the search, so a missing section leaves it empty.
  list->clear();
  bool ok = true;
  bool warned = false;
  const bool found = ForEachSectionLine(contents, section.header, [&](std::string_view line) {
    std::optional<T> entry;
    // A wrong line sets ok to false and stops the walk; found is still true, so the call returns
    // false.
    if (!read(line, &entry)) {
      ok = false;
      return false;
    }
    // HERTZ and TABHERTZ lines write straight into the tables and do not count toward the limit.
    if (!entry) return true;
    // Past the limit, entries are dropped but reading goes on, so a wrong line further down still
    // fails the section.
    if (list->size() == section.limit) {
      if (!warned) LimitMessage(messages, section.entries, section.limit);
      warned = true;
      return true;
    }
    list->push_back(std::move(*entry));
    return true;
  });
  // A missing section is reported and fails the call, whatever ok holds.
  if (!found) {
    Say(messages, section.missing);
    return false;
  }
  return ok;
}

// [DURAÇÃO]: "phoneme = milliseconds"; a duration that is not a number is said and read as
// 100 ms.
bool ParseDurations(std::string_view contents, Tables* tables, MessageBox* messages) {
  const ProsodySection section{kDurationHeader, "Duração dos difones errada ou ausente", "Durações",
                               kMaxDurations};
  return ReadProsodySection(contents, section, messages, &tables->durations,
                            [&](std::string_view line, std::optional<Duration>* entry) {
                              // A line without "=" fails the whole file. A bad number only shows a
                              // message and keeps 100.
                              const size_t equals = line.find('=');
                              if (equals == std::string_view::npos) {
                                Say(messages, kBadPhoneme, line);
                                return false;
                              }
                              // The phoneme is trimmed, then cut to two bytes: "abc = 90" stores
                              // "ab".
                              Duration d{Head(Trim(line.substr(0, equals)), 2), 100};
                              if (!ParseInt(Trim(line.substr(equals + 1)), &d.milliseconds)) {
                                Say(messages, kBadPhoneme, line);
                                d.milliseconds = 100;
                              }
                              *entry = std::move(d);
                              return true;
                            });
}

// [CHAVES]: "word = code", sorted by word.
bool ParseKeys(std::string_view contents, Tables* tables, MessageBox* messages) {
  // The word is upper-cased and trimmed but not cut. The code is upper-cased and cut to two bytes,
  // so "de = prx" gives "PR".
  const ProsodySection section{kKeysHeader, "Prosódia: palavras chaves ausentes", "Palavras chaves",
                               kMaxKeys};
  const bool ok =
      ReadProsodySection(contents, section, messages, &tables->keys,
                         [&](std::string_view line, std::optional<TChave>* entry) {
                           const size_t equals = line.find('=');
                           if (equals == std::string_view::npos) {
                             Say(messages, kBadKey, line);
                             return false;
                           }
                           *entry = TChave{UpperText(Trim(line.substr(0, equals))),
                                           Head(UpperText(Trim(line.substr(equals + 1))), 2)};
                           return true;
                         });
  if (!ok) return false;
  // Sorts by byte value, with bytes above 127 last. The sort is stable, so duplicate words keep
  // their file order. It runs only after a successful read.
  std::stable_sort(tables->keys.begin(), tables->keys.end(),
                   [](const TChave& a, const TChave& b) { return a.word < b.word; });
  return true;
}

// "TABHERTZ=" and ten integers separated by commas.
bool ParsePitchTable(std::string_view values, std::array<int, 10>* table) {
  // Each field between commas is trimmed and parsed into the next slot.
  size_t count = 0;
  bool good = true;
  while (good) {
    const size_t comma = values.find(',');
    // An eleventh field fails at count 10. A trailing comma after ten values does too, because it
    // leaves one more empty field.
    good = count < 10 && ParseInt(Trim(values.substr(0, comma)), &(*table)[count]);
    ++count;
    if (comma == std::string_view::npos) break;
    values = values.substr(comma + 1);
  }
  // "1,2,3" ends with count 3 and so fails.
  return good && count == 10;
}

// [PROSÓDIA]: "previous|current|next = code" patterns, and the settings HERTZ (the base
// pitch) and TABHERTZ (the pitch table).
bool ParsePatterns(std::string_view contents, Tables* tables, MessageBox* messages) {
  const ProsodySection section{kPatternsHeader, "Prosódia: especificações ausentes", "Prosódia",
                               kMaxPatterns};
  // Reset first, so a file without HERTZ= gets the default base pitch.
  tables->base_pitch = kDefaultBasePitch;
  return ReadProsodySection(contents, section, messages, &tables->patterns,
                            [&](std::string_view raw, std::optional<TProsodia>* entry) {
                              // The line is upper-cased so that "hertz=200" matches and pattern
                              // fields are stored in upper case. The raw line is kept for
                              // messages.
                              const std::string line = UpperText(raw);
                              const std::string_view view = line;
                              if (view.starts_with("HERTZ=")) {
                                if (ParseInt(Trim(view.substr(6)), &tables->base_pitch))
                                  return true;
                                Say(messages, kBadKey, raw);
                                return false;
                              }
                              if (view.starts_with("TABHERTZ=")) {
                                // Values go into a local array that is copied only on success, so
                                // a bad TABHERTZ line leaves the old table in place.
                                std::array<int, 10> table{};
                                if (!ParsePitchTable(view.substr(9), &table)) {
                                  Say(messages, kBadKey, raw);
                                  return false;
                                }
                                tables->pitch_table = table;
                                return true;
                              }
                              const size_t equals = view.find('=');
                              if (equals == std::string_view::npos) {
                                Say(messages, kBadKey, raw);
                                return false;
                              }
                              // Fields are split on "|" and each is cut to three bytes, without
                              // trimming them one by one. "ABCD|E|F|G" gives "ABC", "E" and "F",
                              // and "G" is ignored. "|XX|" gives "", "XX" and "". With fewer bars,
                              // the later fields stay empty.
                              TProsodia p;
                              std::string_view fields = Trim(view.substr(0, equals));
                              std::string* slots[3] = {&p.previous, &p.current, &p.next};
                              for (int i = 0; i < 3; ++i) {
                                const size_t bar = fields.find('|');
                                *slots[i] = Head(fields.substr(0, bar), 3);
                                if (bar == std::string_view::npos) break;
                                fields = fields.substr(bar + 1);
                              }
                              // The code is trimmed but kept whole.
                              p.code = std::string(Trim(view.substr(equals + 1)));
                              *entry = std::move(p);
                              return true;
                            });
}

}  // namespace

// Rules go into the list indexed by the match's first byte, in file order. Lines are not trimmed,
// and a line without "(" is skipped.
void ParseRules(std::string_view contents, Tables* tables) {
  // All lists are cleared, so reloading replaces the rules rather than adding to them.
  for (auto& list : tables->rules) list.clear();
  ForEachLine(contents, [&](std::string_view line) {
    if (line.empty() || line[0] == ';') return true;
    Rule rule;
    size_t open = line.find('(');
    if (open == std::string_view::npos) return true;  // no match: nothing to append to
    // Left context is the text before the first "(", cut to five bytes: "ABCDEFG(B)" gives
    // "ABCDE".
    rule.left = Head(line.substr(0, open), 5);
    std::string_view rest = line.substr(open + 1);
    size_t close = rest.find(')');
    rule.match = Head(rest.substr(0, close), 5);
    // Without ")", both the right context and the result stay empty. Without "=", only the result
    // stays empty.
    if (close != std::string_view::npos) {
      rest = rest.substr(close + 1);
      size_t equals = rest.find('=');
      rule.right = Head(rest.substr(0, equals), 5);
      if (equals != std::string_view::npos) {
        std::string_view result = rest.substr(equals + 1);
        // The result stops at "|" and is cut to 20 bytes.
        rule.result = Head(result.substr(0, result.find('|')), 20);
      }
    }
    unsigned char first = rule.match.empty() ? 0 : static_cast<unsigned char>(rule.match[0]);
    // Skips an empty match (first is 0) and a match starting with a control byte such as a tab.
    if (first >= 32) tables->rules[first].push_back(std::move(rule));
    return true;
  });
}

bool LoadRules(const std::string& path, Tables* tables) {
  std::string contents;
  if (!ReadWholeFile(path, &contents)) return false;
  ParseRules(contents, tables);
  return true;
}

// Exception lines are not trimmed, and ";" does not start a comment here.
void ParseExceptions(std::string_view contents, Tables* tables, MessageBox* messages) {
  auto& list = tables->exceptions;
  list.clear();
  ForEachLine(contents, [&](std::string_view line) {
    // The line is cut to 255 bytes before upper-casing, so the sort uses the upper-case form.
    std::string upper = UpperText(line.substr(0, 255));
    if (upper.empty()) return true;
    // The capacity is checked before adding, so the message appears only when a further non-empty
    // line exists. Reading then stops.
    if (list.size() == kMaxExceptions) {
      LimitMessage(messages, "Exceções", kMaxExceptions);
      return false;
    }
    Exception e;
    size_t equals = upper.find('=');
    // A line without "=" becomes a word with an empty replacement, as with "solo".
    e.word = upper.substr(0, equals);
    if (equals != std::string::npos) {
      std::string_view rest = std::string_view(upper).substr(equals + 1);
      e.replacement = std::string(rest.substr(0, rest.find('|')));
    }
    list.push_back(std::move(e));
    return true;
  });
  std::stable_sort(list.begin(), list.end(),
                   [](const Exception& a, const Exception& b) { return a.word < b.word; });
}

bool LoadExceptions(const std::string& path, Tables* tables, MessageBox* messages) {
  std::string contents;
  if (!ReadWholeFile(path, &contents)) return false;
  ParseExceptions(contents, tables, messages);
  return true;
}

// Abbreviations are not sorted: file order is kept, and duplicate keys are stored twice. Neither
// part is cut in length.
void ParseAbbreviations(std::string_view contents, Tables* tables, MessageBox* messages) {
  auto& list = tables->abbreviations;
  list.clear();
  ForEachLine(contents, [&](std::string_view raw) {
    std::string_view line = Trim(raw);
    if (line.empty() || line[0] == ';') return true;
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) return true;
    if (list.size() == kMaxAbbreviations) {
      LimitMessage(messages, "Abreviaturas", kMaxAbbreviations);
      return false;
    }
    // Only the key is upper-cased; the expansion keeps its case.
    list.push_back(
        {UpperText(Trim(line.substr(0, equals))), std::string(Trim(line.substr(equals + 1)))});
    return true;
  });
}

bool LoadAbbreviations(const std::string& path, Tables* tables, MessageBox* messages) {
  std::string contents;
  if (!ReadWholeFile(path, &contents)) return false;
  ParseAbbreviations(contents, tables, messages);
  return true;
}

// The sections are read in a fixed order with short-circuit evaluation. When one fails, the
// sections after it keep whatever they held, and the ones before stay loaded.
bool ParseProsody(std::string_view contents, Tables* tables, MessageBox* messages) {
  return ParseDurations(contents, tables, messages) && ParseKeys(contents, tables, messages) &&
         ParsePatterns(contents, tables, messages);
}

// Unlike the other loaders, this one reports a missing file on messages.
bool LoadProsody(const std::string& path, Tables* tables, MessageBox* messages) {
  std::string contents;
  if (!ReadWholeFile(path, &contents)) {
    messages->Show(Utf8ToCp1252("Configuração da prosódia não foi achada"));
    return false;
  }
  return ParseProsody(contents, tables, messages);
}

// The first name is the run of name characters at the start. One separator byte is skipped, then
// any non-name bytes, then the second name is read. The rest of the line is ignored. Duplicates
// are kept.
void ParseDiphones(std::string_view contents, Tables* tables) {
  auto& list = tables->diphones;
  list.clear();
  ForEachLine(contents, [&](std::string_view raw) {
    std::string_view line = Trim(raw);
    if (line.empty() || line[0] == '!' || line[0] == '*' || line[0] == ';') return true;
    size_t i = 0;
    while (i < line.size() && IsNameChar(line[i])) ++i;
    std::string entry(line.substr(0, i));
    if (i < line.size()) ++i;  // the separator after the first name
    while (i < line.size() && !IsNameChar(line[i])) ++i;
    // A line with one name yields "name-", and "S2-@" yields "S2-@".
    size_t start = i;
    while (i < line.size() && IsNameChar(line[i])) ++i;
    entry += '-';
    entry += line.substr(start, i - start);
    list.push_back(std::move(entry));
    return true;
  });
  // Stable and case-insensitive, which is the order HasDiphone's lower_bound needs.
  std::stable_sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
    return CompareNoCase(a, b) < 0;
  });
}

bool LoadDiphones(const std::string& path, Tables* tables) {
  std::string contents;
  if (!ReadWholeFile(path, &contents)) return false;
  ParseDiphones(contents, tables);
  return true;
}

// Uses lower_bound with the sort's comparator, then an equality check that ignores case, so "e-Y"
// finds "E-y".
bool HasDiphone(const Tables& tables, std::string_view diphone) {
  auto it = std::lower_bound(
      tables.diphones.begin(), tables.diphones.end(), diphone,
      [](const std::string& a, std::string_view b) { return CompareNoCase(a, b) < 0; });
  return it != tables.diphones.end() && CompareNoCase(*it, diphone) == 0;
}

}  // namespace tessaron::frontend
