/*
 * Spells Portuguese numbers as words for speech. W builds the word tables once, converting each
 * UTF-8 literal with Utf8ToCp1252. GroupWords spells one three-digit group, and CardinalWords
 * splits a value into five such groups with scale words and joins them. OrdinalWords builds
 * ordinals below 2000 from their own tables. NumberAt reads one number out of a text, choosing
 * digit-by-digit spelling, a cardinal or an ordinal, and advances the caller's position;
 * DigitRunEnd finds how far a digit-and-hyphen run reaches.
 */
#include "frontend/number_words.h"

#include <array>
#include <vector>

#include "base/cp1252.h"
#include "base/text.h"

namespace tessaron::frontend {
namespace {

// Word tables indexed by digit; an index a table never uses (tens 0 and 1, hundreds 0, every
// ordinal 0) holds an empty string, while units[0] is used when a hyphenated run is spelled.
struct Words {
  std::array<std::string, 10> units, teens, tens, hundreds;
  std::array<std::string, 10> ord_units, ord_tens, ord_hundreds;
  std::string thousandth;
  // Each entry ends in a space, which lets CardinalWords append the next group with no separator
  // and leaves a trailing space on a value that ends in a scale word.
  std::array<std::string, 4> singular, plural;  // trillions down to thousands
};

// The function-local static is built on the first call by an immediately invoked lambda, so later
// calls return the same tables without converting again.
const Words& W() {
  static const Words words = [] {
    Words w;
    auto fill = [](std::array<std::string, 10>& a, std::array<const char*, 10> utf8) {
      for (size_t i = 0; i < 10; ++i) a[i] = Utf8ToCp1252(utf8[i]);
    };
    fill(w.units,
         {"zero", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove"});
    fill(w.teens, {"dez", "onze", "doze", "treze", "quatorze", "quinze", "dezesseis", "dezessete",
                   "dezoito", "dezenove"});
    fill(w.tens, {"", "", "vinte", "trinta", "quarenta", "cinqüenta", "sessenta", "setenta",
                  "oitenta", "noventa"});
    fill(w.hundreds, {"", "cento", "duzentos", "trezentos", "quatrocentos", "quinhentos",
                      "seiscentos", "setecentos", "oitocentos", "novecentos"});
    fill(w.ord_units, {"", "primeiro", "segundo", "terceiro", "quarto", "quinto", "sexto", "sétimo",
                       "oitavo", "nono"});
    fill(w.ord_tens, {"", "décimo", "vigésimo", "trigésimo", "quadragésimo", "quinquagésimo",
                      "sexagésimo", "septuagésimo", "octagésimo", "nonagésimo"});
    fill(w.ord_hundreds,
         {"", "centésimo", "ducentésimo", "tricentésimo", "quadrigentésimo", "quingentésimo",
          "seiscentésimo", "septigentésimo", "octigentésimo", "nongentésimo"});
    w.thousandth = Utf8ToCp1252("milésimo");
    const char* singular[] = {"trilhão ", "bilhão ", "milhão ", "mil "};
    const char* plural[] = {"trilhões ", "bilhões ", "milhões ", "mil "};
    for (size_t i = 0; i < 4; ++i) {
      w.singular[i] = Utf8ToCp1252(singular[i]);
      w.plural[i] = Utf8ToCp1252(plural[i]);
    }
    return w;
  }();
  return words;
}

// Bounds-checked, so callers can probe positions past the end of the text; the cast keeps bytes
// above 127 from reaching IsDigit as negative values.
bool DigitAt(std::string_view text, size_t i) {
  return i < text.size() && IsDigit(static_cast<unsigned char>(text[i]));
}

// Words of one group of three digits; empty for "000".
std::string GroupWords(int h, int t, int u) {
  const Words& w = W();
  if (h == 0 && t == 0 && u == 0) return "";
  // 100 alone is "cem"; with any tens or units the hundred is "cento", so (1,1,0) gives "cento e
  // dez".
  if (h == 1 && t == 0 && u == 0) return "cem";
  std::string out;
  if (h != 0) {
    out += w.hundreds[h];
    if (t == 0 && u == 0) return out;
    out += " e ";
  }
  // Tens digit 1 picks the teens entry by the units digit and ends the group: (0,1,5) gives
  // "quinze".
  if (t == 1) return out + w.teens[u];
  if (t != 0) {
    out += w.tens[t];
    if (u == 0) return out;
    out += " e ";
  }
  if (u != 0) out += w.units[u];
  return out;
}

}  // namespace

std::string CardinalWords(uint64_t value) {
  // Only the low fifteen digits are spoken, exactly five groups of three.
  value %= 1000000000000000ULL;
  if (value == 0) return "zero";
  // digits[0] is the most significant of the fifteen, so group g uses digits 3g to 3g+2; g=0 is
  // trillions and g=4 the last three digits.
  int digits[15];
  for (int i = 14; i >= 0; --i) {
    digits[i] = static_cast<int>(value % 10);
    value /= 10;
  }
  std::vector<std::string> groups;
  for (int g = 0; g < 5; ++g) {
    int h = digits[g * 3], t = digits[g * 3 + 1], u = digits[g * 3 + 2];
    std::string words = GroupWords(h, t, u);
    // Groups 0 to 3 take a scale word, singular only when the group is exactly 1: 1 000 000 gives
    // "um milhão ", 2 000 000 gives "dois milhões ".
    if (!words.empty() && g < 4) {
      bool one = h == 0 && t == 0 && u == 1;
      words += " " + (one ? W().singular[g] : W().plural[g]);
    }
    groups.push_back(words);
  }
  int last = -1;
  for (int g = 0; g < 5; ++g) {
    if (!groups[g].empty()) last = g;
  }
  std::string out;
  for (int g = 0; g < 5; ++g) {
    if (groups[g].empty()) continue;
    // Only the last non-empty group is joined with "e ": 1999 becomes "um mil " + "e " +
    // "novecentos e noventa e nove".
    if (g == last && !out.empty()) out += "e ";
    out += groups[g];
  }
  // A leading "um " before "mil" is dropped, turning 1999 into "mil e novecentos…", while "um
  // milhão" keeps it; a later "um mil", as in 1 001 000, is left.
  if (out.starts_with("um mil") && !out.starts_with("um milh")) out.erase(0, 3);
  return out;
}

std::string OrdinalWords(char gender, uint64_t value) {
  // From 2000 up the cardinal is returned and gender is ignored.
  if (value >= 2000) return CardinalWords(value);
  if (value == 0) return "zero";
  const Words& w = W();
  std::vector<std::string> parts;
  // Below 2000 the thousands digit can only be 1, so one "milésimo" is enough.
  if (value / 1000 != 0) parts.push_back(w.thousandth);
  if (value / 100 % 10 != 0) parts.push_back(w.ord_hundreds[value / 100 % 10]);
  if (value / 10 % 10 != 0) parts.push_back(w.ord_tens[value / 10 % 10]);
  if (value % 10 != 0) parts.push_back(w.ord_units[value % 10]);
  std::string out;
  for (std::string& part : parts) {
    // Every ordinal entry ends in 'o'; the feminine swaps that last byte of each copied part for
    // 'a', so 70 gives "septuagésima".
    if (gender != 'm') part.back() = 'a';
    if (!out.empty()) out += ' ';
    out += part;
  }
  return out;
}

// Clears *has_hyphen first, then extends pos over digits and '-' only; the result is one past the
// run.
size_t DigitRunEnd(std::string_view text, size_t pos, bool* has_hyphen) {
  *has_hyphen = false;
  while (pos < text.size() && (DigitAt(text, pos) || text[pos] == '-')) {
    *has_hyphen |= text[pos] == '-';
    ++pos;
  }
  return pos;
}

// Scans the run once for a hyphen, then reads with the three-argument overload.
std::string NumberAt(std::string_view text, size_t* pos) {
  bool has_hyphen;
  DigitRunEnd(text, *pos, &has_hyphen);
  return NumberAt(text, pos, has_hyphen);
}

std::string NumberAt(std::string_view text, size_t* pos, bool run_has_hyphen) {
  size_t p = *pos;
  // A run of digits and hyphens with a hyphen in it (a telephone number, a code) is
  // spelled one character at a time.
  if (run_has_hyphen) {
    bool unused;
    size_t run_end = DigitRunEnd(text, p, &unused);
    std::string out;
    for (size_t i = p; i < run_end; ++i) {
      out += ' ';
      // Each character is preceded by a space, so the result starts with one: "555-1234" gives "
      // cinco cinco cinco traço um …", and *pos moves to the run's end.
      out += text[i] == '-' ? Utf8ToCp1252("traço") : W().units[text[i] - '0'];
    }
    *pos = run_end;
    return out;
  }
  std::string prefix;
  // Leading zeros followed by another digit are spoken one by one; a lone "0" is left for the
  // value, so "007" gives "zero zero sete" and "0" gives "zero".
  while (p < text.size() && text[p] == '0' && DigitAt(text, p + 1)) {
    prefix += "zero ";
    ++p;
  }
  uint64_t value = 0;
  int taken = 0;
  // At most fifteen digits form one value, keeping it below 10^15 and within uint64_t; further
  // digits stay at *pos for the next call.
  while (p < text.size() && taken < 15) {
    if (DigitAt(text, p)) {
      value = value * 10 + static_cast<uint64_t>(text[p] - '0');
      ++taken;
      ++p;
    } else if (text[p] == '.' && taken > 0 && DigitAt(text, p + 1) && DigitAt(text, p + 2) &&
               DigitAt(text, p + 3) && !DigitAt(text, p + 4)) {
      ++p;  // thousands separator
    } else {
      break;
    }
  }
  *pos = p;
  std::string_view rest = text.substr(p);
  // A number followed by the end or a space is a cardinal; any other following byte is checked for
  // an ordinal suffix, and if it is none the cardinal is still returned with *pos on that byte, so
  // "3,5" gives "três" at 1.
  if (rest.empty() || rest[0] == ' ') return prefix + CardinalWords(value);
  auto ordinal = [&](char gender, size_t length, bool plural) {
    // The full stop of "1o." that ends the text or a line also ends its sentence, so it is
    // left there to be read as such.
    size_t after = p + length;
    // The suffix's dot is left unread when the text ends or a newline, carriage return or tab
    // follows: "3os." stops at 3, while "5o. andar" moves to 3, past the dot. The size check comes
    // first, so text[after] is never read past the end.
    if (text[after - 1] == '.' && (after == text.size() || text[after] == '\n' ||
                                   text[after] == '\r' || text[after] == '\t')) {
      --length;
    }
    *pos = p + length;
    // The spoken zero prefix is not used here, so "01º" reads as "primeiro".
    return OrdinalWords(gender, value) + (plural ? "s" : "");
  };
  // The one-byte marks take length 1; the two- and three-byte suffixes need their dot.
  if (rest[0] == '\xBA') return ordinal('m', 1, false);
  if (rest[0] == '\xAA') return ordinal('f', 1, false);
  if (rest.starts_with("o.")) return ordinal('m', 2, false);
  if (rest.starts_with("a.")) return ordinal('f', 2, false);
  if (rest.starts_with("os.")) return ordinal('m', 3, true);
  if (rest.starts_with("as.")) return ordinal('f', 3, true);
  return prefix + CardinalWords(value);
}

}  // namespace tessaron::frontend
