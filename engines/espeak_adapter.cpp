#include "engines/espeak_adapter.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "base/cp1252.h"
#include "base/pcm_output.h"
#include "console/console.h"
#include "engines/engine_text.h"
#include "engines/language_ids.h"

namespace tessaron {
namespace {

// espeak-ng's limits for rate (words per minute) and pitch.
constexpr int kMinRate = 80;
constexpr int kMaxRate = 450;
constexpr int kMinPitch = 0;
constexpr int kMaxPitch = 100;
constexpr int kDefaultRate = espeakRATE_NORMAL;
constexpr int kDefaultPitch = 50;

// Synthesis runs on the program's thread. espeak-ng ends the text of every synthesis call
// as a sentence, with a falling tone and a pause, so it is given whole sentences: as many
// as fit in kPieceBytes (a minute of speech, synthesized in a small fraction of that), and
// a single sentence is cut inside only when it is longer. Samples go to the device from the
// synthesis callback as they come, so the first are heard before the call ends; a key
// stops the call from there.
constexpr size_t kPieceBytes = 1000;
// The device is kept this many blocks ahead; while it is, samples wait in memory.
constexpr int kBlocksAhead = 2;
// During synthesis, an idle device gets a block as soon as this much sound is ready; every
// later block is a full one, which synthesis fills many times faster than the first plays.
constexpr int kFirstBlockMs = 200;
// How often espeak-ng hands over samples during one synthesis call.
constexpr int kCallbackMs = 50;

// Language tags of the variants preferred for the program's six languages, in that order.
constexpr const char* kPreferred[] = {"pt-br", "en-us", "es-419", "fr-fr", "it", "de"};

struct Voice {
  std::string name;        // "Portuguese (Brazil)", cp1252
  std::string identifier;  // what espeak_SetVoiceByName takes, e.g. "roa/pt-BR"
  std::string language;    // "pt-br"
  int gender = 0;          // 0 neutral or not given, 1 female, 2 male
  int age = 0;
};

std::vector<Voice> ListVoices() {
  std::vector<Voice> voices;
  const espeak_VOICE** list = espeak_ListVoices(nullptr);
  for (int i = 0; list != nullptr && list[i] != nullptr; ++i) {
    const espeak_VOICE& v = *list[i];
    if (v.name == nullptr || v.identifier == nullptr || v.languages == nullptr) continue;
    // MBROLA voices need databases that may not be installed; they are not espeak-ng's own.
    if (std::string_view(v.identifier).starts_with("mb/")) continue;
    Voice voice;
    voice.name = Utf8ToCp1252(v.name);
    voice.identifier = v.identifier;
    voice.language = v.languages + 1;  // the first byte is the language's priority
    voice.gender = v.gender == 1 ? 2 : v.gender == 2 ? 1 : 0;
    voice.age = v.age;
    voices.push_back(std::move(voice));
  }
  // The preferred variants first, in the program's order; the rest keep espeak-ng's order.
  std::vector<Voice> ordered;
  for (const char* language : kPreferred) {
    auto it = std::find_if(voices.begin(), voices.end(),
                           [&](const Voice& v) { return v.language == language; });
    if (it == voices.end()) continue;
    ordered.push_back(std::move(*it));
    voices.erase(it);
  }
  for (Voice& voice : voices) ordered.push_back(std::move(voice));
  return ordered;
}

// espeak-ng is started once per process and kept: starting it again after espeak_Terminate
// is not reliable. Its sample rate, or 0 when it cannot be started.
int EspeakSampleRate() {
  static const int rate =
      espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, kCallbackMs, nullptr, espeakINITIALIZE_DONT_EXIT);
  return rate;
}

class EspeakAdapter final : public EngineAdapter {
 public:
  explicit EspeakAdapter(PcmOutput* output) : output_(output) {}
  ~EspeakAdapter() override { Close(); }

