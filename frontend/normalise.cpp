#include "frontend/normalise.h"

#include "base/cp1252.h"
#include "base/text.h"
#include "frontend/char_names.h"
#include "frontend/letters.h"
#include "frontend/number_words.h"

namespace tessaron::frontend {
namespace {

bool IsKeptMark(char c) {
  return c == ' ' || c == '!' || c == '(' || c == ')' || c == ',' || c == '.' || c == ':' ||
         c == ';' || c == '?';
}

// The word starting at *p: letters, each possibly followed by one hyphen that stays in it.
std::string_view ReadWord(std::string_view text, size_t* p) {
  size_t start = *p;
  while (*p < text.size() && IsLetter(static_cast<unsigned char>(text[*p]))) {
    ++*p;
    if (*p < text.size() && text[*p] == '-') ++*p;
  }
  return text.substr(start, *p - start);
}

// The end of the text (0) or of a line.
bool EndsLine(char next) { return next == '\0' || next == '\n' || next == '\r' || next == '\t'; }

// A full stop followed by this ends a word or a sentence; before anything else
// ("ola.mundo", "1.0000") it is read as "ponto".
bool EndsAtStop(char next) {
  return EndsLine(next) || next == ' ' || next == '!' || next == ')' || next == ',' ||
         next == ':' || next == ';' || next == '?';
}

bool HasNoVowel(std::string_view word) {
  for (char c : word) {
    if (c != '-' && !IsConsonantLetter(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Typeset text as its plain form, and the letters of cp1252 the passes have no rules for as
// the plain letters they are read as (Škoda as Skoda, œuvre as oeuvre).
std::string PlainText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : PlainMarks(text)) {
    switch (static_cast<unsigned char>(c)) {
      case 0x83:  // f with hook
        out += 'f';
        break;
      case 0x8A:  // S and s with caron
        out += 'S';
        break;
      case 0x9A:
        out += 's';
        break;
      case 0x8C:  // OE and oe
        out += "OE";
        break;
      case 0x9C:
        out += "oe";
        break;
      case 0x8E:  // Z and z with caron
        out += 'Z';
        break;
      case 0x9E:
        out += 'z';
        break;
      case 0x9F:  // Y and y with dieresis
        out += 'Y';
        break;
      case 0xFF:
        out += 'y';
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Spelled(std::string_view word) {
  std::string out;
  for (char c : word) out += CharName(static_cast<unsigned char>(c));
  return out;
}

}  // namespace

const std::string* FindAbbreviation(std::string_view word,
                                    const std::vector<Abbreviation>& abbreviations) {
  std::string key = UpperText(word);
  for (const Abbreviation& a : abbreviations) {
    if (a.key == key) return &a.expansion;
  }
  return nullptr;
}

std::string NormaliseText(std::string_view typeset,
                          const std::vector<Abbreviation>& abbreviations) {
  const std::string plain = PlainText(typeset);
  std::string_view input = plain;
  std::string named;
  if (input.size() == 1) {
    named = CharName(static_cast<unsigned char>(input[0]));
    input = named;
  }
  std::string_view text = input;
  std::string out;
  out.reserve(text.size() * 2);
  size_t p = 0;
  auto at = [&](size_t i) -> char { return i < text.size() ? text[i] : '\0'; };
  // Digits before this position belong to a run already seen to hold no hyphen.
  size_t hyphen_free_until = 0;
  auto number = [&]() {
    bool has_hyphen = false;
    if (p >= hyphen_free_until) {
      size_t end = DigitRunEnd(text, p, &has_hyphen);
      if (!has_hyphen) hyphen_free_until = end;
    }
    return NumberAt(text, &p, has_hyphen);
  };
  while (p < text.size()) {
    char c = text[p];
    unsigned char uc = static_cast<unsigned char>(c);
    if (c == '-' && p > 0 && at(p - 1) == ' ' && at(p + 1) == ' ') {
      out += ',';
      ++p;
    } else if (c == '-' && IsDigit(at(p + 1))) {
      out += "menos ";
      ++p;
    } else if (IsDigit(c)) {
      // A number straight after a word ("10h30") is spoken as a word of its own.
      if (!out.empty() && IsLetter(static_cast<unsigned char>(out.back()))) out += ' ';
      out += number() + " ";
      while ((at(p) == ',' || at(p) == '.') && IsDigit(at(p + 1))) {
        out += at(p) == ',' ? "v\xEDrgula " : "ponto ";
        ++p;
        out += number() + " ";
      }
    } else if (IsLetter(uc)) {
      std::string_view word = ReadWord(text, &p);
      const std::string* expansion = at(p) == '.' ? FindAbbreviation(word, abbreviations) : nullptr;
      if (expansion != nullptr && EndsAtStop(at(p + 1))) {
        out += *expansion;
        // The stop is the abbreviation's; at the end of the text or a line it is the
        // sentence's too, and stays.
        if (!EndsLine(at(p + 1))) ++p;
      } else if (expansion == nullptr && HasNoVowel(word)) {
        out += Spelled(word);
      } else {
        out += word;
      }
    } else if (text.substr(p).starts_with("...")) {
      out += "... ";
      p += 3;
    } else if (c == '.' && !EndsAtStop(at(p + 1))) {
      out += " ponto ";
      ++p;
    } else if (IsKeptMark(c)) {
      out += c;
      ++p;
    } else if (c == '\t' || c == '\n' || c == '\r') {
      ++p;
    } else {
      out += " " + CharName(uc) + " ";
      ++p;
    }
  }
  return out;
}

}  // namespace tessaron::frontend
