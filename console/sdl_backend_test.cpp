// The SDL window for real: a private Xvfb server started by each test that needs a display,
// the window drawn through the real console and read back through SDL, and keys typed with
// xdotool (the X server's own keyboard path) or pushed as SDL events.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/backend.h"
#include "console/braille.h"
#include "console/console.h"
#include "console/console_core.h"
#include "console/x_server_testing.h"

// SDL's video start asks the session bus for an input method; libdbus keeps a buffer from
// that attempt that it frees only at its own shutdown, which SDL leaves to SDL_Quit.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace tessaron {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// ---------------------------------------------------------------------------------------
// A private X server.

// The SDL window this process shows (SDL numbers windows from 1).
SDL_Window* OurWindow() {
  for (Uint32 id = 1; id < 64; ++id) {
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  }
  return nullptr;
}

// What the window shows, read back from its renderer (the software renderer draws into the
// window's own pixels, so they are the presented frame).
struct Pixels {
  int width = 0, height = 0;
  std::vector<Uint32> argb;
  Uint32 At(int x, int y) const { return argb[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
  // How many pixels of a rectangle have exactly this colour (0xRRGGBB).
  int Count(const SDL_Rect& r, Uint32 rgb) const {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y) {
      for (int x = r.x; x < r.x + r.w; ++x) n += At(x, y) == rgb;
    }
    return n;
  }
};

Pixels ReadWindow(SDL_Window* window) {
  Pixels p;
  SDL_Renderer* renderer = SDL_GetRenderer(window);
  if (renderer == nullptr || SDL_GetRendererOutputSize(renderer, &p.width, &p.height) != 0) {
    return p;
  }
  p.argb.resize(static_cast<size_t>(p.width) * p.height);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, p.argb.data(),
                           p.width * 4) != 0) {
    p.argb.clear();
    p.width = p.height = 0;
  }
  return p;
}

Uint32 Rgb24(Rgb c) { return (Uint32{c.red} << 16) | (Uint32{c.green} << 8) | c.blue; }

