// The espeak-ng engine: the adapter of engine type 4 and of every type other than 3, 5 and
// 54. Each espeak-ng voice is one mode, named with its language in English words
// ("Portuguese (Brazil)"); the list puts, for each of the program's six languages, the
// variant a Brazilian user most likely wants first. Speed is in words per minute and pitch
// from 0 to 100, espeak-ng's own units. espeak-ng's samples go to the sound output it is
// given (the wave player), so a key silences them and tests capture them. A text is
// synthesized in whole sentences, so it sounds as espeak-ng says it in one go. Only
// espeak_adapter.cpp sees espeak-ng.
#ifndef TESSARON_ENGINES_ESPEAK_ADAPTER_H_
#define TESSARON_ENGINES_ESPEAK_ADAPTER_H_

#include <memory>

#include "base/pcm_output.h"
#include "engines/engine_adapter.h"

namespace tessaron {

// espeak-ng keeps one engine per process: make one adapter at a time. `output` must not be
// null and must outlive the adapter.
std::unique_ptr<EngineAdapter> MakeEspeakAdapter(PcmOutput* output);

}  // namespace tessaron

#endif  // TESSARON_ENGINES_ESPEAK_ADAPTER_H_
