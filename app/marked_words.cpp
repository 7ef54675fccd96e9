/*
 * Splits a translation into plain runs and runs of single words marked with a leading "*", then
 * turns those runs into text, colours and speech. UnmarkedText and RunColours walk the same runs,
 * so their results have equal lengths and line up character by character. SpeakMarkedText shows
 * the whole text on Braille once, then speaks it run by run, playing the sound from
 * UntranslatedWordSound before each marked word.
 */
#include "app/marked_words.h"

#include <cmath>
#include <numbers>

#include "base/pcm_format.h"
#include "base/wave_header.h"
#include "braille_display/focus.h"
#include "console/console.h"
#include "speech/routing.h"
#include "speech/speech_control.h"

namespace tessaron {
namespace {

// Letters and digits of cp1252, and the apostrophe and hyphen inside words.
bool IsWordChar(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  if (c == '\'' || c == '-') return true;
  switch (c) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:
    case 0xAA:
    case 0xB5:
    case 0xBA:
      return true;
    default:
      return c >= 0xC0 && c != 0xD7 && c != 0xF7;
  }
}

// Any byte above the space counts, including those above 127, so a run of only blanks or control
// characters is skipped rather than spoken.
bool HasText(std::string_view s) {
  for (unsigned char c : s) {
    if (c > ' ') return true;
  }
  return false;
}

std::vector<uint8_t> MakeSound() {
  // Two short tones, high then lower, so the sound is told apart from the click of a move
  // and the buzz of a limit.
  constexpr int kToneSamples = kSoundRate / 20;  // 50 ms each
  constexpr double kTones[] = {1320.0, 990.0};
  constexpr double kAmplitude = 40.0;
  std::vector<uint8_t> image(kWaveHeaderSize + 2 * kToneSamples);
  MakeWaveHeader(image.data(), 2 * kToneSamples, kSoundRate, 8, 1);
  size_t at = kWaveHeaderSize;
  for (double hz : kTones) {
    for (int i = 0; i < kToneSamples; ++i) {
      // A short rise and fall at each end keeps the tone from clicking.
      const double edge = std::min({1.0, i / 40.0, (kToneSamples - 1 - i) / 40.0});
      const double v = std::sin(2 * std::numbers::pi * hz * i / kSoundRate);
      // Unsigned 8-bit samples centre on 128, and an amplitude of 40 keeps them between 88 and
      // 168. The first and last sample of each tone have edge 0, so both are exactly 128.
      image[at++] = static_cast<uint8_t>(std::lround(128 + kAmplitude * edge * v));
    }
  }
  return image;
}

}  // namespace

std::vector<TextRun> SplitMarkedWords(std::string_view translation) {
  std::vector<TextRun> runs;
  auto add = [&runs](std::string_view text, bool untranslated) {
    if (text.empty()) return;
    // Neighbouring plain pieces merge into one run. Untranslated words never merge, so two marked
    // words side by side stay two runs.
    if (!untranslated && !runs.empty() && !runs.back().untranslated) {
      runs.back().text += text;
    } else {
      runs.push_back({std::string(text), untranslated});
    }
  };
  size_t plain_from = 0;
  for (size_t i = 0; i < translation.size(); ++i) {
    if (translation[i] != '*') continue;
    const bool starts_word = i == 0 || !IsWordChar(translation[i - 1]);
    // In "the *gato sat", the star at 4 follows a blank and precedes "g": "the " is added plain,
    // "gato" untranslated, and scanning resumes at the space. In "**gato", the first star is
    // skipped because a star follows it; the second star follows a star and marks "gato".
    if (!starts_word || i + 1 >= translation.size() || !IsWordChar(translation[i + 1])) continue;
    size_t end = i + 1;
    while (end < translation.size() && IsWordChar(translation[end])) ++end;
    add(translation.substr(plain_from, i - plain_from), false);
    add(translation.substr(i + 1, end - i - 1), true);
    plain_from = end;
    // This is end - 1 because the loop's ++i then lands on end, the first character after the
    // word.
    i = end - 1;
  }
  add(translation.substr(plain_from), false);
  return runs;
}

std::string UnmarkedText(const std::vector<TextRun>& runs) {
  std::string text;
  for (const TextRun& run : runs) text += run.text;
  return text;
}

std::string RunColours(const std::vector<TextRun>& runs) {
  std::string colours;
  for (const TextRun& run : runs) {
    colours.append(run.text.size(), static_cast<char>(run.untranslated ? kUntranslatedColour : 0));
  }
  return colours;
}

const std::vector<uint8_t>& UntranslatedWordSound() {
  static const std::vector<uint8_t> sound = MakeSound();
  return sound;
}

void SpeakMarkedText(const std::vector<TextRun>& runs) {
  ShowSpokenOnBraille(UnmarkedText(runs));  // whole, though it is heard in pieces
  for (const TextRun& run : runs) {
    // The key is checked before each run and again after the sound, so a key pressed during the
    // sound keeps the word from being spoken.
    if (KeyPressed()) return;
    if (run.untranslated) {
      const std::vector<uint8_t>& sound = UntranslatedWordSound();
      PlayWaveAndWait(sound.data(), sound.size());
      if (KeyPressed()) return;
    } else if (!HasText(run.text)) {
      continue;
    }
    SpeakText(run.text);
  }
}

}  // namespace tessaron
