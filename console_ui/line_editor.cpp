#include "console_ui/line_editor.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/text.h"
#include "braille_display/focus.h"
#include "console/console.h"
#include "console_ui/edit_field.h"
#include "console_ui/screen_review.h"
#include "console_ui/speech_mode.h"
#include "console_ui/widget_keys.h"
#include "console_ui/widget_state.h"
#include "speech/numbers.h"
#include "speech/routing.h"
#include "speech/speech_control.h"

namespace tessaron {
namespace {

// A key as the editor reads it, with the modifiers it was typed with.
struct EditKey {
  WidgetKey key;
  bool shift = false;
  bool alt = false;

  // Ctrl+F9 with Alt held reviews the screen. A desktop takes Ctrl+Alt+F1..F12 to switch
  // virtual terminals, so Ctrl+Shift+F9 does the same (AltGr+F9 arrives as Ctrl+Alt+F9).
  bool IsScreenReview() const { return key.IsExtended(key::kCtrlF9) && (alt || shift); }
};

EditKey ReadEditKey() {
  EditKey k;
  unsigned char b = ReadKey();
  StopSpeech();  // every key silences speech at once
  k.shift = ShiftKeyHeld();
  k.alt = AltKeyHeld();
  if (b != 0) {
    k.key = WidgetKey{false, b};
    return k;
  }
  unsigned char c = ReadKey();
  // Ctrl+Alt+Q, W and E: a keyboard layout may follow them with the character it makes of
  // them, which is then the key.
  if (c >= 16 && c <= 18) {
    k.key = WidgetKey{false, ReadKey()};
  } else {
    k.key = WidgetKey{true, c};
  }
  return k;
}

bool IsPrintable(unsigned char b) {
  return (b >= 32 && b <= 126) || (b >= 128 && b <= 221) || b >= 224;
}

// Bytes below 32 would move the cursor or scroll if written; they are shown as "?".
std::string Shown(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 32) c = '?';
  }
  return shown;
}

void Write(std::string_view text) {
  const std::string shown = Shown(text);
  WriteBuf(shown.data(), static_cast<uint16_t>(shown.size()));
}

class LineEditor {
 public:
  LineEditor(const std::string& text, int column, int row, int max_length,
             std::string_view colours = {})
      : field_(text, std::min(max_length, kMaxFieldLength)),
        colours_(colours),
        initial_(field_.text()),
        // A place outside the screen is taken as the nearest cell of it, so the view never
        // runs past the row.
        column_(std::clamp(column, 1, kScreenColumns)),
        row_(std::clamp(row, 1, kScreenRows)),
        width_(std::max(0, std::min(79 - column_, field_.length()))) {}

  // The field is drawn on the screen alone: a reader of plain lines gets the text as it was
  // proposed and, when the editing left another one, that text, without the field's blanks
  // or its drawing after every key. Esc leaves nothing to read: its text is not taken.
  unsigned char Run() {
    const std::string proposed = field_.Trimmed();
    WriteStreamText(proposed);
    const ScreenOnly drawing;
    for (;;) {
      Display();
      const EditKey k = ReadEditKey();
      unsigned char result;
      if (Handle(k, &result)) {
        End();
        if (!k.key.Is(key::kEsc) && Text() != proposed) {
          WriteStreamText((proposed.empty() ? "" : "\r\n") + Text());
        }
        return result;
      }
    }
  }

  std::string Text() const { return field_.Trimmed(); }

 private:
  bool HasSelection() const { return sel_start_ != 0 && sel_end_ != 0 && sel_start_ != sel_end_; }
  void ClearSelection() { sel_start_ = sel_end_ = 0; }

