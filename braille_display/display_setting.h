// Whether the program uses a Braille display: on unless the user turns it off with
// LINHA=N ("linha braille", the display) in section [BRAILLE] of KORVAL.INI, the section
// the Braille chord keyboard's MODO shares. Read once, when the display starts.
#ifndef TESSARON_BRAILLE_DISPLAY_DISPLAY_SETTING_H_
#define TESSARON_BRAILLE_DISPLAY_DISPLAY_SETTING_H_

namespace tessaron {

bool BrailleDisplayWanted();

}  // namespace tessaron

#endif  // TESSARON_BRAILLE_DISPLAY_DISPLAY_SETTING_H_
