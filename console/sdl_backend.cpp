// The console's SDL window. The screen is kept as a texture that only changed runs of cells
// are drawn into; every change is presented at once, so output shows as it is written, and
// exposure, the caret and the magnifier only present that texture again.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <deque>
#include <mutex>

#include "base/cp1252.h"
#include "console/backend.h"
#include "console/sdl_font.h"
#include "console/sdl_keys.h"
#include "console/window_id.h"

// Last: the X11 headers behind it define macros (None, Bool, Status) that nothing above may see.
#include <SDL_syswm.h>

namespace tessaron {
namespace {

// The caret's height in pixels. Present puts the bar at the font's ascent inside the cell, but
// never lower than this many pixels above the cell's bottom.
constexpr int kCaretHeight = 2;

// The user event that Wake() pushes; registered once per process.
Uint32 WakeEventType() {
  // SDL_RegisterEvents returns (Uint32)-1 when no user event numbers are left, and then plain
  // SDL_USEREVENT is used. The static is set once, so Wake and Translate always agree on the
  // number.
  static const Uint32 type = [] {
    const Uint32 registered = SDL_RegisterEvents(1);
    return registered == static_cast<Uint32>(-1) ? static_cast<Uint32>(SDL_USEREVENT) : registered;
  }();
  return type;
}

SDL_Color ToSdl(Rgb rgb) { return {rgb.red, rgb.green, rgb.blue, 255}; }

// Open builds the window, a renderer and the screen_ texture. DrawSpan, Redraw and ScrolledUp
// repaint that texture from planes_ and then call Present, which copies it, with the caret or the
// magnifier, onto the window. Translate turns SDL events into InputEvents in pending_, which
// PollEvent hands out one at a time.
class SdlBackend final : public Backend {
 public:
  // The video subsystem has been initialised (once) for this object.
  SdlBackend() : video_(true) {}
  // Close also gives back the video subsystem reference this object holds.
  ~SdlBackend() override { Close(); }

  // Returns an empty WorkArea when video is down or the usable bounds of display 0 are unavailable
  // or empty.
  WorkArea GetWorkArea() override {
    SDL_Rect usable;
    if (!video_ || SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
      return WorkArea{};
    }
    return WorkArea{usable.w, usable.h};
  }

  bool Open(const DisplaySettings& settings, std::string_view title,
            const ScreenPlanes* planes) override;
  void Close() override;

  // Columns are clamped to 0..80 and a row off the screen is ignored; each span is presented at
  // once.
  void DrawSpan(int row, int from, int to) override {
    if (renderer_ == nullptr || row < 0 || row >= kScreenRows) return;
    DrawRow(row, std::max(from, 0), std::min(to, kScreenColumns));
    Present();
  }
  void Redraw() override {
    if (renderer_ == nullptr) return;
    RepaintTexture();
    Present();
  }
  void ScrolledUp() override;

  void Beep() override;
  // The window's X11 id, 0 on another window system.
  uint32_t X11WindowId() const;
  void SetTitle(std::string_view title) override {
    if (window_ != nullptr) SDL_SetWindowTitle(window_, Cp1252ToUtf8(title).c_str());
  }

  // A second ShowCaret at the same cell presents nothing; any change presents at once.
  void ShowCaret(int column, int row) override {
    if (caret_shown_ && caret_column_ == column && caret_row_ == row) return;
    caret_shown_ = true;
    caret_column_ = column;
    caret_row_ = row;
    Present();
  }
  void HideCaret() override {
    if (!caret_shown_) return;
    caret_shown_ = false;
    Present();
  }

  bool PutClipboard(std::string_view text) override {
    return video_ && SDL_SetClipboardText(Cp1252ToUtf8(text).c_str()) == 0;
  }
  // nullopt means the clipboard could not be read (video down, or SDL returned null); an empty
  // string means it holds no text. SDL's buffer is freed after the cp1252 copy is made.
  std::optional<std::string> GetClipboard() override {
    if (!video_) return std::nullopt;
    if (!SDL_HasClipboardText()) return std::string();
    char* text = SDL_GetClipboardText();
    if (text == nullptr) return std::nullopt;
    std::string cp1252 = Utf8ToCp1252(text);
    SDL_free(text);
    return cp1252;
  }

