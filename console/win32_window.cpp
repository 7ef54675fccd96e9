// The console's window on Windows. The 80 x 25 cells are drawn with GDI into a bitmap the
// size of the grid, which WM_PAINT copies to the window (or, while the right mouse button
// is held, a part of it magnified around the pointer). Keys come from WM_KEYDOWN,
// WM_SYSKEYDOWN, WM_KEYUP, WM_SYSKEYUP and WM_CHAR, turned into the console's input events
// by the rules of console/backend.h.
#include "console/win32_window.h"

#include <windows.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "base/wide_path.h"

namespace tessaron {
namespace {

constexpr wchar_t kClassName[] = L"TessaronConsole";
constexpr UINT kWakeMessage = WM_APP + 1;
constexpr int kCaretHeight = 2;

COLORREF ToColorRef(Rgb rgb) { return RGB(rgb.red, rgb.green, rgb.blue); }

bool Down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// AltGr reaches a window as the left Ctrl and the right Alt together: with the right Alt
// down, only the right Ctrl counts as Ctrl.
uint8_t CurrentMods() {
  uint8_t mods = 0;
  const bool alt_gr = Down(VK_RMENU);
  if (Down(VK_SHIFT)) mods |= kModShift;
  if (Down(VK_RCONTROL) || (Down(VK_LCONTROL) && !alt_gr)) mods |= kModCtrl;
  if (Down(VK_LMENU)) mods |= kModAlt;
  if (alt_gr) mods |= kModAltGr;
  return mods;
}

// The letter key or the space bar at this place of a PC (US) keyboard, from the scan code.
int KeyPosition(LPARAM lparam) {
  static constexpr char kRows[][11] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static constexpr int kFirst[] = {0x10, 0x1E, 0x2C};
  if (lparam & (1 << 24)) return kVkNone;  // an extended key: never a letter
  const int scan = (lparam >> 16) & 0xFF;
  if (scan == 0x39) return kVkSpace;
  for (int row = 0; row < 3; ++row) {
    const int index = scan - kFirst[row];
    if (index >= 0 && index < static_cast<int>(std::char_traits<char>::length(kRows[row]))) {
      return kRows[row][index];
    }
  }
  return kVkNone;
}

// The virtual key the console knows for a key message, or kVkNone. The PC's codes are the
// console's own; Shift, Ctrl and Alt come as their general codes whichever side was used.
int VirtualKeyOf(WPARAM wparam) {
  const int vk = static_cast<int>(wparam);
  switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
      return kVkShift;
    case VK_LCONTROL:
    case VK_RCONTROL:
      return kVkControl;
    case VK_LMENU:
    case VK_RMENU:
      return kVkAlt;
    default:
      return vk > 0 && vk < 256 ? vk : kVkNone;
  }
}

class Win32Backend final : public Backend {
 public:
  ~Win32Backend() override { Close(); }

  WorkArea GetWorkArea() override {
    RECT area;
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) return WorkArea{};
    return WorkArea{area.right - area.left, area.bottom - area.top};
  }

  bool Open(const DisplaySettings& settings, std::string_view title,
            const ScreenPlanes* planes) override;
  void Close() override;

  void DrawSpan(int row, int from, int to) override {
    if (window_ == nullptr || row < 0 || row >= kScreenRows) return;
    from = std::max(from, 0);
    to = std::min(to, kScreenColumns);
    DrawRow(row, from, to);
    RECT cells = {from * cell_width_, row * cell_height_, to * cell_width_,
                  (row + 1) * cell_height_};
    Show(&cells);
  }
  void Redraw() override {
    if (window_ == nullptr) return;
    for (int row = 0; row < kScreenRows; ++row) DrawRow(row, 0, kScreenColumns);
    Show(nullptr);
  }
  void ScrolledUp() override;

  void Beep() override { MessageBeep(MB_OK); }
  void SetTitle(std::string_view title) override {
    if (window_ != nullptr) SetWindowTextW(window_, WideText(title).c_str());
  }

  void ShowCaret(int column, int row) override {
    if (caret_shown_ && caret_column_ == column && caret_row_ == row) return;
    RefreshCaretCell();
    caret_shown_ = true;
    caret_column_ = column;
    caret_row_ = row;
    RefreshCaretCell();
  }
  void HideCaret() override {
    if (!caret_shown_) return;
    caret_shown_ = false;
    RefreshCaretCell();
  }