  void Display() {
    const int cursor = field_.cursor();
    if (cursor < first_) first_ = cursor;
    if (first_ + width_ < cursor) first_ = cursor - width_;
    GotoXY(column_, row_);
    const std::string visible = field_.text().substr(first_ - 1, width_);
    const int lo = std::min(sel_start_, sel_end_) - first_;
    const int hi = std::max(sel_start_, sel_end_) - first_;
    const int from = std::clamp(lo, 0, width_), to = std::clamp(hi, 0, width_);
    if (HasSelection() && from < to) {
      Write(std::string_view(visible).substr(0, from));
      const uint8_t attr = GetTextAttr();
      TextBackground(8);
      Write(std::string_view(visible).substr(from, to - from));
      SetTextAttr(attr);
      Write(std::string_view(visible).substr(to));
    } else {
      WriteColoured(visible, first_);
    }
    ClrEol();
    GotoXY(column_ + cursor - first_, row_);
    // The whole field on the Braille display, as far as its text or the cursor goes.
    const std::string text = field_.Trimmed();
    braille_.Show(std::string_view(field_.text())
                      .substr(0, std::max(text.size(), static_cast<size_t>(cursor - 1))),
                  cursor);
  }

  void End() {
    GotoXY(column_, row_);
    WriteColoured(std::string_view(field_.text()).substr(0, width_), 1);
    GotoXY(column_, row_);
  }

  // Writes the part of the field that starts at position `from`, in the proposed colours
  // while the text is still the proposed one.
  void WriteColoured(std::string_view part, int from) {
    if (colours_.empty() || field_.text() != initial_) {
      Write(part);
      return;
    }
    const uint8_t attr = GetTextAttr();
    auto colour_at = [&](size_t i) -> uint8_t {
      const size_t at = static_cast<size_t>(from - 1) + i;
      return at < colours_.size() ? static_cast<uint8_t>(colours_[at]) : 0;
    };
    for (size_t i = 0; i < part.size();) {
      const uint8_t colour = colour_at(i);
      size_t j = i + 1;
      while (j < part.size() && colour_at(j) == colour) ++j;
      if (colour == 0) {
        SetTextAttr(attr);
      } else {
        SetTextAttr(static_cast<uint8_t>((attr & 0xF0) | (colour & 0x0F)));
      }
      Write(part.substr(i, j - i));
      i = j;
    }
    SetTextAttr(attr);
  }

  // The first key typed at once replaces a proposed text; moving first keeps it.
  void FirstKeyRule(bool printable) {
    if (first_key_ && field_.AnyNonBlankFrom(field_.cursor())) {
      PlayClick();
      PlayClick();
      if (printable) field_.BlankFrom(1);
    }
  }

  void InsertChar(unsigned char c) {
    if (!field_.Insert(c)) {
      PlayBuzz();
      return;
    }
    Display();
    if (TypedEcho()) SpeakLetter(c);
  }

  void DeleteAtCursor(bool announce) {
    unsigned char removed;
    if (!field_.Delete(&removed)) return;
    Display();
    if (announce) PlaySoundFile("_DEL");
    SpeakLetter(removed);
  }

  void Move(bool moved) { moved ? PlayClick() : PlayBuzz(); }

  // A routing key of the Braille display: the cursor goes to the cell's character, which is
  // said as a move onto it would say it.
  void RouteCursor() {
    const int position = braille_.TakeRoute();
    if (position == 0) return;
    field_.set_cursor(position);
    SpeakLetter(field_.At(field_.cursor()));
  }

  void DeleteWord() {
    const int cursor = field_.cursor();
    if (cursor > 1 && field_.At(cursor - 1) != ' ') Move(field_.PreviousWord());
    const int a = field_.cursor();
    Move(field_.NextWord());
    const int b = field_.cursor();
    Move(field_.PreviousWord());
    field_.set_cursor(a);
    for (int i = 0; i < b - a; ++i) DeleteAtCursor(i == 0);
  }

  void NextToken() {
    std::string token;
    if (!field_.NextToken(&token)) {
      PlayBuzz();
      return;
    }
    const unsigned char c = static_cast<unsigned char>(token[0]);
    if (IsDigit(c) || c == '-') {
      SpeakText(token);
    } else if (EditField::IsLetter(c)) {
      const std::string upper = UpperText(token);
      if (upper.find_first_not_of("BCDFGHJKLMNPQRSTVXZ") != std::string::npos) {
        SpeakText(token);
      } else {
        SpellText(token);  // a word without vowels is spelled
      }
    } else {
      SpellText(token);
    }
  }

