#include "console_ui/option_selector.h"

#include <algorithm>
#include <vector>

#include "braille_display/focus.h"
#include "console/console.h"
#include "console_ui/saved_area.h"
#include "console_ui/widget_keys.h"
#include "console_ui/widget_state.h"
#include "speech/routing.h"
#include "speech/speech_control.h"

namespace tessaron {
namespace {

constexpr uint8_t kOptionColour = 15;    // white
constexpr uint8_t kSelectedColour = 14;  // yellow

using Menu = OptionMenu;

// The one menu of the program: a menu is open from BeginOptions to the end of ChooseOption.
Menu& TheMenu() { return Widgets().menu(); }

std::string Shown(const std::string& text, int width, bool padded) {
  std::string shown = padded ? text + std::string(81, ' ') : text;
  shown.resize(std::min<size_t>(shown.size(), width));
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 32) c = '?';
  }
  return shown;
}

// Option i (1-based) on its row, when that row is inside the box.
void DrawOption(const Menu& m, int i, uint8_t colour, bool padded) {
  const int row = m.top + i - m.first;
  if (i < 1 || i > static_cast<int>(m.options.size()) || row < m.top || row > m.bottom) return;
  GotoXY(m.left, row);
  TextColor(colour);
  const std::string shown = Shown(m.options[i - 1].Text, m.width, padded);
  WriteBuf(shown.data(), static_cast<uint16_t>(shown.size()));
}

void DrawAll(const Menu& m) {
  for (int i = m.first; i <= static_cast<int>(m.options.size()); ++i) {
    DrawOption(m, i, kOptionColour, true);
  }
}

// Brings option i into the box, drawing everything again when the view moves.
void ScrollTo(Menu& m, int i) {
  int first = m.first;
  if (i < first) first = i;
  while (m.top + i - first > m.bottom) ++first;
  if (first != m.first) {
    m.first = first;
    DrawAll(m);
  }
}

void Announce(const TOpcoes& o, const WidgetKey& k) {
  if (k.IsExtended(key::kRight)) {
    SpellText(o.Text);
  } else if (!o.Key.empty() && RecordingExists(o.Key)) {
    PlaySoundFile(o.Key);
  } else {
    SpeakText(o.Text);
  }
}

bool IsSearchKey(unsigned char b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '*' ||
         b == '+' || b == '-' || b == '/' || (b >= 1 && b <= 26);
}

unsigned char Upper(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

bool StartsWith(const TOpcoes& option, unsigned char c) {
  const size_t start = option.Text.find_first_not_of(' ');
  return start != std::string::npos &&
         Upper(static_cast<unsigned char>(option.Text[start])) == Upper(c);
}

// The next option after i whose text, without its leading blanks, starts with c. The letter
// of the only option it names keeps that option: menus whose options are "L - ...",
// "A - ..." are chosen by their letters, and their first option is selected from the start.
int Search(const Menu& m, int i, unsigned char c) {
  const int count = static_cast<int>(m.options.size());
  for (int j = (i > count ? 1 : i + 1); j <= count; ++j) {
    if (StartsWith(m.options[j - 1], c)) return j;
  }
  if (i >= 1 && i <= count && StartsWith(m.options[i - 1], c) &&
      std::ranges::count_if(m.options, [c](const TOpcoes& o) { return StartsWith(o, c); }) == 1) {
    return i;
  }
  return count + 1;
}

// In plain lines the options, each on its own line, after the prompt's line.
void ListOptions(const Menu& m) {
  std::string lines = "\r\n";
  for (const TOpcoes& o : m.options) lines += o.Text + "\r\n";
  WriteStreamText(lines);
}

}  // namespace

void ReserveLines(int n) {
  const int column = WhereX();
  const ScreenOnly room_on_the_screen;  // no empty lines for a reader of plain lines
  for (int i = 0; i < n; ++i) WriteBuf("\r\n", 2);
  GotoXY(column, std::max(1, WhereY() - n));
}

void BeginOptions(int column, int row, int width, int height, uint8_t colour) {
  Menu& m = TheMenu();
  // A box wider or taller than the screen is cut to it.
  width = std::clamp(width, 1, kScreenColumns - 1);
  height = std::clamp(height, 1, kScreenRows);
  if (column + width > kScreenColumns) column = kScreenColumns - width;
  column = std::clamp(column, 1, kScreenColumns);
  if (row + height > kScreenRows) row = kScreenRows - height + 1;
  row = std::clamp(row, 1, kScreenRows);
  m.saved.Save(column, row, column + width - 1, std::min(row + height - 1, kScreenRows));
  TextBackground(colour);
  m.options.clear();
  m.first = 1;
  m.left = column;
  m.top = row;
  m.width = width;
  m.bottom = std::min(row + height - 1, kScreenRows);
}

void AddOption(std::string_view key, std::string_view text) {
  Menu& m = TheMenu();
  m.options.push_back(
      TOpcoes{static_cast<int32_t>(m.options.size() + 1), std::string(key), std::string(text)});
}

int ChooseOption() {
  Menu& m = TheMenu();
  m.chosen.clear();
  const int count = static_cast<int>(m.options.size());
  // The box is drawn, moved over and put back on the screen; a reader of plain lines gets
  // the options once, then each option the selection reaches.
  const ScreenOnly drawing;
  BrailleFocus braille(false);
  ListOptions(m);
  DrawAll(m);
  int i = 1;
  int shown = 0;         // the option drawn in yellow
  WidgetKey k{true, 0};  // no key yet: option 1 is announced
  bool opening = true;   // the selection has not moved yet
  bool ended = false;
  for (;;) {
    DrawOption(m, shown, kOptionColour, false);
    shown = 0;
    if (k.Is(key::kEnter) || k.Is(key::kEsc)) {
      ended = true;
    } else if (k.extended) {
      switch (k.code) {
        case key::kDown:
          ++i;
          break;
        case key::kUp:
          --i;
          break;
        case key::kPageDown:
          i += 10;
          break;
        case key::kPageUp:
          i -= 10;
          break;
        case key::kHome:
        case key::kCtrlPageUp:
          i = 1;
          break;
        case key::kEnd:
        case key::kCtrlPageDown:
          i = count;
          break;
      }
    } else if (IsSearchKey(k.code)) {
      i = Search(m, i, k.code);
    }
    i = std::clamp(i, 0, count + 1);
    if (i < 1 || i > count) {
      PlayBuzz();  // no wrap-around; the next move the other way comes back to the end
    } else if (!ended) {
      ScrollTo(m, i);
      DrawOption(m, i, kSelectedColour, false);
      shown = i;
      GotoXY(m.left, m.top + i - m.first);
      if (!opening) WriteStreamText(m.options[i - 1].Text + "\r\n");
      braille.Show(m.options[i - 1].Text, 0);
      Announce(m.options[i - 1], k);
    }
    if (ended) break;
    opening = false;
    k.extended = false;
    k.code = ReadKey();
    StopSpeech();
    if (k.code == 0) k = WidgetKey{true, ReadKey()};
  }
  int result = 0;
  if (k.Is(key::kEnter) && i >= 1 && i <= count) {
    DrawOption(m, i, kSelectedColour, false);
    TextColor(kOptionColour);
    result = m.options[i - 1].Number;
    m.chosen = m.options[i - 1].Text;
  }
  m.options.clear();
  m.options.shrink_to_fit();
  m.saved.Restore();
  return result;
}

const std::string& ChosenOption() { return TheMenu().chosen; }

}  // namespace tessaron
