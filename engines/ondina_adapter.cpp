/*
 * Drives the single-voice Ondina engine over the MBROLA front end and its sound output. Settings
 * are read once, when the adapter is made, with fallbacks to the registered database's folder and
 * then the data root. Open starts the front end with the settings' five files and sets the prosody
 * factors. Speak queues sound, while Busy, Stop and Close poll, cut and shut down the output; each
 * of the first three posts a wake-up event only when the engine is open. Speed and pitch become
 * factors on the way in and are rounded back from the output's current factors.
 */
#include "engines/ondina_adapter.h"

#include <cmath>

#include "base/config.h"
#include "base/files.h"
#include "base/paths.h"
#include "console/console.h"
#include "engines/dispatcher.h"
#include "frontend/registry.h"
#include "frontend/shared_mbrola.h"

namespace tessaron {
namespace {

constexpr char kSection[] = "ONDINATTS";
constexpr char kDatabaseKey[] = "SOFTWARE\\TCTS\\Mbrola\\databases\\BR4\\";
// Close sleeps this long between Busy polls while queued sound plays out.
constexpr uint16_t kClosePollMs = 500;
// The range Params reports; the conversions below do not clamp to it.
constexpr int kLowest = -10;
constexpr int kHighest = 10;

// Halves go to the even neighbour: nearbyint follows the rounding mode, which the program
// never changes from round-to-nearest-even.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

OndinaSettings ReadOndinaSettings() {
  OndinaSettings s;
  s.database = ConfigValue(kSection, "MBROLA_DB");
  s.directory = ConfigValue(kSection, "DIR");
  s.base = ConfigValue(kSection, "BASE");
  if (s.database.empty()) s.database = "br4";
  if (s.base.empty()) s.base = "portug";
  if (s.directory.empty()) {
    // The registered database's file is <folder>/br4: its folder holds the voice's files
    // when they were put beside it. An installation keeps them in a folder of their own.
    std::string file;
    if (frontend::ReadRegistryString(frontend::RegistryRoot::kLocalMachine, kDatabaseKey, &file)) {
      // Drops the file's three-letter name and keeps the separator: "/x/mbrola/br4/br4" gives
      // "/x/mbrola/br4/". A value shorter than three characters gives an empty folder.
      const std::string folder = file.substr(0, file.size() >= 3 ? file.size() - 3 : 0);
      // A registered database alone is not enough: its folder is taken only when the rules file
      // with the configured base name is there.
      if (FileExists(folder + s.base + ".nrl")) s.directory = folder;
    }
    if (s.directory.empty()) s.directory = DataRoot() + "/ondinatts/";
  }
  if (!s.directory.ends_with('/')) s.directory += '/';
  return s;
}

// Speed 0 gives 0.8 and each step takes away 1/15. Speed 10 gives about 0.133 and speed -10 about
// 1.467, so a higher speed means shorter durations.
double OndinaDurationFactor(int speed) { return 0.8 - speed / 15.0; }
// Pitch 0 gives 1.0, -10 gives 1/11 and 10 gives 21/11, so the factor stays positive over the
// whole range.
double OndinaPitchFactor(int pitch) { return (pitch + 11) / 11.0; }
// Inverse of the duration factor: 0.8 gives 0, and 1.5 gives (0.8 - 1.5) * 15 = -10.5, which
// rounds to the even -10.
int OndinaSpeed(double duration_factor) { return RoundHalfEven((0.8 - duration_factor) * 15); }
// Inverse of the pitch factor: 1.5 gives 16.5, which rounds to 16, and minus 11 gives 5.
int OndinaPitch(double pitch_factor) { return RoundHalfEven(pitch_factor * 11) - 11; }

// Member order matters here. The front end and output are built from pointers to the library, the
// messages and the front end, so those must be constructed first.
OndinaAdapter::OndinaAdapter(std::unique_ptr<frontend::MbrolaLibrary> library,
                             std::unique_ptr<frontend::MessageBox> messages, PcmOutput* sound)
    : library_(std::move(library)),
      messages_(std::move(messages)),
      front_end_(library_.get(), messages_.get()),
      output_(&front_end_, sound),
      settings_(ReadOndinaSettings()) {}

// The front end shuts itself down (and unloads the library) as it goes.
OndinaAdapter::~OndinaAdapter() = default;

bool OndinaAdapter::Open(int, int speed, int pitch) {
  const OndinaSettings& s = settings_;
  // The result is kept in open_, so that after a failed start Speak, Busy and Stop do nothing.
  open_ = front_end_.FrontEndStart(s.database, s.File(".nrl"), s.File(".exc"), s.File(".abr"),
                                   s.File(".pro"), s.File(".dfn"));
  // Set even when the start failed, so Params still reports the requested speed and pitch.
  output_.FrontEndSetProsody(OndinaDurationFactor(speed), OndinaPitchFactor(pitch));
  return open_;
}

void OndinaAdapter::Close() {
  // Only an open engine has sound to wait for; the front end is shut down either way.
  if (open_) {
    while (Busy(false)) Delay(kClosePollMs);
    Stop();
  }
  front_end_.FrontEndShutdown();
  open_ = false;
}

void OndinaAdapter::Speak(const std::string& text) {
  if (!open_) return;
  // Errors of the library are the engine's own; the caller hears what could be made.
  output_.FrontEndSpeak(text);
  PostEvent(kEngineWakeUp);
}

bool OndinaAdapter::Busy(bool) {
  if (!open_) return false;
  bool busy = output_.FrontEndBusy();
  // The key is only looked at, not consumed, so the program can still read it after the sound is
  // cut.
  if (KeyPressed()) {
    Stop();
    busy = false;
  }
  PostEvent(kEngineWakeUp);
  return busy;
}

void OndinaAdapter::Stop() {
  if (!open_) return;
  output_.FrontEndStop();
  PostEvent(kEngineWakeUp);
}

void OndinaAdapter::Params(TParamSAPI* params) {
  Stop();
  params->engineType = kEngineMbrola;
  params->voiceNumber = 1;
  // Read back from the output's current factors, so factors set directly on the output are
  // reported as the nearest step.
  params->speed = OndinaSpeed(output_.duration_factor());
  params->pitch = OndinaPitch(output_.pitch_factor());
  params->minSpeed = kLowest;
  params->maxSpeed = kHighest;
  params->minPitch = kLowest;
  params->maxPitch = kHighest;
}

void OndinaAdapter::VoiceInfo(int, TInfoSAPI* info) {
  Stop();
  info->engineType = kEngineMbrola;
  info->voiceNumber = 1;
  info->speaker = "Ondina";
  info->gender = 1;
  info->age = 25;
  info->modeName = kNotAvailable;
  info->manufacturer = "Planalto Brasil";
  info->productName = "OndinaTTS";
  info->style = kNotAvailable;
  info->dialect = "Carioca";
  info->languageId = 1046;
}

std::unique_ptr<EngineAdapter> MakeOndinaAdapter(PcmOutput* sound,
                                                 std::unique_ptr<frontend::MessageBox> messages) {
  return std::make_unique<OndinaAdapter>(std::make_unique<frontend::SharedMbrola>(),
                                         std::move(messages), sound);
}

}  // namespace tessaron