  // SDL events are translated only until something is queued. One text event can queue several
  // characters, so the rest wait in pending_ while later SDL events stay in SDL's queue.
  bool PollEvent(InputEvent* event) override {
    SDL_Event sdl_event;
    while (pending_.empty() && video_ && SDL_PollEvent(&sdl_event)) Translate(sdl_event);
    if (pending_.empty()) return false;
    *event = pending_.front();
    pending_.pop_front();
    return true;
  }

  // Returns at once if events are already queued. Without video it sleeps at most 10 ms. A
  // negative timeout waits with no limit, one above INT_MAX is cut to INT_MAX, and an event taken
  // by the wait is translated so it is not lost.
  void WaitForEvent(int64_t timeout_ms) override {
    if (!pending_.empty()) return;
    if (!video_) {
      SDL_Delay(static_cast<Uint32>(std::clamp<int64_t>(timeout_ms, 0, 10)));
      return;
    }
    SDL_Event sdl_event;
    const int got = timeout_ms < 0
                        ? SDL_WaitEvent(&sdl_event)
                        : SDL_WaitEventTimeout(
                              &sdl_event, static_cast<int>(std::min<int64_t>(timeout_ms, INT_MAX)));
    if (got) Translate(sdl_event);
  }

  // SDL reports every key's release by itself.
  bool ReportKeyReleases(bool) override { return true; }

  // May run on another thread. The exchange keeps at most one wake event in SDL's queue: Translate
  // clears the flag when that event arrives, and a failed push clears it here so a later Wake can
  // try again. wake_allowed_ is read under the mutex so no push follows Close's SDL_QuitSubSystem.
  void Wake() override {
    std::lock_guard<std::mutex> lock(wake_mutex_);
    if (!wake_allowed_ || wake_pending_.exchange(true)) return;
    SDL_Event wake = {};
    wake.type = WakeEventType();
    if (SDL_PushEvent(&wake) != 1) wake_pending_ = false;
  }

 private:
  bool CreateTextures();
  void DestroyTextures();
  void DrawRow(int row, int from, int to);
  void RepaintTexture();
  void Present();
  void Translate(const SDL_Event& event);
  void TranslateWindowEvent(const SDL_WindowEvent& event);
  void Queue(InputType type, int vk = kVkNone, uint8_t mods = 0, unsigned char ch = 0,
             int position = kVkNone) {
    pending_.push_back(InputEvent{type, vk, mods, ch, position});
  }
  SDL_Texture* Glyph(unsigned char byte);

  // True while this object holds a video subsystem reference. The constructor sets it because
  // MakeSdlBackend has just initialised video, Close clears it, and Open takes the reference
  // again.
  bool video_;
  bool ttf_ = false;
  DisplaySettings settings_;
  // Not owned; DrawRow and Present read it, and Close clears it.
  const ScreenPlanes* planes_ = nullptr;
  std::unique_ptr<CellFont> font_;
  int cell_width_ = 0, cell_height_ = 0;
  int width_ = 0, height_ = 0;  // the 80 x 25 cells, in pixels
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* screen_ = nullptr;  // what the window shows, cell (0, 0) at its top left
  SDL_Texture* spare_ = nullptr;   // the scroll copy's destination, then swapped in
  // A texture for each byte, made on first use. glyph_tried_ records each attempt, so a byte the
  // font cannot render is not tried again on every draw.
  std::array<SDL_Texture*, 256> glyphs_ = {};
  std::array<bool, 256> glyph_tried_ = {};

  bool focused_ = false;
  bool caret_shown_ = false;
  int caret_column_ = 0, caret_row_ = 0;
  bool magnifying_ = false;
  int mouse_x_ = 0, mouse_y_ = 0;
  // Modifiers of the latest key event: a text event belongs to the key before it.
  uint16_t key_mods_ = 0;
  std::deque<InputEvent> pending_;

