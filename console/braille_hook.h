// The seam where the Braille chord keyboard plugs into the console's key handling. The
// console reads the configured mode with the display settings and hands it to the installed
// keyboard when the surface opens; with no keyboard installed the mode is ignored, so
// letters are never swallowed by a keyboard that does not exist.
#ifndef TESSARON_CONSOLE_BRAILLE_HOOK_H_
#define TESSARON_CONSOLE_BRAILLE_HOOK_H_

namespace tessaron {

class BrailleKeyboard {
 public:
  virtual ~BrailleKeyboard() = default;
  // 0 = off; the console ignores typed spaces and ASCII letters while this is not 0.
  virtual int Mode() const = 0;
  // Applies a mode (may sound tones). Called at surface creation with the configured mode
  // and with 0 on Ctrl+Alt+F12 (or Ctrl+Shift+F12).
  virtual void SetBrailleMode(int mode) = 0;
  // Ctrl+Alt+F11 (or Ctrl+Shift+F11): the mode after the current one.
  virtual void StepBrailleMode() = 0;
  // Key down without Ctrl while Mode() != 0; true when the key was a dot key and is taken.
  virtual bool BrailleKeyDown(int vk) = 0;
  // Every key up while Mode() != 0; ctrl tells whether Ctrl was held.
  virtual bool BrailleKeyUp(int vk, bool ctrl) = 0;
};

// Installs the keyboard (not owned; nullptr removes it). It must outlive its installation.
void InstallBrailleKeyboard(BrailleKeyboard* keyboard);

// Queues one character typed on the Braille keyboard; dropped (false) when more than 63
// bytes are queued.
bool QueueBrailleChar(unsigned char ch);

// Asks the open surface to report key releases (on) or to stop (off), as chords need the
// moment each key goes up. True when it reports them: a window always does; a terminal only
// where it speaks the keyboard protocol that reports releases; no surface never does.
bool ReportKeyReleases(bool on);

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_BRAILLE_HOOK_H_