  bool PutClipboard(std::string_view text) override;
  std::optional<std::string> GetClipboard() override;

  bool PollEvent(InputEvent* event) override {
    MSG msg;
    while (pending_.empty() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) Dispatch(msg);
    if (pending_.empty()) return false;
    *event = pending_.front();
    pending_.pop_front();
    return true;
  }

  void WaitForEvent(int64_t timeout_ms) override {
    if (!pending_.empty()) return;
    const DWORD wait =
        timeout_ms < 0 ? INFINITE : static_cast<DWORD>(std::min<int64_t>(timeout_ms, 0x7FFFFFFF));
    MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG msg;
    while (pending_.empty() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) Dispatch(msg);
  }

  bool ReportKeyReleases(bool) override { return true; }

  // PostMessage may come from any thread; the window lives until Close, which the main
  // thread calls after the threads that wake it are gone.
  void Wake() override {
    HWND window = window_;
    if (window != nullptr) PostMessageW(window, kWakeMessage, 0, 0);
  }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void Dispatch(const MSG& msg) {
    // TranslateMessage adds the WM_CHAR of typed text; Handle drops what it adds for
    // command keys (WM_SYSCHAR, control characters).
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  bool KeyMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void Queue(InputType type, int vk = kVkNone, uint8_t mods = 0, unsigned char ch = 0,
             int position = kVkNone) {
    pending_.push_back(InputEvent{type, vk, mods, ch, position});
  }
  void DrawRow(int row, int from, int to);
  void Paint(HDC dc);
  void Show(const RECT* cells) {
    InvalidateRect(window_, magnifying_ ? nullptr : cells, FALSE);
    UpdateWindow(window_);
  }
  void RefreshCaretCell() {
    if (window_ == nullptr || !caret_shown_) return;
    RECT cell = {caret_column_ * cell_width_, caret_row_ * cell_height_,
                 (caret_column_ + 1) * cell_width_, (caret_row_ + 1) * cell_height_};
    Show(&cell);
  }

  DisplaySettings settings_;
  const ScreenPlanes* planes_ = nullptr;
  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  HDC grid_dc_ = nullptr;  // the cells as drawn, cell (0, 0) at the top left
  HBITMAP grid_bitmap_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
  HGDIOBJ old_font_ = nullptr;
  int cell_width_ = 0, cell_height_ = 0, ascent_ = 0;
  int width_ = 0, height_ = 0;
  bool focused_ = false;
  bool caret_shown_ = false;
  int caret_column_ = 0, caret_row_ = 0;
  bool magnifying_ = false;
  int mouse_x_ = 0, mouse_y_ = 0;
  bool closing_ = false;
  std::deque<InputEvent> pending_;
};

bool Win32Backend::Open(const DisplaySettings& settings, std::string_view title,
                        const ScreenPlanes* planes) {
  if (window_ != nullptr) Close();
  settings_ = settings;
  settings_.zoom = std::max(settings_.zoom, 1);
  planes_ = planes;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  window_class.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  window_class.lpszClassName = kClassName;
  RegisterClassExW(&window_class);  // fails harmlessly when a earlier window registered it

  // A fixed-pitch face; an empty or missing one leaves the choice to the font mapper.
  font_ =
      CreateFontW(settings_.font_height > 0 ? settings_.font_height : 0,
                  settings_.font_width > 0 ? settings_.font_width : 0, 0, 0, settings_.font_weight,
                  FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, WideText(settings_.font_face).c_str());
  if (font_ == nullptr) return false;
  HDC screen = GetDC(nullptr);
  grid_dc_ = CreateCompatibleDC(screen);
  old_font_ = SelectObject(grid_dc_, font_);
  TEXTMETRICW metrics;
  GetTextMetricsW(grid_dc_, &metrics);
  cell_width_ = settings_.font_width > 0 ? settings_.font_width : metrics.tmAveCharWidth;
  cell_height_ = metrics.tmHeight;
  ascent_ = metrics.tmAscent;
  width_ = kScreenColumns * cell_width_;
  height_ = kScreenRows * cell_height_;
  grid_bitmap_ = CreateCompatibleBitmap(screen, width_, height_);
  ReleaseDC(nullptr, screen);
  if (grid_bitmap_ == nullptr) {
    Close();
    return false;
  }
  old_bitmap_ = SelectObject(grid_dc_, grid_bitmap_);

  RECT frame = {0, 0, width_, height_};
  const DWORD style = WS_OVERLAPPEDWINDOW;
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  window_ = CreateWindowExW(0, kClassName, WideText(title).c_str(), style, CW_USEDEFAULT,
                            CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                            nullptr, nullptr, instance, this);
  if (window_ == nullptr) {
    Close();
    return false;
  }
  caret_shown_ = false;
  magnifying_ = false;
  closing_ = false;
  for (int row = 0; row < kScreenRows; ++row) DrawRow(row, 0, kScreenColumns);
  ShowWindow(window_, settings_.maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  SetForegroundWindow(window_);
  focused_ = GetFocus() == window_;
  UpdateWindow(window_);
  return true;
}

void Win32Backend::Close() {
  if (window_ != nullptr) {
    closing_ = true;
    HWND window = window_;
    window_ = nullptr;
    DestroyWindow(window);
  }
  if (grid_dc_ != nullptr) {
    SelectObject(grid_dc_, old_bitmap_);
    SelectObject(grid_dc_, old_font_);
    DeleteDC(grid_dc_);
  }
  grid_dc_ = nullptr;
  if (grid_bitmap_ != nullptr) DeleteObject(grid_bitmap_);
  grid_bitmap_ = nullptr;
  if (font_ != nullptr) DeleteObject(font_);
  font_ = nullptr;
  planes_ = nullptr;
  pending_.clear();
}

void Win32Backend::DrawRow(int row, int from, int to) {
  if (planes_ == nullptr || grid_dc_ == nullptr || from >= to) return;
  int column = from;
  while (column < to) {
    const unsigned char attr = planes_->AttrAt(column, row);
    int end = column + 1;
    while (end < to && planes_->AttrAt(end, row) == attr) ++end;
    std::wstring text;
    for (int c = column; c < end; ++c) {
      const unsigned char ch = planes_->CharAt(c, row);
      text += ch < 32 ? L' ' : WideText(std::string(1, static_cast<char>(ch)))[0];
    }
    SetBkColor(grid_dc_, ToColorRef(NibbleColor(settings_, attr >> 4)));
    SetTextColor(grid_dc_, ToColorRef(NibbleColor(settings_, attr & 0x0F)));
    // Every glyph in its own cell, whatever the face's own advance.
    std::vector<INT> advances(text.size(), cell_width_);
    RECT run = {column * cell_width_, row * cell_height_, end * cell_width_,
                (row + 1) * cell_height_};
    ExtTextOutW(grid_dc_, run.left, run.top, ETO_OPAQUE | ETO_CLIPPED, &run, text.c_str(),
                static_cast<UINT>(text.size()), advances.data());
    column = end;
  }
}

void Win32Backend::ScrolledUp() {
  if (window_ == nullptr) return;
  if (!settings_.slow_scroll) {
    Redraw();
    return;
  }
  // Rows 1..24 move up by copying pixels; only the new bottom row is drawn.
  BitBlt(grid_dc_, 0, 0, width_, height_ - cell_height_, grid_dc_, 0, cell_height_, SRCCOPY);
  DrawRow(kScreenRows - 1, 0, kScreenColumns);
  Show(nullptr);
}

void Win32Backend::Paint(HDC dc) {
  RECT client;
  GetClientRect(window_, &client);
  // Beyond the grid (a maximised window) is black.
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RECT right = {width_, 0, client.right, client.bottom};
  RECT below = {0, height_, width_, client.bottom};
  FillRect(dc, &right, black);
  FillRect(dc, &below, black);
  if (magnifying_) {
    // The point under the pointer stays put while the area around it grows zoom times.
    const int zoom = settings_.zoom;
    const int x = std::clamp(mouse_x_, 0, width_ - 1);
    const int y = std::clamp(mouse_y_, 0, height_ - 1);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, 0, 0, width_, height_, grid_dc_, std::max(0, x - x / zoom),
               std::max(0, y - y / zoom), std::max(1, width_ / zoom), std::max(1, height_ / zoom),
               SRCCOPY);
    return;
  }
  BitBlt(dc, 0, 0, width_, height_, grid_dc_, 0, 0, SRCCOPY);
  if (caret_shown_ && focused_ && caret_row_ >= 0 && caret_row_ < kScreenRows &&
      caret_column_ >= 0 && caret_column_ < kScreenColumns && planes_ != nullptr) {
    const Rgb color = NibbleColor(settings_, planes_->AttrAt(caret_column_, caret_row_) & 0x0F);
    HBRUSH brush = CreateSolidBrush(ToColorRef(color));
    const int top = std::min(caret_row_ * cell_height_ + ascent_,
                             (caret_row_ + 1) * cell_height_ - kCaretHeight);
    RECT caret = {caret_column_ * cell_width_, top, (caret_column_ + 1) * cell_width_,
                  top + kCaretHeight};
    FillRect(dc, &caret, brush);
    DeleteObject(brush);
  }
}

bool Win32Backend::KeyMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  const int vk = VirtualKeyOf(wparam);
  if (vk == kVkNone) return false;
  const uint8_t mods = CurrentMods();
  const int position = KeyPosition(lparam);
  if (message == WM_KEYUP || message == WM_SYSKEYUP) {
    Queue(InputType::kKeyUp, vk, mods, 0, position);
  } else if (vk == kVkF4 && mods == kModAlt) {
    Queue(InputType::kCloseRequest);
  } else {
    Queue(InputType::kKeyDown, vk, mods, 0, position);
  }
  return true;
}