  bool Open(int voice, int speed, int pitch) override {
    Close();
    sample_rate_ = EspeakSampleRate();
    if (sample_rate_ <= 0) return false;
    voices_ = ListVoices();
    if (voices_.empty()) {
      Close();
      return false;
    }
    // Voice 0 is the first; a number past the end of the list the last.
    voice_ = std::clamp(voice, 1, static_cast<int>(voices_.size()));
    if (espeak_SetVoiceByName(voices_[voice_ - 1].identifier.c_str()) != EE_OK) {
      Close();
      return false;
    }
    espeak_SetSynthCallback(&EspeakAdapter::OnSamples);
    // 0 keeps the voice's default; espeak-ng itself keeps the last open's settings.
    SetRate(speed != 0 ? speed : kDefaultRate);
    SetPitch(pitch != 0 ? pitch : kDefaultPitch);
    open_ = true;
    return true;
  }

  void Close() override {
    Stop();
    open_ = false;
    voices_.clear();
  }

  void Speak(const std::string& text) override {
    const std::string spoken = EngineSpokenText(text);
    if (spoken.empty() || !open_ || KeyPressed()) return;
    if (!Pending()) {
      text_.clear();
      text_ends_.clear();
      at_ = 0;
    } else {
      text_ += ' ';
    }
    // Each text is spoken as said on its own: no piece takes the end of one with the start
    // of the next.
    text_ += spoken;
    text_ends_.push_back(text_.size());
    Feed(1);
  }

  bool Busy(bool after_open) override {
    if (!open_) return false;
    if (KeyPressed()) {
      Stop();
      return false;
    }
    Feed(2);
    if (after_open) return Pending();
    if (Pending()) return true;
    if (playing_ && !output_->Busy()) playing_ = false;
    return playing_;
  }

  void Stop() override {
    synthesizing_ = nullptr;  // a synthesis under way ends at its next callback
    text_.clear();
    text_ends_.clear();
    at_ = 0;
    samples_.clear();
    sample_at_ = 0;
    if (playing_) output_->Stop();
    playing_ = false;
  }

  void Params(TParamSAPI* params) override {
    if (!open_) return;
    params->engineType = kEngineType;
    params->voiceNumber = voice_;
    const int speed = espeak_GetParameter(espeakRATE, 1);
    const int pitch = espeak_GetParameter(espeakPITCH, 1);
    params->speed = speed;
    params->pitch = pitch;
    // The limits are what the engine keeps of settings far out at both ends.
    SetRate(0);
    params->minSpeed = espeak_GetParameter(espeakRATE, 1);
    SetRate(INT_MAX);
    params->maxSpeed = espeak_GetParameter(espeakRATE, 1);
    SetRate(speed);
    SetPitch(0);
    params->minPitch = espeak_GetParameter(espeakPITCH, 1);
    SetPitch(INT_MAX);
    params->maxPitch = espeak_GetParameter(espeakPITCH, 1);
    SetPitch(pitch);
  }

  int VoiceCount() override { return open_ ? static_cast<int>(voices_.size()) : 0; }

  void VoiceInfo(int voice, TInfoSAPI* info) override {
    Stop();
    if (!open_) return;
    const int n = std::clamp(voice, 1, static_cast<int>(voices_.size()));
    const Voice& v = voices_[n - 1];
    info->voiceNumber = voice;
    info->speaker = v.name;
    info->gender = v.gender;
    info->age = v.age;
    info->modeName = v.name;
    info->manufacturer = "eSpeak NG";
    const char* version = espeak_Info(nullptr);
    info->productName = std::string("eSpeak NG ") + (version != nullptr ? version : "");
    info->style = kNotAvailable;
    info->dialect = v.language;
    info->languageId = WindowsLanguageId(v.language);
  }

 private:
  static constexpr int kEngineType = 4;

  static void SetRate(int rate) {
    espeak_SetParameter(espeakRATE, std::clamp(rate, kMinRate, kMaxRate), 0);
  }
  static void SetPitch(int pitch) {
    espeak_SetParameter(espeakPITCH, std::clamp(pitch, kMinPitch, kMaxPitch), 0);
  }

  // Text or samples not yet handed to the wave player.
  bool Pending() const { return at_ < text_.size() || sample_at_ < samples_.size(); }

