/*
 * The display is wanted unless LINHA in [BRAILLE] starts with N or n; an empty value counts as
 * wanted.
 */
#include "braille_display/display_setting.h"

#include <string>

#include "base/config.h"

namespace tessaron {

bool BrailleDisplayWanted() {
  const std::string value = ConfigValue("BRAILLE", "LINHA");
  return value.empty() || (value[0] != 'N' && value[0] != 'n');
}

}  // namespace tessaron
