#include "tools/voice_data.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "base/files.h"
#include "synth/diphone_index.h"
#include "tools/carrier_cut.h"
#include "tools/letter_texts.h"
#include "tools/pcm.h"
#include "tools/unit_phonemes.h"
#include "tools/unit_set.h"

namespace tessaron {
namespace {

// Below this magnitude (of 32 767) espeak-ng's output counts as silence.
constexpr int kQuiet = 300;
// espeak-ng's loudest vowels peak near 20 000 (words, with their livelier pitch, a little
// higher); these bring them near the 8-bit limit.
constexpr double kUnitGain = 1.4;
constexpr double kWordGain = 1.2;
// Units: what is kept around the sound, in 11 025 Hz samples. A unit that starts with a
// stop keeps its closure, which is silent but part of the consonant.
constexpr size_t kUnitLead = 110;         // 10 ms
constexpr size_t kStopClosureLead = 440;  // 40 ms
constexpr size_t kUnitTail = 55;
constexpr size_t kUnitFade = 44;
// A unit cut out of a carrier starts and ends inside sound: 2 ms ramps at both ends, so
// that no join jumps.
constexpr size_t kCutFade = 22;
// Words and letters: a little air on both sides.
constexpr size_t kWordLead = 110;
constexpr size_t kWordTail = 330;
constexpr size_t kWordFade = 110;
constexpr int kToneMs = 200;

// Units are spoken evenly, in a narrowed pitch range so that joined units do not jump.
// Inside a carrier a syllable keeps the length it has in running speech; at this rate
// stressed units, which are not shortened, keep about the pace of espeak-ng's reading.
const VoiceSettings kUnitVoice = {200, 45, 40};
// A syllable alone is drawn out and dies away as if it ended a sentence; isolated units are
// spoken briskly to make up for it.
const VoiceSettings kLoneUnitVoice = {230, 45, 15};
const VoiceSettings kWordVoice = {165, 50, 50};

bool StartsWithStop(const std::vector<std::string>& phonemes) {
  return !phonemes.empty() && IsStopPhoneme(phonemes[0]);
}

bool IsVowelPhoneme(const std::string& p) {
  static const char* const kVowels[] = {"a", "E",  "i",  "O",  "u",  "&", "e",
                                        "o", "&~", "e~", "i~", "o~", "u~"};
  return std::find(std::begin(kVowels), std::end(kVowels), p) != std::end(kVowels);
}

// The names espeak-ng reports, without the glide ";" it adds by itself between i and a
// following vowel, and where each starts.
void DropGlides(Rendering* r) {
  std::vector<std::string> names;
  std::vector<size_t> starts;
  for (size_t i = 0; i < r->phonemes.size() && i < r->starts.size(); ++i) {
    if (r->phonemes[i] == ";") continue;
    names.push_back(r->phonemes[i]);
    starts.push_back(r->starts[i]);
  }
  r->phonemes = std::move(names);
  r->starts = std::move(starts);
}

// A unit between carrier sounds, so that it sounds as it does inside a word: a reduced a
// before it (none before a vowel, which starts the unit as it starts a word) and "ta" after
// it, or only the a after a final stop or f or v, which would run into the t. False when
// espeak-ng did not say the carrier and the unit exactly as asked.
bool RecordInCarrier(EspeakVoice& voice, const std::vector<std::string>& phonemes,
                     const std::vector<std::string>& expected, std::vector<uint8_t>* samples) {
  std::vector<std::string> before, after = {"t", "&"};
  if (!IsVowelPhoneme(expected.front())) before = {"&"};
  const std::string& last = expected.back();
  if (IsStopPhoneme(last) || last == "f" || last == "v") after = {"&"};
  std::vector<std::string> asked = before, heard = before;
  asked.insert(asked.end(), phonemes.begin(), phonemes.end());
  asked.insert(asked.end(), after.begin(), after.end());
  heard.insert(heard.end(), expected.begin(), expected.end());
  heard.insert(heard.end(), after.begin(), after.end());
  voice.Configure(kUnitVoice);
  Rendering r;
  if (!voice.RenderPhonemes(asked, &r)) return false;
  DropGlides(&r);
  if (r.phonemes != heard) return false;
  const SoundSpan span =
      UnitSpanInCarrier(r.samples, r.phonemes, r.starts, before.size(), expected.size(), {});
  if (span.end <= span.begin) return false;
  std::vector<int16_t> halved =
      HalveRate(std::vector<int16_t>(r.samples.begin() + static_cast<long>(span.begin),
                                     r.samples.begin() + static_cast<long>(span.end)));
  // A unit that starts the carrier starts in silence: keep only a little of it.
  if (before.empty())
    halved = CutAround(halved, FindSound(halved, kQuiet), kUnitLead, halved.size());
  for (size_t i = 0; i < kCutFade && i < halved.size(); ++i) {
    halved[i] = static_cast<int16_t>(halved[i] * static_cast<double>(i) / kCutFade);
  }
  *samples = ToUnsigned8(halved, kUnitGain, kCutFade);
  return !samples->empty();
}

std::vector<uint8_t> Finish(const std::vector<int16_t>& rendered, size_t lead, size_t tail,
                            size_t fade, double gain) {
  std::vector<int16_t> halved = HalveRate(rendered);
  std::vector<int16_t> cut = CutAround(halved, FindSound(halved, kQuiet), lead, tail);
  return ToUnsigned8(cut, gain, fade);
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string s;
  for (const std::string& p : parts) s += (s.empty() ? "" : " ") + p;
  return s;
}

}  // namespace

bool RecordPhonemes(EspeakVoice& voice, const std::vector<std::string>& phonemes,
                    std::vector<uint8_t>* samples, std::string* error) {
  std::vector<std::string> expected;
  for (const std::string& p : phonemes) {
    if (p != "'") expected.push_back(p);
  }
  if (RecordInCarrier(voice, phonemes, expected, samples)) return true;
  // A unit espeak-ng will not say between the carrier sounds is recorded alone.
  voice.Configure(kLoneUnitVoice);
  Rendering r;
  if (!voice.RenderPhonemes(phonemes, &r)) {
    *error = "espeak-ng produced no sound for [" + Joined(phonemes) + "]";
    return false;
  }
  // espeak-ng skips phoneme names it does not know without a word, so what it says it
  // spoke must be exactly what was asked, but for the glide ";" it adds by itself between
  // i and a following vowel.
  r.phonemes.erase(std::remove(r.phonemes.begin(), r.phonemes.end(), ";"), r.phonemes.end());
  if (r.phonemes != expected) {
    *error =
        "asked espeak-ng for [" + Joined(expected) + "] and it spoke [" + Joined(r.phonemes) + "]";
    return false;
  }
  *samples = Finish(r.samples, StartsWithStop(expected) ? kStopClosureLead : kUnitLead, kUnitTail,
                    kUnitFade, kUnitGain);
  if (samples->empty()) {
    *error = "nothing audible was recorded for [" + Joined(phonemes) + "]";
    return false;
  }
  return true;
}

bool RecordUnit(EspeakVoice& voice, const std::string& unit, std::vector<uint8_t>* samples,
                std::string* error) {
  std::vector<std::string> phonemes;
  std::string why;
  if (!EspeakPhonemesForUnit(unit, &phonemes, &why) ||
      !RecordPhonemes(voice, phonemes, samples, &why)) {
    *error = "unit " + unit + ": " + why;
    return false;
  }
  return true;
}

bool RecordText(EspeakVoice& voice, const std::string& utf8, std::vector<uint8_t>* samples,
                std::string* error) {
  voice.Configure(kWordVoice);
  Rendering r;
  if (!voice.RenderText(utf8, &r)) {
    *error = "espeak-ng produced no sound for \"" + utf8 + "\"";
    return false;
  }
  *samples = Finish(r.samples, kWordLead, kWordTail, kWordFade, kWordGain);
  if (samples->empty()) {
    *error = "nothing audible was recorded for \"" + utf8 + "\"";
    return false;
  }
  return true;
}

bool VoiceDataWriter::Open(std::string* error) {
  if (!voice_.Open(error)) return false;
  if (voice_.sample_rate() != static_cast<int>(2 * kSoundRate)) {
    *error = "espeak-ng speaks at " + std::to_string(voice_.sample_rate()) +
             " Hz; the recordings are made from 22050 Hz";
    return false;
  }
  for (const char* dir : {"/som/letras", "/som/difones"}) {
    if (!MakeDirectories(root_ + dir)) {
      *error = "cannot create " + root_ + dir;
      return false;
    }
  }
  return true;
}

bool VoiceDataWriter::WriteDiphones(const std::string& base,
                                    const std::vector<std::string>& phoneme_texts,
                                    UnitReport* report, std::string* error) {
  auto can_hold = [](const std::string& unit) {
    std::vector<std::string> phonemes;
    std::string why;
    return IndexName(unit).size() <= kUnitNameMax && EspeakPhonemesForUnit(unit, &phonemes, &why);
  };
  UnitCollector collector(can_hold);
  for (const std::string& unit : SystematicUnits()) collector.AddUnit(unit);
  for (const std::string& text : phoneme_texts) collector.AddPhonemeText(text);

  std::string samples;
  std::map<std::string, std::string> records;  // by the name the index files them under
  std::vector<std::string> failures;
  // A unit with a letter the alphabet lacks means the rules grew a symbol this generator
  // does not know: every word using it would lose a sound, so that is an error, not a
  // missing unit.
  for (const auto& [unit, uses] : collector.missing()) {
    char stranger = 0;
    if (!InPhonemeAlphabet(unit, &stranger)) {
      failures.push_back("unit " + unit + " (asked for " + std::to_string(uses) + " times) has '" +
                         std::string(1, stranger) +
                         "', which the phoneme alphabet of tools/unit_phonemes.h lacks");
    }
  }
  for (const auto& [unit, uses] : collector.held()) {
    std::vector<uint8_t> unit_samples;
    std::string why;
    if (!RecordUnit(voice_, unit, &unit_samples, &why)) {
      failures.push_back(why);
      continue;
    }
    size_t length = std::min<size_t>(unit_samples.size(), 65535);
    records[IndexName(unit)] = EncodeIndexRecord(
        unit, {static_cast<uint32_t>(samples.size()), static_cast<uint16_t>(length)});
    samples.append(reinterpret_cast<const char*>(unit_samples.data()), length);
  }
  if (!failures.empty()) {
    *error = std::to_string(failures.size()) + " units could not be recorded:";
    for (size_t i = 0; i < failures.size() && i < 20; ++i) *error += "\n  " + failures[i];
    return false;
  }
  report->requested = collector.requested();
  report->held = collector.held().size();
  report->missing.assign(collector.missing().begin(), collector.missing().end());
  std::stable_sort(report->missing.begin(), report->missing.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  report->missing_uses = 0;
  // std::map orders the names by bytes, shorter first: the order the index needs.
  std::string index;
  for (const auto& [name, record] : records) index += record;
  for (const auto& m : report->missing) report->missing_uses += m.second;
  return Write("som/difones/" + base + ".DIF", samples, error) &&
         Write("som/difones/" + base + ".IND", index, error);
}

bool VoiceDataWriter::WriteLetters(std::string* error) {
  for (const RecordingText& r : LetterDirectoryTexts()) {
    std::vector<uint8_t> samples;
    std::string why;
    if (!RecordText(voice_, r.text, &samples, &why)) {
      *error = r.name + ": " + why;
      return false;
    }
    if (!Write("som/letras/" + r.name + ".wav", WaveFileBytes(samples), error)) return false;
    ++recordings_;
  }
  for (const ToneName& t : ToneNames()) {
    if (!Write("som/letras/" + t.name + ".wav", WaveFileBytes(DtmfTone(t.key, kToneMs)), error)) {
      return false;
    }
    ++recordings_;
  }
  return true;
}

bool VoiceDataWriter::CopyFile(const std::string& from, const std::string& to, std::string* error) {
  std::string bytes;
  if (!ReadWholeFile(from, &bytes)) {
    *error = "cannot read " + from;
    return false;
  }
  return Write(to, bytes, error);
}

bool VoiceDataWriter::Write(const std::string& relative, const std::string& bytes,
                            std::string* error) {
  // Written beside and renamed into place, so a file is never seen half written. Not
  // flushed to disk: the data can always be made again.
  std::string path = root_ + "/" + relative;
  std::string temporary = path + ".part";
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace tessaron