  void ChangeSpeed() {
    PlaySoundFile("_VELOC");
    unsigned char last;
    // The last of the keys typed together; in plain lines the next key alone, as the keys
    // after it belong to what follows.
    do {
      last = ReadKeyEcho();
    } while (!PlainLines() && KeyPressed());
    if (last != key::kEsc && last != key::kEnter) {
      const std::string directory = SpeechSoundDirectory();
      // A speed whose voice data is missing leaves the working speed, and the user hears why.
      std::string why;
      if (RestartSpeech(last - 48, directory, &why) != 0) SpeakText(why);
    }
  }

  void Copy() {
    if (HasSelection()) {
      const int lo = std::min(sel_start_, sel_end_), hi = std::max(sel_start_, sel_end_);
      PutClipboardText(std::string_view(field_.text()).substr(lo - 1, hi - lo));
    } else {
      PutClipboardText(field_.Trimmed() + "\r\n");
    }
  }

  void Paste() {
    std::vector<char> buffer(field_.length() + 1, '\0');
    GetClipboardText(buffer.data(), buffer.size());
    std::string_view text(buffer.data(), std::strlen(buffer.data()));
    text = text.substr(0, std::min(text.find('\r'), text.find('\n')));
    if (first_key_) {
      PlayClick();
      PlayClick();
      field_.BlankFrom(1);
    }
    int from = field_.cursor(), to = field_.cursor();
    if (HasSelection()) {
      from = std::min(sel_start_, sel_end_);
      to = std::max(sel_start_, sel_end_);
    }
    field_.Replace(from, to, text);
    field_.set_cursor(from);
    sel_start_ = from;
    sel_end_ = std::min(from + static_cast<int>(text.size()), field_.length() + 1);
  }

  // Handles one key; true when it ends the editing, with the key in *result.
  bool Handle(const EditKey& ek, unsigned char* result) {
    const WidgetKey& k = ek.key;
    bool mark_end = false;
    if (k.extended) {
      if (k.code == key::kShiftInsert) {
      } else if (ek.shift && !ek.IsScreenReview()) {
        if (sel_start_ == 0) sel_start_ = field_.cursor();
        mark_end = true;
      } else if (k.code != key::kCtrlInsert) {
        ClearSelection();
      }
    } else if (k.code != 3 && k.code != 22) {
      ClearSelection();
    }
    const bool ends = k.extended ? HandleExtended(ek) : HandleByte(k.code);
    first_key_ = false;
    if (ends) {
      *result = k.code;
      return true;
    }
    if (mark_end) sel_end_ = field_.cursor();
    return false;
  }

  bool HandleExtended(const EditKey& ek) {
    const int cursor = field_.cursor();
    switch (ek.key.code) {
      case key::kDelete:
        if (HasSelection()) {
          const int lo = std::min(sel_start_, sel_end_), hi = std::max(sel_start_, sel_end_);
          field_.set_cursor(lo);
          PlaySoundFile("_DEL");
          for (int i = lo; i < hi; ++i) DeleteAtCursor(false);
        } else {
          DeleteAtCursor(true);
        }
        return false;
      case key::kLeft:
        if (cursor == 1) {
          PlayBuzz();
        } else {
          field_.set_cursor(cursor - 1);
          SpeakLetter(field_.At(cursor - 1));
        }
        return false;
      case key::kRight: {
        if (cursor > field_.length()) {
          PlayBuzz();
          return false;
        }
        const unsigned char passed = field_.At(cursor);
        field_.set_cursor(cursor + 1);
        if (ek.alt && EditField::IsLetter(passed)) {
          PlaySoundFile("_FON" + std::to_string(passed));
        } else {
          SpeakLetter(passed);
        }
        return false;
      }
      case key::kHome:
        field_.set_cursor(1);
        return false;
      case key::kEnd:
        field_.set_cursor(field_.AfterLastNonBlank());
        return false;
      case key::kCtrlLeft:
        Move(field_.PreviousWord());
        return false;
      case key::kCtrlRight:
        Move(field_.NextWord());
        return false;
      case key::kF1:
        NextToken();
        return false;
      case key::kCtrlF1:
        SpeakText(field_.Trimmed());
        return false;
      case key::kF4:
        SetTypedEcho(!TypedEcho());
        PlaySoundFile(TypedEcho() ? "_FALACI" : "_FALDLG");
        return false;
      case key::kCtrlF4:
        ChangeSpeed();
        return false;
      case key::kF8:
        SpeakTime();
        return false;
      case key::kCtrlF8:
        SpeakDate();
        return false;
      case key::kCtrlF9:
        if (!ek.IsScreenReview()) return true;
        ReviewScreen();
        return false;
      case key::kF12: {
        const std::string word = field_.WordAtCursor();
        if (word.empty()) {
          PlayBuzz();
        } else {
          OpenWord(word);
        }
        return false;
      }
      case key::kCtrlInsert:
        Copy();
        return false;
      case key::kShiftInsert:
        Paste();
        return false;
      case kBrailleRouteKey:
        RouteCursor();
        return false;
    }
    // Ctrl+Alt+digit is ignored; any other function or navigation key ends the editing.
    return !(ek.key.code >= 120 && ek.key.code <= 129);
  }

