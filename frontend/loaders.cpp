#include "frontend/loaders.h"

#include <algorithm>
#include <charconv>

#include "base/cp1252.h"
#include "base/files.h"
#include "frontend/letters.h"

namespace tessaron::frontend {
namespace {

// Calls f for every line, without its LF or CR LF.
template <typename F>
void ForEachLine(std::string_view text, F&& f) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!f(line)) return;
    start = end + 1;
  }
}

std::string Head(std::string_view text, size_t n) { return std::string(text.substr(0, n)); }

// An optional sign and digits, nothing else, within the range of int.
bool ParseInt(std::string_view text, int* out) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return ec == std::errc() && end == text.data() + text.size();
}

void LimitMessage(MessageBox* messages, const char* what, size_t limit) {
  if (messages == nullptr) return;
  messages->Show(Utf8ToCp1252(std::string(what) + ": mais de " + std::to_string(limit) +
                              " entradas; as seguintes foram ignoradas"));
}

const std::string kDurationHeader = Utf8ToCp1252("[DURAÇÃO]");
const std::string kKeysHeader = "[CHAVES]";
const std::string kPatternsHeader = Utf8ToCp1252("[PROSÓDIA]");

// Calls f for each entry line of a section; false when the section does not exist.
// f returns false to stop reading.
template <typename F>
bool ForEachSectionLine(std::string_view contents, const std::string& header, F&& f) {
  bool found = false;
  bool inside = false;
  ForEachLine(contents, [&](std::string_view raw) {
    std::string_view line = TrimText(raw);
    if (!inside) {
      if (line == header) found = inside = true;
      return true;
    }
    if (line.empty() || line[0] == '*' || line[0] == ';') return true;
    if (line[0] == '[') return false;
    return f(line);
  });
  return found;
}

// Diphone names are made of ASCII letters, digits and a few signs.
int AsciiLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

