/*
 * Draws the entries in a fixed box and moves a current index through them in response to widget
 * keys, speaking each entry reached and showing it on Braille. Only the rows from first_ to first_
 * + rows_ - 1 are drawn, and Show moves that window when the current index leaves it. Between keys
 * the index may rest one step outside the list, at -1 or at the count, which buzzes and makes
 * Enter answer nothing. Marks are written into the caller's entries.
 */
#include "console_ui/file_list.h"

#include <algorithm>

#include "base/text.h"
#include "braille_display/focus.h"
#include "console/console.h"
#include "console_ui/widget_keys.h"
#include "speech/routing.h"
#include "speech/speech_control.h"

namespace tessaron {
namespace {

constexpr uint8_t kBoxBackground = 6;   // brown
constexpr uint8_t kNameColour = 15;     // white
constexpr uint8_t kMarkedColour = 2;    // green
constexpr uint8_t kCurrentColour = 14;  // yellow

class FileList {
 public:
  // A box one row high gets no blank before the names.
  FileList(std::vector<TMySearchRec>& entries, const FileListBox& box)
      : entries_(entries),
        box_(box),
        width_(box.right - box.left + 1),
        rows_(box.bottom - box.top + 1),
        prefix_(rows_ > 1 ? " " : ""),
        count_(static_cast<int>(entries.size())) {}

  // Each pass waits for speech to end, reads one key and redraws the current entry in its plain
  // colour before handling it, so the yellow highlight follows the index.
  unsigned char Run(int* current) {
    TextBackground(kBoxBackground);
    DrawAll();
    Announce(WidgetKey{});
    for (;;) {
      while (IsSpeaking()) WaitMessage();
      const WidgetKey k = ReadWidgetKey();
      const bool shift = ShiftKeyHeld();
      DrawEntry(current_, false);
      if (k.Is(key::kEnter) || k.Is(key::kEsc) || k.Is(key::kTab)) {
        // On Enter the chosen entry stays yellow and the text colour goes back to white for what
        // is written next.
        if (k.Is(key::kEnter) && InList(current_)) {
          DrawEntry(current_, true);
          TextColor(kNameColour);
        }
        *current = current_;
        return k.code;
      }
      Handle(k, shift);
      // Keys may push the index anywhere; holding it to -1..count means one step back always
      // returns to the list.
      current_ = std::clamp(current_, -1, count_);
      if (!InList(current_)) {
        PlayBuzz();
        // Off the list nothing is announced and the cursor is parked in the box's last cell.
        GotoXY(box_.right, box_.bottom);
      } else {
        Announce(k);
      }
    }
  }

 private:
  bool InList(int i) const { return i >= 0 && i < count_; }
  int LastVisible() const { return first_ + rows_ - 1; }

  // Entry i on its row in its colour (the current one in yellow, without trailing blanks).
  void DrawEntry(int i, bool current) {
    // Rows outside the visible window, and indexes outside the list, are skipped.
    const int row = box_.top + i - first_;
    if (!InList(i) || row < box_.top || row > box_.bottom) return;
    GotoXY(box_.left, row);
    const TMySearchRec& e = entries_[i];
    TextColor(current ? kCurrentColour : e.Marked ? kMarkedColour : kNameColour);
    std::string text = prefix_ + e.name;
    // Other rows are padded to the full width so a shorter name covers the one drawn before; every
    // row is then cut to the width.
    if (!current) text.resize(std::max<size_t>(width_, text.size()), ' ');
    text.resize(std::min<size_t>(text.size(), width_));
    for (char& c : text) {
      if (static_cast<unsigned char>(c) < 32) c = '?';
    }
    WriteBuf(text.data(), static_cast<uint16_t>(text.size()));
  }

  void DrawAll() {
    // Only visible rows are drawn, so each key costs in proportion to the box height, not the list
    // length.
    for (int i = first_; i <= std::min(LastVisible(), count_ - 1); ++i) DrawEntry(i, false);
  }

  // Makes the current entry visible, redrawing the box when the view moves.
  void Show() {
    // The window moves the least needed: with 10 rows, first_ 0 and current 12, first becomes 12 -
    // 10 + 1 = 3.
    int first = first_;
    if (current_ < first) first = current_;
    if (current_ > first + rows_ - 1) first = current_ - rows_ + 1;
    if (first != first_) {
      first_ = first;
      DrawAll();
    }
  }

