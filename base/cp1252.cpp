/*
 * Converts text between cp1252 and UTF-8 one character at a time. kHigh covers the bytes
 * 0x80..0x9F, and every other byte equals its code point. Cp1252ToCodePoint and CodePointToCp1252
 * are the two directions of that one map. Cp1252ToUtf8 encodes through AppendUtf8, and
 * Utf8ToCp1252 checks each UTF-8 sequence before it maps the code point back. UpperCp1252 and
 * PlainMarks work on cp1252 bytes directly, with no conversion.
 */
#include "base/cp1252.h"

namespace tessaron {
namespace {

// 0x80..0x9F; 0 marks the bytes cp1252 leaves undefined. 0xA0..0xFF equal their code points.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Picks one to four bytes by the size of the code point. For example, 0xE9 gives C3 A9, and 0x20AC
// gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

char32_t Cp1252ToCodePoint(unsigned char byte) {
  // Only 0x80..0x9F go through the table, for example 0x80 gives 0x20AC; the undefined slots give
  // 0.
  if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
  return byte;
}

int CodePointToCp1252(char32_t cp) {
  // Code points 0x80..0x9F are C1 controls, not cp1252 characters; they fall through to the table,
  // which holds none of them, so U+0081 gives -1.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i) {
    // The zero test keeps the undefined slots from matching. The search goes through all 32
    // entries.
    if (kHigh[i] != 0 && kHigh[i] == cp) return 0x80 + i;
  }
  return -1;
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (unsigned char c : text) {
    char32_t cp = Cp1252ToCodePoint(c);
    // Byte 0 maps to code point 0 and stays a NUL; any other zero result is an undefined byte and
    // becomes "?".
    AppendUtf8(out, cp == 0 && c != 0 ? U'?' : cp);
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // Stray continuation bytes and 0xF8..0xFF match no lead pattern and leave len at 0, so they
    // become "?".
    if ((c & 0xE0) == 0xC0) {
      len = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07, min = 0x10000;
    }
    // A sequence cut short by the end of the text fails here.
    bool ok = len > 0 && i + len <= n;
    for (int k = 1; ok && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Rejects overlong forms (C0 AF decodes to 0x2F, below 0x80), surrogates and values above
    // 0x10FFFF.
    if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out += '?';
      // Only one byte is consumed, so each bad byte gives its own "?" and the next byte is tried
      // afresh as a lead: "\xC3(" gives "?(".
      ++i;
      continue;
    }
    int b = CodePointToCp1252(cp);
    // A well-formed character with no cp1252 form uses up its whole sequence for one "?", so a
    // four-byte emoji gives a single "?".
    out += b < 0 ? '?' : static_cast<char>(b);
    i += len;
  }
  return out;
}

unsigned char UpperCp1252(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  // 0xE0..0xFE move down to 0xC0..0xDE, all but 0xF7, the division sign. ß (0xDF) and µ (0xB5)
  // have no capital here and stay.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  // These four letters have capitals that lie in 0x80..0x9F, so no plain offset reaches them.
  switch (c) {
    case 0x9A:
      return 0x8A;  // š
    case 0x9C:
      return 0x8C;  // œ
    case 0x9E:
      return 0x8E;  // ž
    case 0xFF:
      return 0x9F;  // ÿ
    default:
      return c;
  }
}

std::string UpperCp1252(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(UpperCp1252(static_cast<unsigned char>(c)));
  return out;
}

namespace {

// The plain form of one byte, or nullptr when it is kept as it is.
const char* PlainMark(unsigned char byte) {
  // The result is a string, so a mark can grow (the ellipsis becomes three bytes) or vanish (the
  // soft hyphen).
  switch (byte) {
    case 0x82:  // single low quote
    case 0x8B:  // single left angle quote
    case 0x91:  // left single quote
    case 0x92:  // right single quote, the apostrophe of typeset text
    case 0x9B:  // single right angle quote
      return "'";
    case 0x84:  // double low quote
    case 0x93:  // left double quote
    case 0x94:  // right double quote
    case 0xAB:  // left guillemet
    case 0xBB:  // right guillemet
      return "\"";
    case 0x96:  // en dash
    case 0x97:  // em dash
      return "-";
    case 0x85:  // ellipsis
      return "...";
    case 0xA0:  // non-breaking space
      return " ";
    case 0xAD:  // soft hyphen
      return "";
    default:
      return nullptr;
  }
}

}  // namespace

std::string PlainMarks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const char* plain = PlainMark(static_cast<unsigned char>(c));
    if (plain != nullptr) {
      // The soft hyphen's "" adds nothing, which removes it.
      out += plain;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace tessaron
