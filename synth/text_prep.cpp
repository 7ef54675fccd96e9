#include "synth/text_prep.h"

#include "synth/letter_classes.h"

namespace tessaron {
namespace {

using letters::IsAccentMark;
using letters::IsLetter;
using letters::IsVowel;
using letters::IsWordChar;
using letters::Lower;

// What a character from 128 to 255 is read as; nullptr when it has no reading.
const char* Transliteration(unsigned char c) {
  switch (c) {
    case 128:
    case 135:
    case 199:
    case 231:
      return "ss";
    case 129:
    case 154:
      return "u\"";
    case 130:
    case 144:
    case 201:
    case 233:
      return "e'";
    case 131:
    case 194:
    case 226:
      return "a^";
    case 132:
    case 142:
    case 195:
    case 196:
    case 227:
    case 228:
      return "a~";
    case 133:
    case 192:
    case 224:
      return "a`";
    case 134:
    case 143:
    case 160:
    case 193:
    case 225:
      return "a'";
    case 136:
    case 202:
    case 234:
      return "e^";
    case 137:
    case 203:
    case 235:
      return "e\"";
    case 138:
    case 200:
    case 232:
      return "e`";
    case 139:
    case 207:
    case 239:
      return "i\"";
    case 140:
    case 206:
    case 238:
      return "i^";
    case 141:
    case 204:
    case 236:
      return "i`";
    case 145:
    case 198:
    case 230:
      return "ae";
    case 146:
      return "-";
    case 147:
    case 212:
    case 244:
      return "o^";
    case 148:
    case 153:
    case 213:
    case 245:
      return "o~";
    case 149:
    case 210:
    case 214:
    case 242:
    case 246:
      return "o`";
    case 150:
    case 219:
    case 251:
      return "u^";
    case 151:
    case 217:
    case 249:
      return "u`";
    case 152:
      return "y-";
    case 161:
    case 205:
    case 237:
      return "i'";
    case 162:
    case 211:
    case 243:
      return "o'";
    case 163:
    case 218:
    case 250:
      return "u'";
    case 164:
    case 165:
    case 209:
    case 241:
      return "nh";
    case 167:
      return "\xA7";
    case 168:
    case 191:
      return "?";
    case 171:
      return "\xAA";
    case 173:
      return "!";
    case 174:
    case 175:
      return "\"";
    case 187:
      return "\xBA";
    case 197:
    case 229:
      return "a";
    case 215:
    case 247:
      return "x";
    case 216:
    case 248:
      return "0";
    case 220:
    case 252:
      return "u";
    default:
      return nullptr;
  }
}

}  // namespace

std::string PrepareText(std::string_view input) {
  std::string text(input);
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool letter_before = i > 0 && IsLetter(text[i - 1]);
    bool letter_after = i + 1 < text.size() && IsLetter(text[i + 1]);
    // Replaced in place: the next position sees the u or i as a letter.
    if ((c == 'w' || c == 'W') && (letter_before || letter_after)) {
      text[i] = c = 'u';
    } else if ((c == 'y' || c == 'Y') && (letter_before || letter_after)) {
      text[i] = c = 'i';
    }
    if (c == '\'' && i > 0 && (text[i - 1] == 'd' || text[i - 1] == 'D')) continue;
    unsigned char u = static_cast<unsigned char>(c);
    const char* piece = nullptr;
    char single[2] = {c, '\0'};
    if (u < 32) continue;  // control characters are not spoken
    if (u <= 127) {
      piece = single;
    } else {
      piece = Transliteration(u);
    }
    if (piece == nullptr || piece[0] == '\0') {
      out += " \x01 ";
    } else {
      out += piece;
    }
  }
  return out;
}

bool NextWord(std::string_view text, size_t* pos, Word* word) {
  size_t p = *pos;
  while (p < text.size() && text[p] == ' ') ++p;
  if (p >= text.size()) {
    *pos = p;
    return false;
  }
  word->text.clear();
  word->vowels = 0;
  word->accent = false;
  if (!IsLetter(text[p])) {
    word->text.assign(1, text[p]);
    *pos = p + 1;
    return true;
  }
  while (p < text.size() && IsWordChar(text[p])) {
    char c = Lower(text[p++]);
    // Letters past the buffer are read and dropped, so the word is cut, not split.
    if (word->text.size() >= kWordMax) continue;
    if (IsVowel(c)) ++word->vowels;
    if (IsAccentMark(c) && c != '"') word->accent = true;
    word->text += c;
  }
  *pos = p;
  return true;
}

}  // namespace tessaron
