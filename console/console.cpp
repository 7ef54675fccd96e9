// The screen half of the console: surface creation, the screen operations, title,
// clipboard, date and time, and the ways the program ends.
#include "console/console.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/files.h"
#include "base/paths.h"
#include "base/text.h"
#include "console/clock.h"
#include "console/console_core.h"
#include "console/window_id.h"

namespace tessaron {
namespace {

// The program-path title is cut to 79 characters, one less than this.
constexpr size_t kTitleBuffer = 80;
// A longer title is cut to this many characters and ends with "...", so 150 characters become 143.
constexpr size_t kMaxTitle = 140;

std::string ProgramPathTitle() { return ExecutablePath().substr(0, kTitleBuffer - 1); }

// A surface left open when something else ends the process (exit() from elsewhere) must
// still give the terminal back. A console already gone closed its surface itself.
void CloseSurfaceAtExit() {
  // Whichever console is current at exit is closed; ending stops InitConsole from opening a
  // surface again afterwards.
  ConsoleCore* c = Current<ConsoleCore>::Get();
  if (c == nullptr) return;
  c->ending = true;
  CloseSurface(*c);
}

// With a surface factory the settings start from defaults and the factory may change them;
// otherwise the family config is parsed once without a work area only to choose the backend, then
// again with that surface's work area. When opening fails, only the config path falls back to a
// terminal; null means nothing could be opened.
std::unique_ptr<Backend> OpenSurface(ConsoleCore& c) {
  std::unique_ptr<Backend> surface;
  if (c.make_surface) {
    c.settings = DisplaySettings{};
    surface = c.make_surface(&c.settings);
  } else {
    std::string text;
    if (!ReadWholeFile(FamilyConfigFile(), &text)) text.clear();
    surface = ChooseBackend(ParseDisplaySettings(text, WorkArea{}).terminal);
    c.settings = ParseDisplaySettings(text, surface->GetWorkArea());
  }
  if (!surface) return nullptr;
  // The screen is blanked in the configured attribute before Open, so the surface starts from
  // empty planes.
  c.screen.set_attr(c.settings.default_attr);
  c.screen.set_colors_fixed(c.settings.colors_fixed);
  c.screen.Blank();
  if (surface->Open(c.settings, c.title, &c.screen.planes())) return surface;
  if (c.make_surface) return nullptr;
  surface = MakeTerminalBackend();
  if (surface && surface->Open(c.settings, c.title, &c.screen.planes())) return surface;
  return nullptr;
}

// The text before the first NUL, or all of it when there is none.
std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

// A console made without a clock gets a real one; the title starts as the program path.
ConsoleCore::ConsoleCore(ConsoleParts parts)
    : clock(parts.clock ? std::move(parts.clock) : std::make_shared<RealClock>()),
      make_surface(std::move(parts.surface)),
      title(ProgramPathTitle()) {
  screen.Reset(0x0F);
}

ConsoleCore& Core() { return Current<ConsoleCore>::Required("console"); }

// current_ makes this core the one Core() and GetClock() find while the console lives; the clock
// test shows an inner console handing the outer one back when it ends.
Console::Console(ConsoleParts parts)
    : core_(std::make_unique<ConsoleCore>(std::move(parts))), current_(core_.get()) {}

Console::~Console() {
  CloseSurface(*core_);
  {
    std::lock_guard<std::mutex> lock(core_->posted.mu);
    core_->posted.events.clear();
  }
}

// Does nothing with no surface open. wake_target is cleared under the posting lock so a posted
// event cannot wake a surface that is closing, and the screen is detached before Close.
void CloseSurface(ConsoleCore& c) {
  if (!c.surface) return;
  if (c.caret_shown) c.surface->HideCaret();
  c.caret_shown = false;
  {
    std::lock_guard<std::mutex> lock(c.posted.mu);
    c.posted.wake_target = nullptr;
  }
  c.screen.Attach(nullptr);
  c.surface->Close();
  c.surface.reset();
}

Clock& GetClock() { return *Core().clock; }

uint32_t ConsoleWindowId() {
  const ConsoleCore* c = Current<ConsoleCore>::Get();
  return c == nullptr ? 0 : c->window_id.load();
}

void SetConsoleWindowId(uint32_t id) {
  if (ConsoleCore* c = Current<ConsoleCore>::Get()) c->window_id = id;
}

// Opens lazily and only once; a failure to open anything ends the program with 255.
void InitConsole() {
  ConsoleCore& c = Core();
  if (c.surface || c.ending) return;
  std::unique_ptr<Backend> surface = OpenSurface(c);
  if (!surface) {
    std::fputs("tessaron: no window or terminal to show the console on\n", stderr);
    EndProgram(255);
  }
  // The static initializer registers the exit hook once per process, however many consoles are
  // made.
  static bool exit_hook = (std::atexit(CloseSurfaceAtExit), true);
  (void)exit_hook;
  c.surface = std::move(surface);
  c.screen.Attach(c.surface.get());
  {
    std::lock_guard<std::mutex> lock(c.posted.mu);
    c.posted.wake_target = c.surface.get();
  }
  c.has_focus = true;
  c.caret_shown = false;
  // The configured Braille mode reaches the keyboard only after the surface is attached, and only
  // when a keyboard is installed.
  if (c.braille) c.braille->SetBrailleMode(c.settings.braille_mode);
}

void EndProgram(int code) {
  // Buffered output is flushed while the surface is still open, then the surface is closed before
  // exit.
  std::fflush(stdout);
  CloseSurfaceAtExit();
  std::exit(code);
}

void DoneConsole() { DoneConsole(0); }

void DoneConsole(int exit_code) {
  ConsoleCore& c = Core();
  c.closing = true;
  if (c.surface) {
    // Only what is queued: keys still waiting in a terminal or a pipe stay there.
    c.discarding_keys = true;
    while (KeyPressed()) ReadKey();
  }
  EndProgram(exit_code);
}

void WriteBuf(const char* bytes, uint16_t count) {
  InitConsole();
  ConsoleCore& c = Core();
  // While any ScreenOnly is alive the text updates only the screen buffer, not the surface.
  if (c.surface && c.screen_only == 0) c.surface->WriteText(std::string_view(bytes, count));
  c.screen.Write(bytes, count);
}

bool PlainLines() {
  InitConsole();
  const ConsoleCore& c = Core();
  return c.surface && c.surface->ShowsTextStream();
}

void WriteStreamText(std::string_view text) {
  if (PlainLines()) Core().surface->WriteText(text);
}

// A counter rather than a flag, so ScreenOnly scopes nest.
ScreenOnly::ScreenOnly() { ++Core().screen_only; }
ScreenOnly::~ScreenOnly() { --Core().screen_only; }

void SetClosingExitCode(int code) { Core().closing_exit_code = code; }

void WriteChar(char ch) { WriteBuf(&ch, 1); }

void WriteString(std::string_view text) {
  while (!text.empty()) {
    // WriteBuf takes a 16-bit count, so 70000 bytes go as 65535 and then 4465.
    const auto n = static_cast<uint16_t>(std::min<size_t>(text.size(), UINT16_MAX));
    WriteBuf(text.data(), n);
    text.remove_prefix(n);
  }
}

void GotoXY(int column, int row) { Core().screen.GotoXY(column, row); }
int WhereX() { return Core().screen.WhereX(); }
int WhereY() { return Core().screen.WhereY(); }

void ClrScr() {
  InitConsole();
  Core().screen.ClrScr();
}

void ClrEol() {
  InitConsole();
  Core().screen.ClrEol();
}

void TextColor(uint8_t color) {
  InitConsole();
  Core().screen.TextColor(color);
}

void TextBackground(uint8_t color) {
  InitConsole();
  Core().screen.TextBackground(color);
}

uint8_t GetTextAttr() { return Core().screen.attr(); }
void SetTextAttr(uint8_t attr) { Core().screen.set_attr(attr); }

unsigned char ReadScreenChar(int column, int row) { return Core().screen.CharAt(column, row); }
unsigned char ReadScreenAttr(int column, int row) { return Core().screen.AttrAt(column, row); }

void SetConsoleTitle(std::string_view text) {
  ConsoleCore& c = Core();
  // Before the surface is opened a title is dropped, as this does not open one.
  if (!c.surface) return;
  std::string title(Trim(text));
  if (title.size() > kMaxTitle) title = title.substr(0, kMaxTitle) + "...";
  c.surface->SetTitle(title);
}

bool PutClipboardText(std::string_view text) {
  InitConsole();
  ConsoleCore& c = Core();
  return c.surface && c.surface->PutClipboard(UpToNul(text));
}

void GetClipboardText(char* buffer, size_t size) {
  if (size == 0) return;
  InitConsole();
  ConsoleCore& c = Core();
  if (!c.surface) return;
  std::optional<std::string> text = c.surface->GetClipboard();
  if (!text) return;
  std::string_view t = UpToNul(*text);
  // At most size - 1 bytes are copied and the buffer always ends in NUL: with size 4 and "hello"
  // it gets "hel". Without a surface or clipboard text the buffer is left untouched.
  size_t n = std::min(t.size() + 1, size);
  std::memcpy(buffer, t.data(), n - 1);
  buffer[n - 1] = '\0';
}

void GetDate(uint16_t* year, uint16_t* month, uint16_t* day, uint16_t* day_of_week) {
  LocalDateTime t = GetClock().Local();
  *year = static_cast<uint16_t>(t.year);
  *month = static_cast<uint16_t>(t.month);
  *day = static_cast<uint16_t>(t.day);
  *day_of_week = static_cast<uint16_t>(t.day_of_week);
}

void GetTime(uint16_t* hour, uint16_t* minute, uint16_t* second, uint16_t* hundredths) {
  LocalDateTime t = GetClock().Local();
  *hour = static_cast<uint16_t>(t.hour);
  *minute = static_cast<uint16_t>(t.minute);
  *second = static_cast<uint16_t>(t.second);
  *hundredths = static_cast<uint16_t>(t.millisecond / 10);
}

}  // namespace tessaron