  std::mutex wake_mutex_;
  bool wake_allowed_ = true;  // under wake_mutex_: SDL is up
  std::atomic<bool> wake_pending_{false};
};

// Reopening closes the old window first, and that quits video, so video is initialised again here.
// The window is created hidden and shown only after its texture is painted and its size limits are
// set.
bool SdlBackend::Open(const DisplaySettings& settings, std::string_view title,
                      const ScreenPlanes* planes) {
  if (window_ != nullptr) Close();
  if (!video_) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    video_ = true;
    std::lock_guard<std::mutex> lock(wake_mutex_);
    wake_allowed_ = true;
  }
  settings_ = settings;
  settings_.zoom = std::max(settings_.zoom, 1);
  planes_ = planes;
  if (TTF_Init() != 0) return false;
  ttf_ = true;
  font_ = CellFont::Open(settings_);
  if (font_ == nullptr) {
    Close();
    return false;
  }
  cell_width_ = font_->cell_width();
  cell_height_ = font_->cell_height();
  // With 10-pixel-wide cells, for example, the window is 80 * 10 = 800 pixels wide.
  width_ = kScreenColumns * cell_width_;
  height_ = kScreenRows * cell_height_;

  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
  if (settings_.maximised) flags |= SDL_WINDOW_MAXIMIZED;
  window_ = SDL_CreateWindow(Cp1252ToUtf8(title).c_str(), SDL_WINDOWPOS_UNDEFINED,
                             SDL_WINDOWPOS_UNDEFINED, width_, height_, flags);
  if (window_ != nullptr) {
    // SDL_RENDERER_TARGETTEXTURE is asked for because screen_ is drawn into as a render target; if
    // that fails, the software renderer is tried.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
    if (renderer_ == nullptr) {
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  if (renderer_ == nullptr || !CreateTextures()) {
    Close();
    return false;
  }

  // A window never larger than the 80 x 25 cells or the screen, and never smaller than
  // 16 x 4 cells; maximised, it takes the largest of these sizes.
  SDL_DisplayMode screen;
  // With 10 x 20 cells on a large display, the maximum is 800 x 500 and the minimum is 160 x 80;
  // each minimum is capped at the maximum.
  int max_width = width_, max_height = height_;
  if (SDL_GetDesktopDisplayMode(std::max(SDL_GetWindowDisplayIndex(window_), 0), &screen) == 0) {
    max_width = std::min(max_width, screen.w);
    max_height = std::min(max_height, screen.h);
  }
  SDL_SetWindowMinimumSize(window_, std::min(16 * cell_width_, max_width),
                           std::min(4 * cell_height_, max_height));
  SDL_SetWindowMaximumSize(window_, max_width, max_height);

  // Caret, magnifier and modifier state start afresh with each window.
  caret_shown_ = false;
  magnifying_ = false;
  key_mods_ = 0;
  RepaintTexture();
  SDL_ShowWindow(window_);
  SetConsoleWindowId(X11WindowId());
  // The window may already have the keyboard when it is shown, before any focus event arrives.
  focused_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
  // Without this, SDL sends no SDL_TEXTINPUT events.
  SDL_StartTextInput();
  Present();
  return true;
}

// Textures are destroyed before the renderer that owns them, and the renderer before its window.
// wake_allowed_ is cleared before video is quit. Calling Close again finds every pointer null and
// every flag false, so each step does nothing.
void SdlBackend::Close() {
  if (window_ != nullptr) {
    SDL_StopTextInput();
    SetConsoleWindowId(0);
  }
  DestroyTextures();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  font_.reset();
  if (ttf_) TTF_Quit();
  ttf_ = false;
  planes_ = nullptr;
  pending_.clear();
  if (video_) {
    {
      std::lock_guard<std::mutex> lock(wake_mutex_);
      wake_allowed_ = false;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_ = false;
  }
}

// spare_ is made only for slow_scroll, and failing to make it is not an error: ScrolledUp then
// repaints the whole texture instead.
bool SdlBackend::CreateTextures() {
  screen_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_,
                              height_);
  if (screen_ == nullptr) return false;
  if (settings_.slow_scroll) {
    // Without a second texture scrolling repaints, which shows the same.
    spare_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                               width_, height_);
  }
  return true;
}

// Glyph textures belong to the renderer too, and glyph_tried_ is cleared so each glyph is rendered
// again on the next draw.
void SdlBackend::DestroyTextures() {
  for (SDL_Texture*& glyph : glyphs_) {
    if (glyph != nullptr) SDL_DestroyTexture(glyph);
    glyph = nullptr;
  }
  glyph_tried_ = {};
  if (screen_ != nullptr) SDL_DestroyTexture(screen_);
  if (spare_ != nullptr) SDL_DestroyTexture(spare_);
  screen_ = spare_ = nullptr;
}

// Returns nullptr for a byte the font gives no cell for. Blending lets the background painted
// under a glyph show through, and DrawRow tints the glyph with a colour mod.
SDL_Texture* SdlBackend::Glyph(unsigned char byte) {
  if (!glyph_tried_[byte]) {
    glyph_tried_[byte] = true;
    if (SDL_Surface* cell = font_->RenderCell(byte)) {
      glyphs_[byte] = SDL_CreateTextureFromSurface(renderer_, cell);
      if (glyphs_[byte] != nullptr) SDL_SetTextureBlendMode(glyphs_[byte], SDL_BLENDMODE_BLEND);
      SDL_FreeSurface(cell);
    }
  }
  return glyphs_[byte];
}

// Cuts [from, to) of `row` into runs of one attribute; each run paints its background and
// then its characters in the foreground colour.
void SdlBackend::DrawRow(int row, int from, int to) {
  // For example, attributes 0x1F 0x1F 0x20 over columns [0, 3) give two runs, [0, 2) and [2, 3).
  // Drawing goes into screen_; Present later sets the target back to the window.
  if (planes_ == nullptr || from >= to) return;
  SDL_SetRenderTarget(renderer_, screen_);
  int column = from;
  while (column < to) {
    const unsigned char attr = planes_->AttrAt(column, row);
    int end = column + 1;
    while (end < to && planes_->AttrAt(end, row) == attr) ++end;

    // The high nibble is the background and the low nibble the foreground, both looked up through
    // NibbleColor with settings_.
    const SDL_Color back = ToSdl(NibbleColor(settings_, attr >> 4));
    const SDL_Color fore = ToSdl(NibbleColor(settings_, attr & 0x0F));
    SDL_SetRenderDrawColor(renderer_, back.r, back.g, back.b, 255);
    const SDL_Rect run = {column * cell_width_, row * cell_height_, (end - column) * cell_width_,
                          cell_height_};
    SDL_RenderFillRect(renderer_, &run);
    for (int c = column; c < end; ++c) {
      SDL_Texture* glyph = Glyph(planes_->CharAt(c, row));
      // A byte with no glyph leaves only the background in its cell.
      if (glyph == nullptr) continue;
      SDL_SetTextureColorMod(glyph, fore.r, fore.g, fore.b);
      const SDL_Rect cell = {c * cell_width_, row * cell_height_, cell_width_, cell_height_};
      SDL_RenderCopy(renderer_, glyph, nullptr, &cell);
    }
    column = end;
  }
}

void SdlBackend::RepaintTexture() {
  for (int row = 0; row < kScreenRows; ++row) DrawRow(row, 0, kScreenColumns);
}

// The planes have already moved when this is called. Rows 1 to 24 of screen_ are copied up one
// cell height into spare_, the two are swapped, and only the new bottom row is drawn from the
// planes. The old texture becomes the next copy's destination, so no texture is read and written
// in the same copy.
void SdlBackend::ScrolledUp() {
  if (renderer_ == nullptr) return;
  if (spare_ == nullptr) {
    Redraw();
    return;
  }
  // Rows 1..24 move up one cell height by copying pixels; only the new bottom row is drawn.
  SDL_SetRenderTarget(renderer_, spare_);
  const SDL_Rect from = {0, cell_height_, width_, (kScreenRows - 1) * cell_height_};
  const SDL_Rect to = {0, 0, width_, (kScreenRows - 1) * cell_height_};
  SDL_RenderCopy(renderer_, screen_, &from, &to);
  std::swap(screen_, spare_);
  DrawRow(kScreenRows - 1, 0, kScreenColumns);
  Present();
}

// The window is cleared to black first, so any area beyond the width_ x height_ rectangle shows
// black.
void SdlBackend::Present() {
  if (renderer_ == nullptr) return;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect whole = {0, 0, width_, height_};
  if (magnifying_) {
    // The point under the mouse stays put while the area around it grows zoom times.
    const int zoom = settings_.zoom;
    const int x = std::clamp(mouse_x_, 0, width_ - 1);
    const int y = std::clamp(mouse_y_, 0, height_ - 1);
    const SDL_Rect source = {std::max(0, x - x / zoom), std::max(0, y - y / zoom),
                             std::max(1, width_ / zoom), std::max(1, height_ / zoom)};
    SDL_RenderCopy(renderer_, screen_, &source, &whole);
  } else {
    SDL_RenderCopy(renderer_, screen_, nullptr, &whole);
    // The caret is drawn only while the window has focus and the caret lies on the screen, and
    // never while magnifying; it takes the foreground colour of the cell under it.
    if (caret_shown_ && focused_ && caret_row_ >= 0 && caret_row_ < kScreenRows &&
        caret_column_ >= 0 && caret_column_ < kScreenColumns && planes_ != nullptr) {
      const SDL_Color color =
          ToSdl(NibbleColor(settings_, planes_->AttrAt(caret_column_, caret_row_) & 0x0F));
      SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
      // With 20-pixel cells on row 0, an ascent of 16 gives top 16, and an ascent of 19 gives
      // min(19, 18) = 18.
      const int top = std::min(caret_row_ * cell_height_ + font_->ascent(),
                               (caret_row_ + 1) * cell_height_ - kCaretHeight);
      const SDL_Rect caret = {caret_column_ * cell_width_, top, cell_width_, kCaretHeight};
      SDL_RenderFillRect(renderer_, &caret);
    }
  }
  SDL_RenderPresent(renderer_);
}

void SdlBackend::Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Keysym& key = event.key.keysym;
      // Stored before the vk check, so even a key with no virtual key sets the modifiers for the
      // text event that follows it.
      key_mods_ = key.mod;
      const int vk = SdlKeyToVirtualKey(key.sym, key.scancode, key.mod);
      const uint8_t mods = SdlModsToKeyMods(key.mod);
      if (vk == kVkNone) break;
      const int position = SdlKeyPosition(key.scancode);
      if (event.type == SDL_KEYUP) {
        Queue(InputType::kKeyUp, vk, mods, 0, position);
      } else if (vk == kVkF4 && mods == kModAlt) {
        Queue(InputType::kCloseRequest);  // what the window system does with Alt+F4
      } else {
        Queue(InputType::kKeyDown, vk, mods, 0, position);
      }
      break;
    }
    case SDL_TEXTINPUT:
      if (!SdlTextIsTyped(key_mods_)) break;
      for (char byte : Utf8ToCp1252(event.text.text)) {
        const auto ch = static_cast<unsigned char>(byte);
        // Bytes below 32 and byte 127 are dropped; only printable bytes become characters.
        if (ch >= 32 && ch != 127) {
          Queue(InputType::kCharacter, kVkNone, SdlModsToKeyMods(key_mods_), ch);
        }
      }
      break;
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(event.window);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_RIGHT) break;
      // Pressing the right button turns the magnifier on at the pointer, and releasing it turns it
      // off.
      magnifying_ = event.type == SDL_MOUSEBUTTONDOWN;
      mouse_x_ = event.button.x;
      mouse_y_ = event.button.y;
      Present();
      break;
    case SDL_MOUSEMOTION:
      if (!magnifying_) break;
      mouse_x_ = event.motion.x;
      mouse_y_ = event.motion.y;
      Present();
      break;
    // If the textures cannot be made again, the case stops here and nothing is repainted.
    case SDL_RENDER_DEVICE_RESET:
      // Every texture is gone with the device.
      DestroyTextures();
      if (!CreateTextures()) break;
      [[fallthrough]];
    case SDL_RENDER_TARGETS_RESET:
      Redraw();
      break;
    case SDL_QUIT:
      Queue(InputType::kQuit);
      break;
    default:
      // The wake event queues nothing; it only ends a wait, and clearing the flag lets the next
      // Wake push again.
      if (event.type == WakeEventType()) wake_pending_ = false;
      break;
  }
}