LRESULT Win32Backend::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
      KeyMessage(message, wparam, lparam);
      return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      // Alt and F10 would open the (absent) window menu and swallow the next key.
      KeyMessage(message, wparam, lparam);
      return 0;
    case WM_SYSCHAR:
      return 0;  // Alt+letter is a command key, not text
    case WM_CHAR: {
      const wchar_t wide = static_cast<wchar_t>(wparam);
      if (wide < 32 || wide == 127) return 0;  // Enter, Tab, Esc, Ctrl+letter: key events
      const uint8_t mods = CurrentMods();
      // Text typed with Ctrl held (without AltGr) belongs to a command key.
      if ((mods & kModCtrl) && !(mods & kModAltGr)) return 0;
      const std::string narrow = NarrowText(std::wstring_view(&wide, 1));
      Queue(InputType::kCharacter, kVkNone, mods, static_cast<unsigned char>(narrow[0]));
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      focused_ = message == WM_SETFOCUS;
      if (!focused_) magnifying_ = false;  // the button may come up elsewhere
      Queue(focused_ ? InputType::kFocusGained : InputType::kFocusLost);
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      magnifying_ = message == WM_RBUTTONDOWN;
      if (magnifying_) {
        SetCapture(window_);
      } else {
        ReleaseCapture();
      }
      mouse_x_ = static_cast<short>(LOWORD(lparam));
      mouse_y_ = static_cast<short>(HIWORD(lparam));
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_MOUSEMOVE:
      if (!magnifying_) return 0;
      mouse_x_ = static_cast<short>(LOWORD(lparam));
      mouse_y_ = static_cast<short>(HIWORD(lparam));
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window_, &paint);
      Paint(dc);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // Paint covers everything
    case WM_CLOSE:
      Queue(InputType::kCloseRequest);  // the console decides; the window stays meanwhile
      return 0;
    case WM_DESTROY:
      if (!closing_) Queue(InputType::kQuit);
      return 0;
    case kWakeMessage:
      return 0;
    default:
      return DefWindowProcW(window_, message, wparam, lparam);
  }
}