  // Keeps the device fed: queues the samples there are and, once they are all queued and
  // fewer than kBlocksAhead blocks are, synthesizes at most `max_pieces` more pieces of text.
  void Feed(int max_pieces) {
    for (;;) {
      if (!QueueSamples(false) || sample_at_ < samples_.size()) return;
      samples_.clear();
      sample_at_ = 0;
      if (output_->QueuedBlocks() >= kBlocksAhead || at_ >= text_.size() || max_pieces-- == 0) {
        return;
      }
      SynthesizeNextPiece();
    }
  }

  // Queues samples while fewer than kBlocksAhead blocks are queued: full blocks, and a
  // shorter one only where waiting for more would leave the device silent (after synthesis,
  // or when the device is idle and kFirstBlockMs of sound is ready). False when speech has
  // stopped: a key is waiting, or there is no sound output.
  bool QueueSamples(bool synthesizing) {
    const size_t first_block = static_cast<size_t>(sample_rate_) * kFirstBlockMs / 1000;
    const size_t block_samples = output_->BlockBytes() / sizeof(int16_t);
    while (sample_at_ < samples_.size()) {
      const int queued = output_->QueuedBlocks();
      if (queued >= kBlocksAhead) break;
      const size_t count = std::min(samples_.size() - sample_at_, block_samples);
      if (synthesizing && count < block_samples && (queued > 0 || count < first_block)) break;
      if (KeyPressed()) {
        Stop();
        return false;
      }
      const PcmFormat format{static_cast<uint32_t>(sample_rate_), 16, 1};
      const bool played = output_->PlayPcm(reinterpret_cast<const uint8_t*>(&samples_[sample_at_]),
                                           count * sizeof(int16_t), format);
      sample_at_ += count;
      playing_ = true;
      if (!played) {  // no sound output: nothing of this text can be heard
        Stop();
        return false;
      }
    }
    return true;
  }

  // Synthesizes the next piece of the text in one call; its samples go to the device from
  // OnSamples as they come.
  void SynthesizeNextPiece() {
    const size_t end = text_ends_.empty() ? text_.size() : text_ends_.front();
    const std::string_view rest = std::string_view(text_).substr(at_, end - at_);
    const std::string piece(rest.substr(0, EngineSentencesLength(rest, kPieceBytes)));
    at_ += piece.size();
    while (!text_ends_.empty() && text_ends_.front() <= at_) text_ends_.pop_front();
    synthesizing_ = this;
    espeak_Synth(piece.c_str(), piece.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                 nullptr);
    synthesizing_ = nullptr;
  }

  // espeak-ng's synchronous mode calls back on this thread before espeak_Synth returns.
  // Answering 1 ends the synthesis: a key stopped speech.
  static int OnSamples(short* wav, int count, espeak_EVENT*) {
    EspeakAdapter* self = synthesizing_;
    if (self == nullptr) return 1;
    if (wav != nullptr && count > 0) self->samples_.insert(self->samples_.end(), wav, wav + count);
    if (KeyPressed()) {
      self->Stop();
      return 1;
    }
    return self->QueueSamples(true) ? 0 : 1;
  }

  // The adapter whose piece espeak-ng is synthesizing; one engine per process.
  static inline EspeakAdapter* synthesizing_ = nullptr;

  PcmOutput* const output_;
  bool open_ = false;
  int sample_rate_ = 0;
  std::vector<Voice> voices_;
  int voice_ = 1;

  std::string text_;              // UTF-8 text of the speech under way, its texts joined
  std::deque<size_t> text_ends_;  // where each joined text ends, for those not yet begun
  size_t at_ = 0;                 // where its next piece starts
  std::vector<int16_t> samples_;  // synthesized and not yet queued from sample_at_ on
  size_t sample_at_ = 0;
  bool playing_ = false;  // samples were queued and may still be playing
};

}  // namespace

std::unique_ptr<EngineAdapter> MakeEspeakAdapter(PcmOutput* output) {
  return std::make_unique<EspeakAdapter>(output);
}

}  // namespace tessaron