void SdlBackend::TranslateWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      Queue(InputType::kCloseRequest);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused_ = event.event == SDL_WINDOWEVENT_FOCUS_GAINED;
      if (!focused_) magnifying_ = false;  // the button may come up elsewhere
      // Keys pressed or let go elsewhere leave no events here.
      key_mods_ = static_cast<uint16_t>(SDL_GetModState());
      Queue(focused_ ? InputType::kFocusGained : InputType::kFocusLost);
      Present();
      break;
    // These events change nothing on the screen, so the texture is only presented again.
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      Present();
      break;
    default:
      break;
  }
}

uint32_t SdlBackend::X11WindowId() const {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // Returns 0 when SDL was built without X11 or the window is not on X11.
  if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
    return static_cast<uint32_t>(info.info.x11.window);
  }
#endif
  return 0;
}

void SdlBackend::Beep() {
  if (window_ == nullptr) return;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
    // Volume 0 rings the bell at its base volume; XFlush sends the request at once instead of
    // leaving it buffered. Other window systems get no sound.
    XBell(info.info.x11.display, 0);
    XFlush(info.info.x11.display);
  }
#endif
}

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend() {
  // Closing the window is the console's close request, never a second "quit" behind it.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A text screen that waits for keys has no reason to keep the screen saver away.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  return std::make_unique<SdlBackend>();
}

}  // namespace tessaron
