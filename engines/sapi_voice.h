// What the Windows voices' adapter (engines/sapi_adapter.h) needs of the Windows speech
// service, as an interface of ours: the real one (engines/sapi_voice_win32.h) is the only
// code that sees COM, and the adapter's logic runs over a fake in the tests of every build.
#ifndef TESSARON_ENGINES_SAPI_VOICE_H_
#define TESSARON_ENGINES_SAPI_VOICE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "engines/service_voice_info.h"

namespace tessaron {

// One voice object of the service and the voices installed. Main thread only.
class SapiVoice {
 public:
  SapiVoice() = default;
  SapiVoice(const SapiVoice&) = delete;
  SapiVoice& operator=(const SapiVoice&) = delete;
  virtual ~SapiVoice() = default;

  // Makes a new voice object, releasing any earlier one. False when the service or its
  // voice class is not installed.
  virtual bool Create() = 0;
  // Releases the voice object, silencing it.
  virtual void Release() = 0;

  // The installed voices in the service's order, listed anew on each call: for each, the
  // attributes "Name", "Language", "Vendor" and "Gender" its token has (cp1252); one that
  // cannot be read is absent. Needs no voice object.
  virtual std::vector<VoiceAttributes> Voices() = 0;
  // Selects voice `index` (0-based) of the order Voices() gives. False when refused.
  virtual bool SelectVoice(size_t index) = 0;

  // The rate, -10 (slowest) to 10 (fastest), and the volume, 0 to 100. False when the
  // voice refuses or cannot tell.
  virtual bool SetRate(int rate) = 0;
  virtual bool GetRate(int* rate) = 0;
  virtual bool SetVolume(int volume) = 0;

  // Asks for the notice of the end of each text. False when the voice cannot give it.
  virtual bool WatchEnds() = 0;
  // Queues UTF-8 text, spoken asynchronously and never read as markup; *stream is its
  // number, the one its end notice carries. False when the voice refused it.
  virtual bool Speak(const std::string& utf8, uint32_t* stream) = 0;
  // Silences the text being spoken and drops those queued.
  virtual bool Purge() = 0;
  // Waits at most `wait_ms` for the voice's notices, then appends to *ended the numbers of
  // the texts whose end it has reported since the last call.
  virtual void TakeEnded(int wait_ms, std::vector<uint32_t>* ended) = 0;
};

}  // namespace tessaron

#endif  // TESSARON_ENGINES_SAPI_VOICE_H_
