/*
 * Gives the jobs the current TranslationRecord's state and stops the process when no record
 * exists.
 */
#include "app/translation_state.h"

namespace tessaron {

TranslationState& Translation() { return Current<TranslationState>::Required("translation state"); }

}  // namespace tessaron