LRESULT CALLBACK Win32Backend::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* created = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* self = static_cast<Win32Backend*>(created->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->window_ = window;
  }
  auto* self = reinterpret_cast<Win32Backend*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr || self->window_ != window) {
    return DefWindowProcW(window, message, wparam, lparam);
  }
  return self->Handle(message, wparam, lparam);
}

bool Win32Backend::PutClipboard(std::string_view text) {
  if (!OpenClipboard(window_)) return false;
  EmptyClipboard();
  const std::wstring wide = WideText(text);
  const size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  bool ok = false;
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* data = GlobalLock(memory)) {
      memcpy(data, wide.c_str(), bytes);
      GlobalUnlock(memory);
      ok = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    }
    if (!ok) GlobalFree(memory);  // the clipboard owns it only once set
  }
  CloseClipboard();
  return ok;
}

std::optional<std::string> Win32Backend::GetClipboard() {
  if (!OpenClipboard(window_)) return std::nullopt;
  std::string text;
  if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* data = static_cast<const wchar_t*>(GlobalLock(memory))) {
      text = NarrowText(data);
      GlobalUnlock(memory);
    }
  }
  CloseClipboard();
  return text;
}

}  // namespace

std::unique_ptr<Backend> MakeWin32Backend() { return std::make_unique<Win32Backend>(); }

}  // namespace tessaron
