// How SpeakText cuts a text for the native voice: runs of letters go to the synthesizer,
// numbers to the recorded number words, punctuation to its recording and a pause, other
// symbols to their recordings, and long runs of one symbol to clicks. Pure: the cutter only
// says what to do next; speech/speak_text.cpp does it.
#ifndef TESSARON_SPEECH_TEXT_PIECES_H_
#define TESSARON_SPEECH_TEXT_PIECES_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaron {

// The three punctuation pauses of the current speed, in milliseconds.
struct PunctuationPauses {
  int full_stop = 250;  // after ". "
  int comma = 150;      // after ", " and "- "
  int colon = 200;      // after ":", ";", "(" and ")"
};

// The pause that follows the punctuation at the start of `text` (its first character, and
// whether a blank comes next); 0 when none does.
int PunctuationPauseMs(std::string_view text, const PunctuationPauses& pauses);

// Letters for the synthesizer: A-Z, a-z and the letters of cp1252 above 127 (the accented
// letters, and f with hook, S and Z with caron, OE, Y with dieresis). Its other bytes above
// 127 are signs, said by their recordings like any other symbol.
bool IsSpeechLetter(unsigned char c);

// The most letters of one run the synthesizer is given; the rest of the run is not said.
inline constexpr size_t kMaxSynthesizedRun = 999;

struct TextPiece {
  enum Kind {
    kRecording,    // PlaySoundFile(text): a leading zero, the minus sign
    kSpell,        // SpellText(text): long digit runs, runs with "-", "www"
    kNumber,       // NumberToWords(number) spoken masculine
    kSynthesize,   // TextToPhonemes(text) then SpeakPhonemes
    kPunctuation,  // the recording of `letter`, then a pause of pause_ms (may be 0)
    kLetter,       // the recording of `letter`
    kClick,        // PlayClick: one more of a symbol repeated too often
  };
  Kind kind = kLetter;
  std::string text;
  uint32_t number = 0;
  unsigned char letter = 0;
  int pause_ms = 0;
};

// Walks a text piece by piece. The text is copied (with the blank that ends it), so the
// caller's string need not outlive the cutter. Its typographic marks are read as the plain
// ones (PlainMarks, base/cp1252.h), so typeset text sounds as its plain form does, and the
// bytes cp1252 leaves undefined as blanks.
//
// A symbol said four times in a row is then only clicked (so "=====" is four "=" and a
// click). Blanks count as symbols, and the text starts as if after a blank; a word or a
// number ends the run, so the blanks between the words of a sentence never click. A
// clicked "-" or ":" that begins "://" is still said after its click, as the text still
// begins with it ("-----" is four "-", a click, and a "-" with its pause).
class TextCutter {
 public:
  TextCutter(std::string_view text, const PunctuationPauses& pauses);

  // The next thing to say; false when the text is used up.
  bool Next(TextPiece* piece);

 private:
  // Says the symbol at the reading position (false for one that sounds nothing, a blank).
  bool Symbol(TextPiece* piece);
  // What the text `rest` says when it begins with a symbol read as `c` (the symbol itself,
  // or a blank once it has been clicked); false for nothing.
  bool SaySymbol(std::string_view rest, unsigned char c, TextPiece* piece) const;
  // A word or a number ends a run of repeated symbols.
  void ResetRepeats();
  size_t Left() const { return text_.size() - at_; }
  unsigned char At(size_t offset) const {
    return at_ + offset < text_.size() ? static_cast<unsigned char>(text_[at_ + offset]) : ' ';
  }

  std::string text_;
  size_t at_ = 0;
  PunctuationPauses pauses_;
  unsigned char last_symbol_ = ' ';
  int repeats_ = 0;
  std::optional<TextPiece> after_click_;  // said on the next call, after a click
};

}  // namespace tessaron

#endif  // TESSARON_SPEECH_TEXT_PIECES_H_
