// The OndinaTTS engine, engine type 3: the family's own Portuguese voice. The front end
// (frontend/) turns text into phoneme lines, the MBROLA library turns them into 16 kHz
// samples and the sound output it is given (the wave player) plays them. The engine has
// exactly one voice; its speed and pitch run from -10 to 10 and become the front end's
// duration and pitch factors.
//
// Its settings come from section [ONDINATTS] of KORVAL.INI, read once when the adapter is
// made (the program makes it once, at start):
//   MBROLA_DB  the voice database, "br4" when missing or empty;
//   DIR        the folder of the front end's five files; when missing or empty, the folder
//              of the registered br4 database (frontend/registry.h) when the rules file is
//              there, else <data root>/ondinatts/, where the installation keeps them; a "/"
//              is added when it lacks one;
//   BASE       the files' base name, "portug" when missing or empty.
#ifndef TESSARON_ENGINES_ONDINA_ADAPTER_H_
#define TESSARON_ENGINES_ONDINA_ADAPTER_H_

#include <memory>
#include <string>

#include "base/pcm_output.h"
#include "engines/engine_adapter.h"
#include "frontend/front_end.h"
#include "frontend/mbrola_library.h"
#include "frontend/mbrola_output.h"
#include "frontend/message_box.h"

namespace tessaron {

struct OndinaSettings {
  std::string database;   // "br4", a registered name or a path
  std::string directory;  // ends with "/"
  std::string base;       // "portug"

  // directory + base + extension (".nrl", ".exc", ".abr", ".pro", ".dfn").
  std::string File(const char* extension) const { return directory + base + extension; }
};

// Reads the three settings and applies their defaults.
OndinaSettings ReadOndinaSettings();

// The engine's speed and pitch (-10 to 10) as the front end's factors, and back; the way
// back rounds to the nearest integer, halves to even.
double OndinaDurationFactor(int speed);
double OndinaPitchFactor(int pitch);
int OndinaSpeed(double duration_factor);
int OndinaPitch(double pitch_factor);

class OndinaAdapter final : public EngineAdapter {
 public:
  // Reads the settings now. `library`, `messages` and `sound` must not be null; `sound`
  // must outlive the adapter.
  OndinaAdapter(std::unique_ptr<frontend::MbrolaLibrary> library,
                std::unique_ptr<frontend::MessageBox> messages, PcmOutput* sound);
  ~OndinaAdapter() override;

  // Starts the front end (library, database, five files) and sets the factors from speed
  // and pitch whether or not the start succeeded. The voice number is ignored.
  bool Open(int voice, int speed, int pitch) override;
  // Waits, polling every 500 ms, while sound is queued; then stops and shuts the front end
  // down, unloading the library.
  void Close() override;
  // Makes the whole text into sound and queues it; returns once it is queued.
  void Speak(const std::string& text) override;
  // The sound output's answer; a pending key stops the sound and makes it false.
  bool Busy(bool after_open) override;
  void Stop() override;
  // Stops, then gives voice 1, the current speed and pitch and their ranges.
  void Params(TParamSAPI* params) override;
  int VoiceCount() override { return 1; }
  // Stops, then describes the single voice, whatever `voice` is.
  void VoiceInfo(int voice, TInfoSAPI* info) override;

  const OndinaSettings& settings() const { return settings_; }
  frontend::MbrolaOutput& output() { return output_; }
  const frontend::FrontEnd& front_end() const { return front_end_; }

 private:
  // Made first and destroyed last: the front end calls the library while it shuts down.
  std::unique_ptr<frontend::MbrolaLibrary> library_;
  std::unique_ptr<frontend::MessageBox> messages_;
  frontend::FrontEnd front_end_;
  frontend::MbrolaOutput output_;
  OndinaSettings settings_;
  bool open_ = false;
};

// The program's engine: the MBROLA library loaded by name (frontend/shared_mbrola.h),
// playing through `sound`, with the front end's messages shown through `messages`.
std::unique_ptr<EngineAdapter> MakeOndinaAdapter(PcmOutput* sound,
                                                 std::unique_ptr<frontend::MessageBox> messages);

}  // namespace tessaron

#endif  // TESSARON_ENGINES_ONDINA_ADAPTER_H_
