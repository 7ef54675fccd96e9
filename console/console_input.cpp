// The keyboard half of the console: input events into the key queue, KeyPressed, ReadKey
// with its caret, the line input behind std::cin, and the Braille keyboard seam.
#include <algorithm>
#include <cstdlib>

#include "console/console.h"
#include "console/console_core.h"
#include "console/key_translate.h"

namespace tessaron {
namespace {

bool BrailleOn(const ConsoleCore& c) { return c.braille && c.braille->Mode() != 0; }

// The Braille keyboard's keys are keys by place (F D S J K L and the space bar wherever the
// layout puts its letters): the surface's position of the key when it knows one.
int BrailleKey(const InputEvent& event) {
  return event.position != kVkNone ? event.position : event.vk;
}

// The window's close request, and standard input at its end once every key before that end
// has been read: the program ends normally, as DoneConsole ends it, with the code the
// program set for such an end.
[[noreturn]] void EndAsClosed() { DoneConsole(Core().closing_exit_code); }

void HandleKeyDown(ConsoleCore& c, const InputEvent& event) {
  std::function<bool(int)> braille_takes;
  if (BrailleOn(c)) {
    braille_takes = [&c, &event](int) { return c.braille->BrailleKeyDown(BrailleKey(event)); };
  }
  KeyAction action = TranslateKeyDown(event.vk, event.mods, braille_takes);
  switch (action.kind) {
    case KeyAction::kBreak:
      EndProgram(255);
    case KeyAction::kBrailleOff:
      if (c.braille) c.braille->SetBrailleMode(0);
      break;
    case KeyAction::kBrailleNext:
      if (c.braille) c.braille->StepBrailleMode();
      break;
    case KeyAction::kExtended:
      c.keys.PushExtended(action.code);
      break;
    case KeyAction::kChar:
      c.keys.PushChar(action.code);
      break;
    case KeyAction::kNothing:
    case KeyAction::kBrailleTook:
      break;
  }
}

}  // namespace

void HandleInput(const InputEvent& event) {
  ConsoleCore& c = Core();
  if (event.type == InputType::kKeyDown || event.type == InputType::kKeyUp ||
      event.type == InputType::kCharacter) {
    c.held_mods = event.mods;
  }
  switch (event.type) {
    case InputType::kKeyDown:
      HandleKeyDown(c, event);
      break;
    case InputType::kKeyUp:
      if (BrailleOn(c)) {
        c.braille->BrailleKeyUp(BrailleKey(event), (event.mods & (kModCtrl | kModAltGr)) != 0);
      }
      break;
    case InputType::kCharacter: {
      KeyAction action = TranslateCharacter(event.ch, event.mods, BrailleOn(c));
      if (action.kind == KeyAction::kChar) c.keys.PushChar(action.code);
      break;
    }
    case InputType::kFocusGained:
    case InputType::kFocusLost:
      c.has_focus = event.type == InputType::kFocusGained;
      UpdateCaret();
      break;
    case InputType::kCloseRequest:
      // A normal end: queued keys are read away by DoneConsole, the exit code stays 0.
      if (!c.closing) EndAsClosed();
      break;
    case InputType::kQuit:
      EndProgram(255);
    case InputType::kExpose:
      if (c.surface) c.surface->Redraw();
      break;
    case InputType::kInputEnded:
      c.input_ended = true;
      break;
  }
}

void UpdateCaret() {
  ConsoleCore& c = Core();
  if (!c.surface) return;
  if (c.waiting_for_key && c.has_focus) {
    c.surface->ShowCaret(c.screen.column(), c.screen.row());
    c.caret_shown = true;
  } else if (c.caret_shown) {
    c.surface->HideCaret();
    c.caret_shown = false;
  }
}

bool KeyPressed() {
  InitConsole();
  PumpMessages();
  return !Core().keys.empty();
}

bool TakeEscapeKey() {
  KeyPressed();
  KeyQueue& keys = Core().keys;
  if (PlainLines()) return keys.TakeFirst(27);
  return keys.Take(27);
}

unsigned char ReadKey() {
  ConsoleCore& c = Core();
  if (!KeyPressed()) {
    c.waiting_for_key = true;
    UpdateCaret();
    do {
      if (c.input_ended) EndAsClosed();  // a key that can never come
      // Asked for a key while the program is already ending (from an exit handler): no
      // surface will come back, and exit handlers must not run twice.
      if (!c.surface) std::_Exit(255);
      WaitMessage();
    } while (!KeyPressed());
    c.waiting_for_key = false;
    UpdateCaret();
  }
  return c.keys.Pop();
}

uint16_t ReadBuf(char* buffer, uint16_t capacity) {
  uint16_t i = 0;
  for (;;) {
    unsigned char b = ReadKey();
    if (b == 13) break;
    if (b == 8) {
      if (i > 0) {
        --i;
        WriteChar(8);
      }
    } else if (b >= 32 && i + 2 < capacity) {
      buffer[i++] = static_cast<char>(b);
      WriteChar(static_cast<char>(b));
    }
  }
  // A buffer too small for the line end gets as much of it as fits.
  const char kLineEnd[2] = {13, 10};
  uint16_t end = static_cast<uint16_t>(std::min<int>(2, capacity - i));
  std::copy(kLineEnd, kLineEnd + end, buffer + i);
  WriteBuf(kLineEnd, 2);
  return static_cast<uint16_t>(i + end);
}

bool ShiftKeyHeld() { return (Core().held_mods & kModShift) != 0; }

bool AltKeyHeld() { return (Core().held_mods & (kModAlt | kModAltGr)) != 0; }

void InstallBrailleKeyboard(BrailleKeyboard* keyboard) { Core().braille = keyboard; }

bool QueueBrailleChar(unsigned char ch) { return Core().keys.PushBraille(ch); }

bool QueueExtendedKey(unsigned char code) { return Core().keys.PushExtended(code); }

bool ReportKeyReleases(bool on) {
  ConsoleCore& c = Core();
  return c.surface != nullptr && c.surface->ReportKeyReleases(on);
}

}  // namespace tessaron
