/*
 * Forwards each engine operation to the adapter for the current type, held by the current
 * EngineDispatcher. Every family slot always holds an adapter: an UnavailableAdapter until a real
 * one is installed, and again whenever nullptr is installed. EngineOpen records the type before
 * opening, so a failed open still changes it. EngineParams and EngineVoiceInfo overwrite
 * engineType after the adapter has filled the record.
 */
#include "engines/dispatcher.h"

#include <array>

#include "console/console.h"

namespace tessaron {
namespace {

// 60000 / 50 gives 1200 polls, so the wait after an open lasts about one minute at most.
constexpr uint16_t kAfterOpenPollMs = 50;
// An engine that never stops reporting speech must not hold the program at start-up.
constexpr int kAfterOpenPolls = 60000 / kAfterOpenPollMs;

// Stands in for a family whose adapter is not installed.
class UnavailableAdapter final : public EngineAdapter {
 public:
  bool Open(int, int, int) override { return false; }
  void Close() override {}
  void Speak(const std::string&) override {}
  bool Busy(bool) override { return false; }
  void Stop() override {}
  void Params(TParamSAPI*) override {}
  int VoiceCount() override { return 0; }
  void VoiceInfo(int, TInfoSAPI*) override {}
};

EngineDispatcher& State() { return Current<EngineDispatcher>::Required("engine dispatcher"); }

}  // namespace

EngineFamily FamilyOfEngineType(int type) {
  switch (type) {
    case kEngineMbrola:
      return EngineFamily::kMbrola;
    case kEngineService:
      return EngineFamily::kService;
    case kEngineService54:
      return EngineFamily::kService54;
    // Any other value, 4, 7, 0 and negatives included, is served by the espeak slot.
    default:
      return EngineFamily::kEspeak;
  }
}

EngineDispatcher::EngineDispatcher() : current_(this) {
  // Fills every slot, so For never dereferences an empty pointer.
  for (auto& adapter : adapters_) adapter = std::make_unique<UnavailableAdapter>();
}

EngineDispatcher::~EngineDispatcher() = default;

void EngineDispatcher::Install(EngineFamily family, std::unique_ptr<EngineAdapter> adapter) {
  // Installing nullptr puts back an adapter whose opens fail, rather than leaving the slot empty.
  adapters_[static_cast<size_t>(family)] =
      adapter ? std::move(adapter) : std::make_unique<UnavailableAdapter>();
}

EngineAdapter& EngineDispatcher::For(int type) {
  return *adapters_[static_cast<size_t>(FamilyOfEngineType(type))];
}

void InstallEngineAdapter(EngineFamily family, std::unique_ptr<EngineAdapter> adapter) {
  State().Install(family, std::move(adapter));
}

int CurrentEngineType() { return State().current_type(); }

bool EngineOpen(int voice, int speed, int pitch, int type) {
  EngineDispatcher& d = State();
  // Set before Open, so CurrentEngineType reports this type even when the open fails.
  d.set_current_type(type);
  const bool ready = d.Current().Open(voice, speed, pitch);
  if (ready) {
    // Stops at the first not-busy answer; each busy answer costs one 50 ms Delay, and EngineBusy
    // pumps console messages on every poll.
    for (int poll = 0; poll < kAfterOpenPolls && EngineBusy(true); ++poll) Delay(kAfterOpenPollMs);
  }
  return ready;
}

void EngineClose() { State().Current().Close(); }

void EngineSpeak(const std::string& text) { State().Current().Speak(text); }

bool EngineBusy(bool after_open) {
  PumpMessages();
  return State().Current().Busy(after_open);
}

void EngineStop() { State().Current().Stop(); }

void EngineParams(TParamSAPI* params) {
  State().Current().Params(params);
  // Written after the adapter fills the record, so it replaces whatever the adapter or the caller
  // put there.
  params->engineType = State().current_type();
}

int EngineVoiceCount() { return State().Current().VoiceCount(); }

void EngineVoiceInfo(int voice, TInfoSAPI* info) {
  State().Current().VoiceInfo(voice, info);
  info->engineType = State().current_type();
}

}  // namespace tessaron
