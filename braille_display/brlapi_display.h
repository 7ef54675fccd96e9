// The Braille display BRLTTY drives, through BrlAPI. The program takes it for its own
// window (console/window_id.h), taken again when the window opens or closes, or for its
// terminal (the virtual console, or the terminal window WINDOWID names) or, where that
// cannot be told, for the place the environment gives (WINDOWPATH, XDG_VTNR); BRLTTY
// gives it back to the screen reader while the user is elsewhere. Of the display's keys
// the program takes panning and routing; the others keep working the screen reader.
//
// All BrlAPI calls run on a thread of the display's own: it connects in the background
// (the program's start never waits for it), tries again every few seconds while no
// BRLTTY answers (so a BRLTTY started later is found), and drops a display that goes away
// without a word. Destroying it waits at most a fraction of a second for that thread.
#ifndef TESSARON_BRAILLE_DISPLAY_BRLAPI_DISPLAY_H_
#define TESSARON_BRAILLE_DISPLAY_BRLAPI_DISPLAY_H_

#include <memory>

#include "braille_display/braille_display.h"

namespace tessaron {

// Null when the program was built without BrlAPI.
std::unique_ptr<BrailleDisplay> MakeBrlapiDisplay();

}  // namespace tessaron

#endif  // TESSARON_BRAILLE_DISPLAY_BRLAPI_DISPLAY_H_
