#include "speech/text_pieces.h"

#include "base/cp1252.h"
#include "base/text.h"
#include "speech/recording_names.h"

namespace tessaron {
namespace {

bool IsWww(std::string_view run) {
  if (run.size() != 3) return false;
  for (char c : run) {
    if (c != 'w' && c != 'W') return false;
  }
  return true;
}

// A number of up to six digits read as an integer; longer runs are spelled.
constexpr size_t kLongestNumber = 6;

}  // namespace

bool IsSpeechLetter(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  if (c >= 0xC0) return c != 0xD7 && c != 0xF7;  // the multiplication and division signs
  switch (c) {
    case 0x83:  // f with hook
    case 0x8A:  // S and s with caron
    case 0x9A:
    case 0x8C:  // OE and oe
    case 0x9C:
    case 0x8E:  // Z and z with caron
    case 0x9E:
    case 0x9F:  // Y with dieresis
      return true;
    default:
      return false;
  }
}

int PunctuationPauseMs(std::string_view text, const PunctuationPauses& pauses) {
  if (text.empty()) return 0;
  const bool blank_follows = text.size() > 1 && text[1] == ' ';
  switch (text[0]) {
    case '(':
    case ')':
    case ':':
    case ';':
      return pauses.colon;
    case ',':
    case '-':
      return blank_follows ? pauses.comma : 0;
    case '.':
      return blank_follows ? pauses.full_stop : 0;
    default:
      return 0;
  }
}

TextCutter::TextCutter(std::string_view text, const PunctuationPauses& pauses)
    : text_(PlainMarks(text)), pauses_(pauses) {
  // A byte cp1252 leaves undefined stands for nothing: it is read as a blank.
  for (char& c : text_) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80 && Cp1252ToCodePoint(u) == 0) c = ' ';
  }
  text_.push_back(' ');
}

bool TextCutter::Next(TextPiece* piece) {
  *piece = TextPiece{};
  if (after_click_) {
    *piece = std::move(*after_click_);
    after_click_.reset();
    return true;
  }
  while (at_ < text_.size()) {
    const unsigned char c = At(0);
    if (c == '0') {
      piece->kind = TextPiece::kRecording;
      piece->text = recording::kLeadingZero;
      ++at_;
      ResetRepeats();
      return true;
    }
    if (IsDigit(c)) {
      size_t n = 1;
      bool has_minus = false;
      while (n < Left() && (IsDigit(At(n)) || At(n) == '-')) {
        has_minus |= At(n) == '-';
        ++n;
      }
      std::string_view run(text_.data() + at_, n);
      at_ += n;
      ResetRepeats();
      if (has_minus || n > kLongestNumber) {
        piece->kind = TextPiece::kSpell;
        piece->text = run;
      } else {
        piece->kind = TextPiece::kNumber;
        for (char d : run) piece->number = piece->number * 10 + (d - '0');
      }
      return true;
    }
    if (IsSpeechLetter(c)) {
      size_t n = 1;
      while (n < Left() && IsSpeechLetter(At(n))) ++n;
      std::string_view run(text_.data() + at_, n);
      at_ += n;
      ResetRepeats();
      if (IsWww(run)) {
        piece->kind = TextPiece::kSpell;
        piece->text = run;
      } else {
        piece->kind = TextPiece::kSynthesize;
        piece->text = run.substr(0, kMaxSynthesizedRun);
      }
      // Hyphenated words run on: "guarda-chuva" is said as two words with nothing between.
      if (Left() >= 2 && At(0) == '-' && IsSpeechLetter(At(1))) ++at_;
      return true;
    }
    if (Symbol(piece)) return true;
  }
  return false;
}

void TextCutter::ResetRepeats() {
  last_symbol_ = ' ';
  repeats_ = 0;
}

bool TextCutter::Symbol(TextPiece* piece) {
  const unsigned char c = At(0);
  const std::string_view rest(text_.data() + at_, Left());
  ++at_;
  bool click = false;
  if (c == last_symbol_) {
    click = ++repeats_ > 3;
  } else {
    last_symbol_ = c;
    repeats_ = 0;
  }
  if (!click) return SaySymbol(rest, c, piece);
  // One repeat too many is clicked and then read as a blank, but the text still begins
  // with it: a "-" or a "://" is said as ever, after the click.
  piece->kind = TextPiece::kClick;
  TextPiece after;
  if (SaySymbol(rest, ' ', &after)) after_click_ = std::move(after);
  return true;
}

bool TextCutter::SaySymbol(std::string_view rest, unsigned char c, TextPiece* piece) const {
  if (rest[0] == '-') {
    const unsigned char next = rest.size() >= 3 ? rest[1] : ' ';
    if (next == ' ' || next == '-') {
      piece->kind = TextPiece::kPunctuation;
      piece->letter = '-';
      piece->pause_ms = PunctuationPauseMs(rest, pauses_);
    } else if (IsDigit(next)) {
      piece->kind = TextPiece::kRecording;
      piece->text = recording::kMinus;
    } else {
      piece->kind = TextPiece::kLetter;
      piece->letter = '-';
    }
    return true;
  }
  if (rest.starts_with("://")) {
    piece->kind = TextPiece::kLetter;
    piece->letter = ':';
    return true;
  }
  switch (c) {
    case '(':
    case ')':
    case ',':
    case '.':
    case ':':
    case ';':
      piece->kind = TextPiece::kPunctuation;
      piece->letter = c;
      piece->pause_ms = PunctuationPauseMs(rest, pauses_);
      return true;
    case ' ':
    case '\t':
      return false;
    default:
      piece->kind = TextPiece::kLetter;
      piece->letter = c;
      return true;
  }
}

}  // namespace tessaron