int CompareNoCase(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int x = AsciiLower(static_cast<unsigned char>(a[i]));
    int y = AsciiLower(static_cast<unsigned char>(b[i]));
    if (x != y) return x - y;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool IsNameChar(char c) {
  return c == '2' || c == '@' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

void ParseRules(std::string_view contents, Tables* tables) {
  for (auto& list : tables->rules) list.clear();
  ForEachLine(contents, [&](std::string_view line) {
    if (line.empty() || line[0] == ';') return true;
    Rule rule;
    size_t open = line.find('(');
    if (open == std::string_view::npos) return true;  // no match: nothing to append to
    rule.left = Head(line.substr(0, open), 5);
    std::string_view rest = line.substr(open + 1);
    size_t close = rest.find(')');
    rule.match = Head(rest.substr(0, close), 5);
    if (close != std::string_view::npos) {
      rest = rest.substr(close + 1);
      size_t equals = rest.find('=');
      rule.right = Head(rest.substr(0, equals), 5);
      if (equals != std::string_view::npos) {
        std::string_view result = rest.substr(equals + 1);
        rule.result = Head(result.substr(0, result.find('|')), 20);
      }
    }
    unsigned char first = rule.match.empty() ? 0 : static_cast<unsigned char>(rule.match[0]);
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

void ParseExceptions(std::string_view contents, Tables* tables, MessageBox* messages) {
  auto& list = tables->exceptions;
  list.clear();
  ForEachLine(contents, [&](std::string_view line) {
    std::string upper = UpperText(line.substr(0, 255));
    if (upper.empty()) return true;
    if (list.size() == kMaxExceptions) {
      LimitMessage(messages, "Exceções", kMaxExceptions);
      return false;
    }
    Exception e;
    size_t equals = upper.find('=');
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

void ParseAbbreviations(std::string_view contents, Tables* tables, MessageBox* messages) {
  auto& list = tables->abbreviations;
  list.clear();
  ForEachLine(contents, [&](std::string_view raw) {
    std::string_view line = TrimText(raw);
    if (line.empty() || line[0] == ';') return true;
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) return true;
    if (list.size() == kMaxAbbreviations) {
      LimitMessage(messages, "Abreviaturas", kMaxAbbreviations);
      return false;
    }
    list.push_back({UpperText(TrimText(line.substr(0, equals))),
                    std::string(TrimText(line.substr(equals + 1)))});
    return true;
  });
}

bool LoadAbbreviations(const std::string& path, Tables* tables, MessageBox* messages) {
  std::string contents;
  if (!ReadWholeFile(path, &contents)) return false;
  ParseAbbreviations(contents, tables, messages);
  return true;
}

bool ParseProsody(std::string_view contents, Tables* tables, MessageBox* messages) {
  auto show = [&](const char* utf8, std::string_view line = {}) {
    if (messages != nullptr) messages->Show(Utf8ToCp1252(utf8) + std::string(line));
  };
  const char* kBadPhoneme = "Configuração da prosódia: fonema errado: ";
  const char* kBadKey = "Configuração da prosódia: chave errada: ";

  tables->durations.clear();
  bool ok = true;
  bool warned = false;
  bool found = ForEachSectionLine(contents, kDurationHeader, [&](std::string_view line) {
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      show(kBadPhoneme, line);
      ok = false;
      return false;
    }
    Duration d{Head(TrimText(line.substr(0, equals)), 2), 100};
    if (!ParseInt(TrimText(line.substr(equals + 1)), &d.milliseconds)) {
      show(kBadPhoneme, line);
      d.milliseconds = 100;
    }
    if (tables->durations.size() == kMaxDurations) {
      if (!warned) LimitMessage(messages, "Durações", kMaxDurations);
      warned = true;
      return true;
    }
    tables->durations.push_back(std::move(d));
    return true;
  });
  if (!found) {
    show("Duração dos difones errada ou ausente");
    return false;
  }
  if (!ok) return false;

  tables->keys.clear();
  warned = false;
  found = ForEachSectionLine(contents, kKeysHeader, [&](std::string_view line) {
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      show(kBadKey, line);
      ok = false;
      return false;
    }
    if (tables->keys.size() == kMaxKeys) {
      if (!warned) LimitMessage(messages, "Palavras chaves", kMaxKeys);
      warned = true;
      return true;
    }
    tables->keys.push_back({UpperText(TrimText(line.substr(0, equals))),
                            Head(UpperText(TrimText(line.substr(equals + 1))), 2)});
    return true;
  });
  if (!found) {
    show("Prosódia: palavras chaves ausentes");
    return false;
  }
  if (!ok) return false;
  std::stable_sort(tables->keys.begin(), tables->keys.end(),
                   [](const TChave& a, const TChave& b) { return a.word < b.word; });

  tables->patterns.clear();
  tables->base_pitch = kDefaultBasePitch;
  warned = false;
  found = ForEachSectionLine(contents, kPatternsHeader, [&](std::string_view raw) {
    std::string line = UpperText(raw);
    std::string_view view = line;
    if (view.starts_with("HERTZ=")) {
      if (!ParseInt(TrimText(view.substr(6)), &tables->base_pitch)) {
        show(kBadKey, raw);
        ok = false;
        return false;
      }
      return true;
    }
    if (view.starts_with("TABHERTZ=")) {
      std::string_view values = view.substr(9);
      std::array<int, 10> table{};
      size_t count = 0;
      bool good = true;
      while (good) {
        size_t comma = values.find(',');
        good = count < 10 && ParseInt(TrimText(values.substr(0, comma)), &table[count]);
        ++count;
        if (comma == std::string_view::npos) break;
        values = values.substr(comma + 1);
      }
      if (!good || count != 10) {
        show(kBadKey, raw);
        ok = false;
        return false;
      }
      tables->pitch_table = table;
      return true;
    }
    size_t equals = view.find('=');
    if (equals == std::string_view::npos) {
      show(kBadKey, raw);
      ok = false;
      return false;
    }
    if (tables->patterns.size() == kMaxPatterns) {
      if (!warned) LimitMessage(messages, "Prosódia", kMaxPatterns);
      warned = true;
      return true;
    }
    TProsodia p;
    std::string_view fields = TrimText(view.substr(0, equals));
    std::string* slots[3] = {&p.previous, &p.current, &p.next};
    for (int i = 0; i < 3; ++i) {
      size_t bar = fields.find('|');
      *slots[i] = Head(fields.substr(0, bar), 3);
      if (bar == std::string_view::npos) break;
      fields = fields.substr(bar + 1);
    }
    p.code = std::string(TrimText(view.substr(equals + 1)));
    tables->patterns.push_back(std::move(p));
    return true;
  });
  if (!found) {
    show("Prosódia: especificações ausentes");
    return false;
  }
  return ok;
}

bool LoadProsody(const std::string& path, Tables* tables, MessageBox* messages) {
  std::string contents;
  if (!ReadWholeFile(path, &contents)) {
    messages->Show(Utf8ToCp1252("Configuração da prosódia não foi achada"));
    return false;
  }
  return ParseProsody(contents, tables, messages);
}

void ParseDiphones(std::string_view contents, Tables* tables) {
  auto& list = tables->diphones;
  list.clear();
  ForEachLine(contents, [&](std::string_view raw) {
    std::string_view line = TrimText(raw);
    if (line.empty() || line[0] == '!' || line[0] == '*' || line[0] == ';') return true;
    size_t i = 0;
    while (i < line.size() && IsNameChar(line[i])) ++i;
    std::string entry(line.substr(0, i));
    if (i < line.size()) ++i;  // the separator after the first name
    while (i < line.size() && !IsNameChar(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && IsNameChar(line[i])) ++i;
    entry += '-';
    entry += line.substr(start, i - start);
    list.push_back(std::move(entry));
    return true;
  });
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

bool HasDiphone(const Tables& tables, std::string_view diphone) {
  auto it = std::lower_bound(
      tables.diphones.begin(), tables.diphones.end(), diphone,
      [](const std::string& a, std::string_view b) { return CompareNoCase(a, b) < 0; });
  return it != tables.diphones.end() && CompareNoCase(*it, diphone) == 0;
}

}  // namespace tessaron::frontend
