// The build without BrlAPI (TESSARON_BRLAPI=OFF, or a system without libbrlapi): no display.
#include "braille_display/brlapi_display.h"

namespace tessaron {

std::unique_ptr<BrailleDisplay> MakeBrlapiDisplay() { return nullptr; }

}  // namespace tessaron