  // Expects the index in the list, since the entry is taken without a check; Right spells the
  // name, Left the short name, and any other key speaks it, after a buzz when it is marked.
  void Announce(const WidgetKey& k) {
    Show();
    DrawEntry(current_, true);
    GotoXY(box_.left, box_.top + current_ - first_);
    const TMySearchRec& e = entries_[current_];
    braille_.Show(e.name, 0);
    if (k.IsExtended(key::kRight)) {
      SpellText(e.name);
    } else if (k.IsExtended(key::kLeft)) {
      SpellText(e.short_name);
    } else {
      if (e.Marked) PlayBuzz();
      SpeakText(e.name);
    }
  }

  // With Shift the entry left is drawn again so that its new mark shows.
  void Down(bool shift) {
    // Shift+Down marks the entry left and the one below, buzzing only when the one left was
    // unmarked; the one below is drawn later by Announce.
    if (shift && InList(current_)) {
      if (!entries_[current_].Marked) PlayBuzz();
      entries_[current_].Marked = 1;
      if (InList(current_ + 1)) entries_[current_ + 1].Marked = 1;
      DrawEntry(current_, false);
    }
    ++current_;
  }

  void Up(bool shift) {
    // Shift+Up clears only the entry left, clicking when it was marked.
    if (shift && InList(current_)) {
      if (entries_[current_].Marked) PlayClick();
      entries_[current_].Marked = 0;
      DrawEntry(current_, false);
    }
    --current_;
  }

  void MarkRange(int from, int to, unsigned char mark) {
    for (int i = std::max(from, 0); i <= std::min(to, count_ - 1); ++i) entries_[i].Marked = mark;
  }

  // Searches from the entry after the current one to the end with ASCII case folding; with no
  // match the index goes past the end and buzzes. The letter is kept for Ctrl+F5.
  void Search(unsigned char c) {
    search_char_ = c;
    for (int i = std::max(current_ + 1, 0); i < count_; ++i) {
      if (!entries_[i].name.empty() && AsciiUpper(entries_[i].name[0]) == AsciiUpper(c)) {
        current_ = i;
        return;
      }
    }
    current_ = count_;
  }

  void Handle(const WidgetKey& k, bool shift) {
    if (k.extended) {
      switch (k.code) {
        case key::kDown:
          return Down(shift);
        case key::kUp:
          return Up(shift);
        case key::kPageDown:
          // Ten single steps, so Shift marks each entry passed; the loop stops once the index is
          // one past an end.
          for (int i = 0; i < 10 && current_ < count_; ++i) Down(shift);
          return;
        case key::kPageUp:
          for (int i = 0; i < 10 && current_ >= 0; ++i) Up(shift);
          return;
        case key::kHome:
        case key::kCtrlPageUp:
          if (shift) {
            // Shift+Home clears marks from the first entry to the current one; Shift+End sets them
            // from the current one to the last.
            MarkRange(0, current_, 0);
            PlayBuzz();
            DrawAll();
          }
          current_ = 0;
          return;
        case key::kEnd:
        case key::kCtrlPageDown:
          if (shift) {
            MarkRange(current_, count_ - 1, 1);
            PlayBuzz();
            DrawAll();
          }
          current_ = count_ - 1;
          return;
        case key::kF5: {
          const WidgetKey c = ReadWidgetKey();
          // The letter is the next key read; an extended key there is dropped.
          if (!c.extended) Search(c.code);
          return;
        }
        case key::kCtrlF5:
          Search(search_char_);
          return;
        case key::kLeft:
        case key::kRight:
          return;  // spelled by the announcement
      }
    } else if (InList(current_)) {
      switch (k.code) {
        case ' ':
          entries_[current_].Marked ^= 1;
          return;
        case '+':
          entries_[current_].Marked = 1;
          return;
        case '-':
          entries_[current_].Marked = 0;
          return;
      }
    }
    // "*" marks and "/" unmarks every entry, even with the index off the list.
    if (k.Is('*') || k.Is('/')) {
      MarkRange(0, count_ - 1, k.Is('*') ? 1 : 0);
      DrawAll();
      return;
    }
    // Mark keys off the list change nothing and leave the index outside.
    if (k.Is(' ') || k.Is('+') || k.Is('-')) return;
    // Any other key: the box again and the entry again, from the nearest end when there was
    // none.
    current_ = std::clamp(current_, 0, count_ - 1);
    DrawAll();
  }

  std::vector<TMySearchRec>& entries_;
  const FileListBox box_;
  const int width_, rows_;
  const std::string prefix_;
  const int count_;
  // Index of the entry on the box's top row.
  int first_ = 0;
  int current_ = 0;
  // Last letter given to F5; 0 until one is.
  unsigned char search_char_ = 0;
  BrailleFocus braille_{false};
};

}  // namespace

unsigned char RunFileList(std::vector<TMySearchRec>& entries, const FileListBox& box,
                          int* current) {
  return FileList(entries, box).Run(current);
}

}  // namespace tessaron