// Every test here runs on its own X server, and through the real console unless it drives
// the surface alone.
class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (FindProgram("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed";
    std::string error;
    ASSERT_TRUE(xvfb_.Start(&error)) << error;
    for (const char* name : kDisplayVariables) {
      const char* value = std::getenv(name);
      saved_environment_.emplace_back(name,
                                      value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("DISPLAY", xvfb_.display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // The software renderer keeps the presented frame readable (ReadWindow); without a
    // framebuffer probe SDL does not spend most of a second testing OpenGL first.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    settings_.font_width = 10;
    settings_.font_height = 20;
    settings_.color_remap[14] = 4;  // "yellow" shows red
  }

  // The tests after these in the same process must not find a display that is gone.
  void TearDown() override {
    console_.reset();
    for (const auto& [name, value] : saved_environment_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

  static constexpr const char* kDisplayVariables[] = {"DISPLAY", "WAYLAND_DISPLAY",
                                                      "SDL_VIDEODRIVER"};

  // The real console on the SDL surface with settings_, and `braille` installed in it.
  void OpenConsole(BrailleKeyboard* braille = nullptr) {
    DisplaySettings settings = settings_;
    console_ = std::make_unique<Console>(
        ConsoleParts{.clock = nullptr, .surface = [settings](DisplaySettings* out) {
                       *out = settings;
                       std::unique_ptr<Backend> surface = MakeSdlBackend();
                       if (!surface) std::abort();  // a display is there: this must work
                       return surface;
                     }});
    InstallBrailleKeyboard(braille);
    InitConsole();
    window_ = OurWindow();
    ASSERT_NE(window_, nullptr);
    SDL_GetWindowSize(window_, &width_, &height_);
    cell_width_ = width_ / kScreenColumns;
    cell_height_ = height_ / kScreenRows;
  }

  // Gives the window the keyboard (there is no window manager to do it) and waits for it.
  void Focus() {
    SDL_SetWindowInputFocus(window_);
    const auto deadline = steady_clock::now() + milliseconds(3000);
    while (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) &&
           steady_clock::now() < deadline) {
      SDL_PumpEvents();  // the events stay queued for the surface
      std::this_thread::sleep_for(milliseconds(5));
    }
    ASSERT_TRUE(SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS);
  }

  // Pumps until `count` key bytes are queued (or a few seconds passed), then reads them all.
  std::vector<int> ReadKeys(size_t count) {
    const auto deadline = steady_clock::now() + milliseconds(5000);
    while (static_cast<size_t>(Core().keys.size()) < count && steady_clock::now() < deadline) {
      PumpMessages();
      std::this_thread::sleep_for(milliseconds(2));
    }
    // A little longer, so that a byte too many would show.
    const auto settle = steady_clock::now() + milliseconds(100);
    while (steady_clock::now() < settle) {
      PumpMessages();
      std::this_thread::sleep_for(milliseconds(2));
    }
    std::vector<int> bytes;
    while (KeyPressed()) bytes.push_back(ReadKey());
    return bytes;
  }

  SDL_Rect Cell(int column, int row) const {
    return {column * cell_width_, row * cell_height_, cell_width_, cell_height_};
  }

  Xvfb xvfb_;
  std::unique_ptr<Console> console_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_environment_;
  DisplaySettings settings_;
  SDL_Window* window_ = nullptr;
  int width_ = 0, height_ = 0, cell_width_ = 0, cell_height_ = 0;
};

TEST_F(SdlWindowTest, ShowsTextInTheConfiguredColours) {
  OpenConsole();
  EXPECT_EQ(width_, 80 * 10);
  EXPECT_GE(cell_height_, 20);
  EXPECT_EQ(height_, 25 * cell_height_);
  int max_width = 0, max_height = 0, min_width = 0, min_height = 0;
  SDL_GetWindowMaximumSize(window_, &max_width, &max_height);
  SDL_GetWindowMinimumSize(window_, &min_width, &min_height);
  EXPECT_EQ(max_width, width_);
  EXPECT_EQ(max_height, height_);
  EXPECT_EQ(min_width, 16 * cell_width_);
  EXPECT_EQ(min_height, 4 * cell_height_);

  TextColor(14);      // remapped to red
  TextBackground(1);  // blue
  GotoXY(3, 2);
  WriteBuf("HM", 2);
  TextColor(10);  // light green
  TextBackground(0);
  WriteBuf("W", 1);

  const Pixels p = ReadWindow(window_);
  ASSERT_EQ(p.width, width_);
  const Uint32 red = Rgb24(kConsolePalette[4]);
  const Uint32 blue = Rgb24(kConsolePalette[1]);
  const Uint32 green = Rgb24(kConsolePalette[10]);
  const Uint32 yellow = Rgb24(kConsolePalette[14]);
  const int area = cell_width_ * cell_height_;
  for (int column : {2, 3}) {
    SCOPED_TRACE(column);
    EXPECT_GT(p.Count(Cell(column, 1), blue), area / 3);  // background
    EXPECT_GT(p.Count(Cell(column, 1), red), 5);          // the letter's strokes
    EXPECT_EQ(p.Count(Cell(column, 1), yellow), 0);       // remapped away
  }
  EXPECT_GT(p.Count(Cell(4, 1), green), 5);
  EXPECT_EQ(p.Count(Cell(4, 1), blue), 0);
  // The cells around are the blank screen: black.
  EXPECT_EQ(p.Count(Cell(1, 1), 0x000000), area);
  EXPECT_EQ(p.Count(Cell(5, 1), 0x000000), area);

  // Title in UTF-8 from cp1252.
  SetConsoleTitle("Tradu\xE7\xE3o");
  EXPECT_STREQ(SDL_GetWindowTitle(window_), "Tradu\xC3\xA7\xC3\xA3o");
}

TEST_F(SdlWindowTest, KeysTypedOnTheXServerComeOutAsPcCodes) {
  if (FindProgram("xdotool").empty())
    GTEST_FAIL() << "xdotool is not installed (scripts/packages.txt)";
  OpenConsole();
  Focus();
  // Each key as xdotool names it and the bytes ReadKey gives for it. Alt+X belongs to the
  // window system and types nothing; Ctrl+Alt+S gives its Alt code without its letter; the
  // "z" after each shows that nothing else came.
  const struct {
    const char* key;
    std::vector<int> bytes;
  } kKeys[] = {
      {"Left", {0, 75}},     {"ctrl+Left", {0, 115}},
      {"a", {'a'}},          {"shift+Insert", {0, 254}},
      {"ctrl+Return", {10}}, {"ctrl+alt+s", {0, 31}},
      {"z", {'z'}},          {"alt+x", {}},
      {"z", {'z'}},          {"shift+a", {'A'}},
      {"BackSpace", {8}},    {"ctrl+BackSpace", {127}},
      {"Escape", {27}},      {"F1", {0, 59}},
      {"ctrl+F1", {0, 94}},  {"Tab", {9}},
      {"ctrl+a", {1}},
  };
  // The control characters 28 to 31: Ctrl with \ ] ^ (or 6) and _ (or -).
  const struct {
    const char* key;
    int byte;
  } kControlKeys[] = {
      {"ctrl+backslash", 28}, {"ctrl+bracketright", 29}, {"ctrl+asciicircum", 30},
      {"ctrl+6", 30},         {"ctrl+underscore", 31},   {"ctrl+minus", 31},
  };
  std::vector<std::string> command = {"xdotool", "key", "--delay", "5"};
  std::vector<int> expected;
  for (const auto& k : kKeys) {
    command.push_back(k.key);
    expected.insert(expected.end(), k.bytes.begin(), k.bytes.end());
  }
  for (const auto& k : kControlKeys) {
    command.push_back(k.key);
    expected.push_back(k.byte);
  }
  command.push_back("z");
  expected.push_back('z');
  ASSERT_EQ(RunProgram(command), 0);
  EXPECT_EQ(ReadKeys(expected.size()), expected);
}

// The Braille keyboard's confirmations, neither heard nor recorded: these tests read its keys.
class SilentBrailleOutput final : public BrailleOutput {
 public:
  void PlayTone(uint16_t) override {}
  void StopTone() override {}
  void Speak(std::string_view) override {}
};

// The Braille chord keyboard in the window: chords held and let go on the X server's own
// keyboard, and read back through ReadKey.
TEST_F(SdlWindowTest, BrailleChordsTypedOnTheXServer) {
  if (FindProgram("xdotool").empty())
    GTEST_SKIP() << "xdotool is not installed (scripts/packages.txt)";
  SilentBrailleOutput output;
  BrailleChordKeyboard keyboard(output);
  settings_.braille_mode = 1;
  OpenConsole(&keyboard);  // the configured mode is applied as the window opens
  ASSERT_EQ(keyboard.Mode(), 1);
  Focus();
  // f d down, f d up: b. d f down, d f up: b. Space with f: Ctrl+A (1). A digit types
  // itself; a letter that is no dot key types the empty cell, a space.
  for (const char* step : {"keydown f d", "keyup f d", "keydown d f", "keyup d f",
                           "keydown space f", "keyup f space", "key 5", "key a"}) {
    std::vector<std::string> command = {"xdotool"};
    std::string words = step;
    for (size_t at = 0; at != std::string::npos;) {
      const size_t end = words.find(' ', at);
      command.push_back(words.substr(at, end == std::string::npos ? end : end - at));
      at = end == std::string::npos ? end : end + 1;
    }
    ASSERT_EQ(RunProgram(command), 0) << step;
  }
  EXPECT_EQ(ReadKeys(5), (std::vector<int>{'b', 'b', 1, '5', ' '}));
  InstallBrailleKeyboard(nullptr);
}

// A desktop takes Ctrl+Alt+F1..F12 to switch virtual terminals, so the window also takes
// Ctrl+Shift+F9, F11 and F12 (and AltGr, which is Ctrl+Alt to the key tables) for screen
// review and the Braille keyboard's switches.
TEST_F(SdlWindowTest, KeysThatStandInForCtrlAltWithFunctionKeys) {
  if (FindProgram("xdotool").empty())
    GTEST_FAIL() << "xdotool is not installed (scripts/packages.txt)";
  SilentBrailleOutput output;
  BrailleChordKeyboard keyboard(output);
  OpenConsole(&keyboard);
  Focus();
  auto pump_until_mode = [&keyboard](int mode) {
    const auto deadline = steady_clock::now() + milliseconds(5000);
    while (keyboard.Mode() != mode && steady_clock::now() < deadline) {
      PumpMessages();
      std::this_thread::sleep_for(milliseconds(2));
    }
    return keyboard.Mode();
  };
  const struct {
    const char* key;
    int mode;
  } kSwitches[] = {
      {"ctrl+shift+F11", 1}, {"ctrl+shift+F11", 2}, {"ctrl+shift+F12", 0},
      {"Alt_R+F11", 1},      {"Alt_R+F12", 0},
  };
  for (const auto& s : kSwitches) {
    ASSERT_EQ(RunProgram({"xdotool", "key", s.key}), 0) << s.key;
    EXPECT_EQ(pump_until_mode(s.mode), s.mode) << s.key;
  }
  // Screen review is Ctrl+F9 (0, 102) read with Shift (or Alt) held; the switches typed
  // nothing.
  ASSERT_EQ(RunProgram({"xdotool", "keydown", "ctrl+shift+F9"}), 0);
  EXPECT_EQ(ReadKeys(2), (std::vector<int>{0, 102}));
  EXPECT_TRUE(ShiftKeyHeld());
  ASSERT_EQ(RunProgram({"xdotool", "keyup", "F9", "shift", "ctrl"}), 0);
  InstallBrailleKeyboard(nullptr);
}

// Events as SDL delivers them from other keyboards and input methods.
TEST_F(SdlWindowTest, TextEventsTypeCharactersOnlyWhenNoCommandKeyIsHeld) {
  OpenConsole();
  const Uint32 id = SDL_GetWindowID(window_);
  auto key = [id](SDL_EventType type, SDL_Keycode sym, SDL_Scancode code, Uint16 mods) {
    SDL_Event e = {};
    e.type = type;
    e.key.windowID = id;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym = {code, sym, mods, 0};
    SDL_PushEvent(&e);
  };
  auto text = [id](const char* utf8) {
    SDL_Event e = {};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = id;
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    SDL_PushEvent(&e);
  };
  // A Portuguese letter from an input method.
  text("\xC3\xA7");  // ç
  // AltGr+E: the key tables see Ctrl+Alt+E, then the euro sign follows.
  key(SDL_KEYDOWN, SDLK_RALT, SDL_SCANCODE_RALT, KMOD_RALT);
  key(SDL_KEYDOWN, SDLK_e, SDL_SCANCODE_E, KMOD_RALT);
  text("\xE2\x82\xAC");
  key(SDL_KEYUP, SDLK_e, SDL_SCANCODE_E, KMOD_RALT);
  key(SDL_KEYUP, SDLK_RALT, SDL_SCANCODE_RALT, 0);
  // Left Alt+X with the text SDL sends for it: nothing.
  key(SDL_KEYDOWN, SDLK_x, SDL_SCANCODE_X, KMOD_LALT);
  text("x");
  key(SDL_KEYUP, SDLK_x, SDL_SCANCODE_X, 0);
  // A key held: repeated key downs and texts.
  key(SDL_KEYDOWN, SDLK_b, SDL_SCANCODE_B, 0);
  text("b");
  key(SDL_KEYDOWN, SDLK_b, SDL_SCANCODE_B, 0);
  text("b");
  key(SDL_KEYUP, SDLK_b, SDL_SCANCODE_B, 0);
  const std::vector<int> expected = {0xE7, 0, 18, 0x80, 'b', 'b'};
  EXPECT_EQ(ReadKeys(expected.size()), expected);
}

// The surface alone: close box, quit, wake-up from another thread, clipboard, caret,
// magnifier and pixel scrolling.
class SdlSurfaceTest : public SdlWindowTest {
 protected:
  void OpenSurface() {
    surface_ = MakeSdlBackend();
    ASSERT_NE(surface_, nullptr);
    for (int i = 0; i < kScreenCells; ++i) {
      planes_.chars[i] = ' ';
      planes_.attrs[i] = 0x07;
    }
    ASSERT_TRUE(surface_->Open(settings_, "surface", &planes_));
    window_ = OurWindow();
    ASSERT_NE(window_, nullptr);
    SDL_GetWindowSize(window_, &width_, &height_);
    cell_width_ = width_ / kScreenColumns;
    cell_height_ = height_ / kScreenRows;
  }
  void TearDown() override {
    if (surface_) surface_->Close();
    SdlWindowTest::TearDown();
  }
  void Paint(int column, int row, const char* text, unsigned char attr) {
    for (int i = 0; text[i] != '\0'; ++i) {
      planes_.chars[column + i + row * kScreenColumns] = static_cast<unsigned char>(text[i]);
      planes_.attrs[column + i + row * kScreenColumns] = attr;
    }
  }
  std::vector<InputEvent> Drain() {
    std::vector<InputEvent> events;
    InputEvent e;
    const auto deadline = steady_clock::now() + milliseconds(200);
    while (steady_clock::now() < deadline) {
      while (surface_->PollEvent(&e)) events.push_back(e);
      surface_->WaitForEvent(10);
    }
    return events;
  }

  ScreenPlanes planes_;
  std::unique_ptr<Backend> surface_;
};

// Each X server costs most of a second to start, so one test covers a group of behaviours.
TEST_F(SdlSurfaceTest, CloseQuitWakeUpsAndClipboard) {
  OpenSurface();
  {
    SCOPED_TRACE("the close box and a quit");
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window_);
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    std::vector<InputType> types;
    for (const InputEvent& event : Drain()) {
      if (event.type == InputType::kCloseRequest || event.type == InputType::kQuit) {
        types.push_back(event.type);
      }
    }
    EXPECT_EQ(types, (std::vector<InputType>{InputType::kCloseRequest, InputType::kQuit}));
  }
  {
    SCOPED_TRACE("Ctrl+Break and Alt+F4 from the X server");
    ASSERT_FALSE(FindProgram("xdotool").empty()) << "xdotool is not installed";
    Focus();
    Drain();
    ASSERT_EQ(RunProgram({"xdotool", "key", "ctrl+Pause", "alt+F4"}), 0);
    std::vector<InputEvent> wanted;
    for (const InputEvent& event : Drain()) {
      if ((event.type == InputType::kKeyDown && event.vk != kVkControl && event.vk != kVkAlt) ||
          event.type == InputType::kCloseRequest) {
        wanted.push_back(event);
      }
    }
    ASSERT_EQ(wanted.size(), 2u);
    EXPECT_EQ(wanted[0].type, InputType::kKeyDown);
    EXPECT_EQ(wanted[0].vk, kVkBreak);
    EXPECT_EQ(wanted[1].type, InputType::kCloseRequest);
  }
  {
    SCOPED_TRACE("a wake-up from another thread");
    std::atomic<bool> woken{false};
    std::thread waker([this, &woken] {
      std::this_thread::sleep_for(milliseconds(50));
      woken = true;
      surface_->Wake();
    });
    // Window events may end a wait early; the wait that outlives the wake-up must end too.
    const auto start = steady_clock::now();
    do {
      surface_->WaitForEvent(20000);
    } while (!woken && steady_clock::now() - start < milliseconds(15000));
    waker.join();
    EXPECT_TRUE(woken);
    EXPECT_LT(steady_clock::now() - start, milliseconds(10000));
  }
  {
    SCOPED_TRACE("the clipboard");
    ASSERT_TRUE(surface_->PutClipboard("a\xE7\xE3o \x80"));
    EXPECT_EQ(surface_->GetClipboard(), std::optional<std::string>("a\xE7\xE3o \x80"));
  }
}

TEST_F(SdlSurfaceTest, CaretMagnifierAndPixelScrolling) {
  settings_.zoom = 2;
  settings_.slow_scroll = true;
  OpenSurface();
  Focus();
  Drain();  // focus, and the pointer entering the window
  {
    SCOPED_TRACE("the caret stands on the baseline while the window has the keyboard");
    Paint(5, 3, " ", 0x1A);  // light green on blue
    surface_->DrawSpan(3, 5, 6);
    surface_->ShowCaret(5, 3);
    const Uint32 caret_colour = Rgb24(kConsolePalette[10]);
    Pixels p = ReadWindow(window_);
    ASSERT_GT(p.width, 0);
    const SDL_Rect cell = Cell(5, 3);
    EXPECT_EQ(p.Count(cell, caret_colour), 2 * cell_width_);
    int first = -1;
    for (int y = cell.y; y < cell.y + cell.h && first < 0; ++y) {
      if (p.At(cell.x, y) == caret_colour) first = y - cell.y;
    }
    EXPECT_GT(first, cell_height_ / 2);
    EXPECT_LE(first, cell_height_ - 2);

    surface_->HideCaret();
    p = ReadWindow(window_);
    EXPECT_EQ(p.Count(cell, caret_colour), 0);
  }
  {
    SCOPED_TRACE("the right button magnifies around the pointer");
    Paint(0, 0, " ", 0x40);  // red
    Paint(1, 0, " ", 0x20);  // green
    surface_->Redraw();
    const Uint32 red = Rgb24(kConsolePalette[4]);
    const Uint32 green = Rgb24(kConsolePalette[2]);
    const int x = cell_width_ + cell_width_ / 2, y = cell_height_ / 4;
    ASSERT_EQ(ReadWindow(window_).At(x, y), green);

    SDL_Event e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(window_);
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.state = SDL_PRESSED;
    e.button.x = e.button.y = 1;
    SDL_PushEvent(&e);
    Drain();
    // Twice as large: the red cell reaches over the green one's place.
    EXPECT_EQ(ReadWindow(window_).At(x, y), red);
    EXPECT_EQ(ReadWindow(window_).At(3 * cell_width_ + 1, y), green);

    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    Drain();
    EXPECT_EQ(ReadWindow(window_).At(x, y), green);
  }
  {
    SCOPED_TRACE("scrolling by copying pixels shows what a redraw shows");
    for (int row = 0; row < kScreenRows; ++row) {
      Paint(row, row, "Linha", static_cast<unsigned char>((row % 7 + 1) << 4 | 0x0F));
    }
    surface_->Redraw();
    // The console moves the planes, then tells the surface.
    std::memmove(planes_.chars, planes_.chars + kScreenColumns, kScreenCells - kScreenColumns);
    std::memmove(planes_.attrs, planes_.attrs + kScreenColumns, kScreenCells - kScreenColumns);
    for (int i = kScreenCells - kScreenColumns; i < kScreenCells; ++i) {
      planes_.chars[i] = ' ';
      planes_.attrs[i] = 0x30;
    }
    surface_->ScrolledUp();
    const Pixels scrolled = ReadWindow(window_);
    surface_->Redraw();
    const Pixels redrawn = ReadWindow(window_);
    ASSERT_GT(scrolled.width, 0);
    EXPECT_TRUE(scrolled.argb == redrawn.argb);
    // And it did move: row 0 now holds what was row 1, on its colour.
    EXPECT_EQ(scrolled.At(1 * cell_width_ + 1, 1), Rgb24(kConsolePalette[2]));
  }
}

}  // namespace
}  // namespace tessaron
