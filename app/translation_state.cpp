#include "app/translation_state.h"

namespace tessaron {

TranslationState& Translation() {
  static TranslationState state;
  return state;
}

}  // namespace tessaron
