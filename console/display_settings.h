// The console's look, read from sections VIDEO and BRAILLE of the family configuration file
// just before the surface opens. Parsing is pure (profile text and work area in), so every
// rule is table-testable; LoadDisplaySettings only adds the file read.
#ifndef TESSARON_CONSOLE_DISPLAY_SETTINGS_H_
#define TESSARON_CONSOLE_DISPLAY_SETTINGS_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessaron {

// The usable part of the desktop, in pixels; the default font size is scaled from it.
struct WorkArea {
  int width = 1024;
  int height = 734;
};

struct Rgb {
  uint8_t red, green, blue;
};

// The sixteen colours an attribute nibble names (after remapping).
extern const std::array<Rgb, 16> kConsolePalette;

struct DisplaySettings {
  // Entry n is the palette index shown for attribute nibble n; above 15 shows black.
  std::array<uint8_t, 16> color_remap = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  bool colors_fixed = false;    // CORESFIXAS: TextColor and TextBackground change nothing
  bool slow_scroll = false;     // LENTO: scroll by copying pixels instead of repainting
  uint8_t default_attr = 0x0F;  // CORFUNDO << 4 | CORLETRA: the first TextAttr
  int braille_mode = 0;         // BRAILLE/MODO, 0..3 as read
  int zoom = 2;                 // AMPLIF: magnifier factor, always at least 1
  std::string font_face = "Lucida Console";  // FONTE (cp1252); empty lets the surface choose
  // LARGURALETRA and ALTURALETRA in pixels, taken as read: 0 or less (a nonsense value)
  // leaves the size to the surface (a width from the height, a height of its own choice).
  int font_width = 13;
  int font_height = 28;
  int font_weight = 700;   // PESOLETRA; 0 is the system's default weight
  bool maximised = false;  // CANTOTELA not starting with S
  bool terminal = false;   // TERMINAL=S: use the terminal surface even when a display exists
};

// The colour of attribute nibble `nibble` (0..15) under `settings`' remapping.
Rgb NibbleColor(const DisplaySettings& settings, int nibble);

// Settings from the text of a profile file (cp1252) and the work area.
DisplaySettings ParseDisplaySettings(std::string_view profile_text, WorkArea work_area);

// Settings from the family configuration file (FamilyConfigFile()); a missing file gives
// the defaults.
DisplaySettings LoadDisplaySettings(WorkArea work_area);

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_DISPLAY_SETTINGS_H_
