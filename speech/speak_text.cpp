// SpeakText and the punctuation it speaks: the executor of the text cutter's pieces.
#include <string>

#include "console/console.h"
#include "engines/dispatcher.h"
#include "speech/numbers.h"
#include "speech/routing.h"
#include "speech/speech_control.h"
#include "speech/speech_state.h"
#include "speech/text_pieces.h"
#include "synth/speak_phonemes.h"
#include "synth/text_to_phonemes.h"

namespace tessaron {
namespace {

// SpeechPause waits in steps of this size, checking for a key before each step; any pause under 50
// ms, say 40, gives 40/50 = 0 steps and no wait.
constexpr int kPauseStepMs = 50;

// Read again on every call, so pauses loaded for a new speed apply to the next text.
PunctuationPauses CurrentPauses() {
  const SpeechState& s = Speech();
  return {
      .full_stop = s.period_pause_ms(), .comma = s.comma_pause_ms(), .colon = s.colon_pause_ms()};
}

// A pending key skips the mark and its pause; otherwise earlier sound ends before the letter.
void SpeakPunctuationMark(unsigned char mark, int pause_ms) {
  if (KeyPressed()) return;
  WaitWhileSpeaking();
  SpeakLetter(mark);
  SpeechPause(pause_ms);
}

void SpeakPiece(const TextPiece& piece) {
  switch (piece.kind) {
    case TextPiece::kRecording:
      PlaySoundFile(piece.text);
      break;
    case TextPiece::kSpell:
      SpellText(piece.text);
      break;
    case TextPiece::kNumber:
      // Numbers are spoken as words from NumberToWords, with false passed to SpeakNumberWords.
      SpeakNumberWords(NumberToWords(piece.number), false);
      break;
    case TextPiece::kSynthesize:
      SpeakPhonemes(TextToPhonemes(piece.text));
      break;
    case TextPiece::kPunctuation:
      SpeakPunctuationMark(piece.letter, piece.pause_ms);
      break;
    case TextPiece::kLetter:
      SpeakLetter(piece.letter);
      break;
    case TextPiece::kClick:
      PlayClick();
      break;
  }
}

// The external engine gets the text whole, digits and punctuation included, once what it
// said before has ended.
void HandToEngine(std::string_view text) {
  WaitWhileSpeaking();
  // WaitWhileSpeaking also returns at a key, so this check drops the text instead of handing it to
  // the engine.
  if (KeyPressed()) return;
  EngineSpeak(std::string(text));
  // Makes the next wave sound wait until the engine has finished this text.
  CurrentSpeechControl().MarkEnginePending();
}

}  // namespace

void SpeakText(std::string_view text) {
  if (Speech().engine_active()) {
    HandToEngine(text);
    return;
  }
  SpeakNatively(text);
}

void SpeakNatively(std::string_view text) {
  // Cleared first: an abort left by an earlier Stop would otherwise end this loop before the first
  // piece.
  CurrentSpeechControl().ClearAbort();
  TextCutter cutter(text, CurrentPauses());
  TextPiece piece;
  // A Stop during a piece sets the abort flag and ends the loop.
  while (!Speech().aborted()) {
    if (KeyPressed()) {
      StopSpeech();
      return;
    }
    if (!cutter.Next(&piece)) return;
    SpeakPiece(piece);
  }
}

void SpeakPunctuation(std::string_view text) {
  if (text.empty()) return;
  SpeakPunctuationMark(static_cast<unsigned char>(text[0]),
                       PunctuationPauseMs(text, CurrentPauses()));
}

void SpeechPause(int ms) {
  // 250 ms gives 5 steps; once a key is pending the remaining steps pass without delay.
  for (int step = 0; step < ms / kPauseStepMs; ++step) {
    if (!KeyPressed()) Delay(kPauseStepMs);
  }
}

}  // namespace tessaron