  bool HandleByte(unsigned char b) {
    const int cursor = field_.cursor();
    if (IsPrintable(b)) {
      FirstKeyRule(true);
      InsertChar(b);
      return false;
    }
    switch (b) {
      case key::kEnter:
      case 10:
      case key::kEsc:
      case key::kTab:
        return true;
      case key::kBackspace:
        if (cursor == 1) {
          PlayBuzz();
        } else {
          field_.set_cursor(cursor - 1);
          DeleteAtCursor(true);
        }
        return false;
      case 127:
        DeleteWord();
        return false;
      case 11:  // Ctrl+K
        SpeakText(std::to_string(cursor));
        return false;
      case 28:  // Ctrl+\ .
        DialTones(field_.text());
        return false;
      case 4:  // Ctrl+D
        field_.BlankFrom(cursor);
        PlaySoundFile("_APFCPO");
        return false;
      case 19:  // Ctrl+S
        field_.Assign(std::string_view(field_.text()).substr(cursor - 1));
        field_.set_cursor(1);
        PlaySoundFile("_APICPO");
        return false;
      case 25:  // Ctrl+Y
        field_.BlankFrom(1);
        field_.set_cursor(1);
        PlaySoundFile("_CPOAPA");
        return false;
      case 21:  // Ctrl+U
        field_.Assign(initial_);
        field_.set_cursor(1);
        for (int i = 0; i < 3; ++i) PlayBuzz();
        return false;
      case 3:  // Ctrl+C
        Copy();
        return false;
      case 22:  // Ctrl+V
        Paste();
        return false;
      case 222:
        while (IsSpeaking()) WaitMessage();
        SpeakText(field_.Trimmed());
        return false;
      case 223:
        return false;
    }
    FirstKeyRule(false);  // the other control bytes
    return false;
  }

  EditField field_;
  const std::string colours_;
  const std::string initial_;
  const int column_, row_, width_;
  int first_ = 1;
  int sel_start_ = 0, sel_end_ = 0;
  bool first_key_ = true;
  BrailleFocus braille_{true};
};

}  // namespace

bool TypedEcho() { return Widgets().typed_echo(); }
void SetTypedEcho(bool on) { Widgets().set_typed_echo(on); }

unsigned char ReadLineSpoken(std::string* text, int column, int row, int max_length) {
  return ReadLineSpoken(text, column, row, max_length, {});
}

unsigned char ReadLineSpoken(std::string* text, int column, int row, int max_length,
                             std::string_view colours) {
  LineEditor editor(*text, column, row, max_length, colours);
  const unsigned char k = editor.Run();
  *text = editor.Text();
  return k;
}

void ReadTypedLine(std::string* text) {
  text->clear();
  const int column = std::min(WhereX(), kScreenColumns), row = WhereY();
  const unsigned char k = ReadLineSpoken(text, column, row, 255);
  if (k == key::kEsc) {
    const ScreenOnly clearing;
    const std::string blanks(std::max(0, std::min(79 - column, 255)), ' ');
    WriteBuf(blanks.data(), static_cast<uint16_t>(blanks.size()));
    GotoXY(column, row);
    text->clear();
  }
  WriteBuf("\r\n", 2);
}

}  // namespace tessaron
