/*
 * A window-free console for tests. HeadlessSurface implements Backend by recording what a window
 * would show (drawn spans, title, caret, beeps, text writes, clipboard) into fields that
 * HeadlessConsole reads under the surface mutex. Input flows through two queues. script_ holds
 * groups that are released one at a time only when the console waits with nothing pending.
 * pending_ holds events that PollEvent hands out. WaitForEvent drives the FakeClock, running
 * alarms or advancing time, before it releases script. HeadlessConsole owns the surface and clock
 * through shared pointers, and gives the console a SharedSurface forwarder built through Parts.
 */
#include "console/headless.h"

#include <cstdio>
#include <deque>
#include <mutex>

#include "console/console_core.h"

namespace tessaron {

namespace {
// During an unbounded wait, alarms keep running only while the idle streak has lasted at most one
// virtual day. After that, script is handed out, so a repeating alarm cannot stall the script
// forever.
constexpr int64_t kIdleAlarmLimitMs = 24LL * 60 * 60 * 1000;
}  // namespace

// The surface of the headless console: keeps what a window would show and hands out the
// script. Shared between the test's HeadlessConsole and the console (through a forwarder).
class HeadlessSurface final : public Backend {
 public:
  HeadlessSurface(std::shared_ptr<FakeClock> clock, bool key_releases)
      : clock_(std::move(clock)), key_releases_(key_releases) {}

  // Keeps only the pointer to the console's planes; Row reads through it until Close.
  bool Open(const DisplaySettings&, std::string_view title, const ScreenPlanes* planes) override {
    std::lock_guard<std::mutex> lock(mu_);
    planes_ = planes;
    title_ = std::string(title);
    return true;
  }
  // Clearing planes_ makes Row return blanks and IsOpen return false.
  void Close() override {
    std::lock_guard<std::mutex> lock(mu_);
    planes_ = nullptr;
    caret_shown_ = false;
  }
  void DrawSpan(int row, int from, int to) override {
    std::lock_guard<std::mutex> lock(mu_);
    spans_.push_back({row, from, to});
  }
  void Redraw() override {
    std::lock_guard<std::mutex> lock(mu_);
    ++redraws_;
  }
  void Beep() override {
    std::lock_guard<std::mutex> lock(mu_);
    ++beeps_;
  }
  void WriteText(std::string_view bytes) override {
    std::lock_guard<std::mutex> lock(mu_);
    // Writes are kept only after RecordWrites.
    if (record_writes_) writes_.emplace_back(bytes);
  }
  bool ShowsTextStream() const override {
    std::lock_guard<std::mutex> lock(mu_);
    return text_stream_;
  }
  void SetTitle(std::string_view title) override {
    std::lock_guard<std::mutex> lock(mu_);
    title_ = std::string(title);
  }
  void ShowCaret(int column, int row) override {
    std::lock_guard<std::mutex> lock(mu_);
    caret_shown_ = true;
    caret_column_ = column;
    caret_row_ = row;
  }
  void HideCaret() override {
    std::lock_guard<std::mutex> lock(mu_);
    caret_shown_ = false;
  }
  bool PutClipboard(std::string_view text) override {
    std::lock_guard<std::mutex> lock(mu_);
    if (!clipboard_available_) return false;
    clipboard_ = std::string(text);
    return true;
  }
  std::optional<std::string> GetClipboard() override {
    std::lock_guard<std::mutex> lock(mu_);
    if (!clipboard_available_) return std::nullopt;
    return clipboard_;
  }

  bool ReportKeyReleases(bool on) override {
    std::lock_guard<std::mutex> lock(mu_);
    // Release reporting turns on only when requested and the surface was built with key_releases;
    // the result tells the console whether it took effect.
    reporting_releases_ = on && key_releases_;
    return reporting_releases_;
  }

  bool PollEvent(InputEvent* event) override {
    std::lock_guard<std::mutex> lock(mu_);
    if (pending_.empty()) return false;
    *event = pending_.front();
    pending_.pop_front();
    quiet_streak_ = false;
    return true;
  }

  void WaitForEvent(int64_t timeout_ms) override {
    {
      std::lock_guard<std::mutex> lock(mu_);
      // A pending event or a Wake ends the wait at once, and the wake flag is consumed.
      if (!pending_.empty() || woken_) {
        woken_ = false;
        quiet_streak_ = false;
        return;
      }
    }
    // The clock is used without mu_ held, because alarm callbacks may call Pend, which locks this
    // non-recursive mutex.
    const int64_t now = clock_->NowMs();
    int64_t due = 0;
    const bool alarm = clock_->NextAlarm(&due);
    if (timeout_ms >= 0) {
      // A bounded wait (Delay): time passes up to the deadline, alarms run on the way.
      if (alarm && due <= now + timeout_ms) {
        clock_->AdvanceToNextAlarm();
        return;
      }
      clock_->Advance(timeout_ms);
      // Script is released only when no alarm is pending at all, so scripted input waits until
      // scheduled alarms are drained.
      if (!alarm) HandOutScript();
      return;
    }
    // Marks the start of consecutive unbounded waits that found nothing. Any event, wake or
    // hand-out ends the streak.
    if (!quiet_streak_) {
      quiet_streak_ = true;
      quiet_since_ms_ = now;
    }
    // The limit is measured at this wait, not at the alarm's due time. An alarm due much later
    // still runs if this wait begins within a day of the streak's start.
    if (alarm && now - quiet_since_ms_ <= kIdleAlarmLimitMs) {
      clock_->AdvanceToNextAlarm();
      return;
    }
    if (HandOutScript()) return;
    // With no input left, a quit event is queued so the program under test ends instead of waiting
    // forever.
    std::fputs("headless console: waiting for input with an empty script\n", stderr);
    // The lock is taken only here, because HandOutScript locks mu_ itself.
    std::lock_guard<std::mutex> lock(mu_);
    pending_.push_back({InputType::kQuit});
  }

  void Wake() override {
    std::lock_guard<std::mutex> lock(mu_);
    // Makes the next WaitForEvent return at once, even with nothing pending.
    woken_ = true;
    quiet_streak_ = false;
  }

  // Test side.
  void Script(std::vector<InputEvent> group) {
    std::lock_guard<std::mutex> lock(mu_);
    script_.push_back(std::move(group));
  }
  void Pend(const std::vector<InputEvent>& group) {
    std::lock_guard<std::mutex> lock(mu_);
    pending_.insert(pending_.end(), group.begin(), group.end());
    // Pended events end the next wait immediately.
    woken_ = true;
  }
  size_t ScriptLeft() {
    std::lock_guard<std::mutex> lock(mu_);
    return script_.size();
  }
  std::string Row(int row) {
    std::lock_guard<std::mutex> lock(mu_);
    // Rows count from 1. An out-of-range row, or a closed surface, gives kScreenColumns spaces.
    if (!planes_ || row < 1 || row > kScreenRows) return std::string(kScreenColumns, ' ');
    // The chars plane is row-major, with kScreenColumns bytes per row.
    return std::string(reinterpret_cast<const char*>(planes_->chars) + (row - 1) * kScreenColumns,
                       kScreenColumns);
  }
  bool IsOpen() {
    std::lock_guard<std::mutex> lock(mu_);
    return planes_ != nullptr;
  }

  // These fields are public so that HeadlessConsole's accessors can read and reset them under mu_.
  mutable std::mutex mu_;
  std::string title_;
  int beeps_ = 0;
  int redraws_ = 0;
  bool caret_shown_ = false;
  int caret_column_ = 0, caret_row_ = 0;
  std::vector<HeadlessConsole::Span> spans_;
  std::vector<std::string> writes_;
  bool record_writes_ = false;
  std::string clipboard_;
  bool clipboard_available_ = true;
  bool reporting_releases_ = false;
  bool text_stream_ = false;

 private:
  bool HandOutScript() {
    std::lock_guard<std::mutex> lock(mu_);
    if (script_.empty()) return false;
    // Moves a whole group at once, so the down, character and up events of one keystroke arrive
    // together.
    pending_.insert(pending_.end(), script_.front().begin(), script_.front().end());
    script_.pop_front();
    quiet_streak_ = false;
    return true;
  }

  std::shared_ptr<FakeClock> clock_;
  const bool key_releases_;
  const ScreenPlanes* planes_ = nullptr;
  std::deque<std::vector<InputEvent>> script_;
  std::deque<InputEvent> pending_;
  bool woken_ = false;
  bool quiet_streak_ = false;
  int64_t quiet_since_ms_ = 0;
};

namespace {

// What the console owns: a forwarder, so the surface outlives a console reset.
class SharedSurface final : public Backend {
 public:
  explicit SharedSurface(std::shared_ptr<HeadlessSurface> s) : s_(std::move(s)) {}
  bool Open(const DisplaySettings& settings, std::string_view title,
            const ScreenPlanes* planes) override {
    return s_->Open(settings, title, planes);
  }
  void Close() override { s_->Close(); }
  void DrawSpan(int row, int from, int to) override { s_->DrawSpan(row, from, to); }
  void Redraw() override { s_->Redraw(); }
  void Beep() override { s_->Beep(); }
  void WriteText(std::string_view bytes) override { s_->WriteText(bytes); }
  bool ShowsTextStream() const override { return s_->ShowsTextStream(); }
  void SetTitle(std::string_view title) override { s_->SetTitle(title); }
  void ShowCaret(int column, int row) override { s_->ShowCaret(column, row); }
  void HideCaret() override { s_->HideCaret(); }
  bool PutClipboard(std::string_view text) override { return s_->PutClipboard(text); }
  std::optional<std::string> GetClipboard() override { return s_->GetClipboard(); }
  bool PollEvent(InputEvent* event) override { return s_->PollEvent(event); }
  void WaitForEvent(int64_t timeout_ms) override { s_->WaitForEvent(timeout_ms); }
  void Wake() override { s_->Wake(); }
  bool ReportKeyReleases(bool on) override { return s_->ReportKeyReleases(on); }

 private:
  // The console's Backend is a unique_ptr; owning only this forwarder, it can be destroyed and
  // recreated without losing the recorded surface state.
  std::shared_ptr<HeadlessSurface> s_;
};

// Letters and the space bar sit where the PC keyboard has them.
int PositionOf(int vk) { return (vk >= kVkA && vk <= 'Z') || vk == kVkSpace ? vk : kVkNone; }

InputEvent KeyEvent(InputType type, int vk, uint8_t mods) {
  // The fourth field is 0 for key events; the fifth is the keyboard position from PositionOf.
  return {type, vk, mods, 0, PositionOf(vk)};
}

std::vector<InputEvent> KeyPress(int vk, uint8_t mods) {
  // Down followed by up, both with the same modifiers.
  return {KeyEvent(InputType::kKeyDown, vk, mods), KeyEvent(InputType::kKeyUp, vk, mods)};
}

// One typed byte as a keyboard brings it.
std::vector<InputEvent> TypedByte(unsigned char b) {
  switch (b) {
    case '\r':
    case '\n':
      // CR and LF both become Enter.
      return KeyPress(kVkEnter, 0);
    case '\b':
      return KeyPress(kVkBackspace, 0);
    case '\t':
      return KeyPress(kVkTab, 0);
    case 27:
      return KeyPress(kVkEscape, 0);
    default:
      break;
  }
  // Bytes 1 to 26 become Ctrl plus a letter; for example 3 gives Ctrl+C. Bytes 8, 9, 10 and 13 are
  // caught by the switch first.
  if (b >= 1 && b <= 26) return KeyPress(kVkA + b - 1, kModCtrl);
  if (b >= 28 && b < 32) {
    // 28 maps to backslash, 29 to close bracket, 30 to '6' and 31 to minus, each with Ctrl.
    static constexpr int kControlKeys[4] = {kVkBackslash, kVkCloseBracket, '6', kVkMinus};
    return KeyPress(kControlKeys[b - 28], kModCtrl);
  }
  // Only NUL reaches this line, and it produces no events.
  if (b < 32) return {};
  int vk = kVkNone;
  uint8_t mods = 0;
  if (b >= 'a' && b <= 'z') vk = b - 'a' + kVkA;
  if (b >= 'A' && b <= 'Z') {
    vk = b;
    mods = kModShift;
  }
  // Letters, digits and space get key down and up around the character event. Other bytes, such as
  // punctuation and bytes 128 and above, give only a kCharacter event. Capitals carry Shift on all
  // three events.
  if ((b >= '0' && b <= '9') || b == ' ') vk = b;
  std::vector<InputEvent> events;
  if (vk != kVkNone) events.push_back(KeyEvent(InputType::kKeyDown, vk, mods));
  events.push_back({InputType::kCharacter, kVkNone, mods, b});
  if (vk != kVkNone) events.push_back(KeyEvent(InputType::kKeyUp, vk, mods));
  return events;
}

}  // namespace

HeadlessConsole::HeadlessConsole(const DisplaySettings& settings)
    : HeadlessConsole(Options{.settings = settings, .own_console = true, .real_time = false}) {}

HeadlessConsole::HeadlessConsole(const Options& options)
    : options_(options),
      clock_(std::make_shared<FakeClock>()),
      surface_(std::make_shared<HeadlessSurface>(clock_, options.key_releases)) {
  // The console is built only with own_console.
  if (options_.own_console) console_.emplace(Parts());
  BindStandardStreams();
}

HeadlessConsole::~HeadlessConsole() { UnbindStandardStreams(); }

ConsoleParts HeadlessConsole::Parts() const {
  ConsoleParts parts;
  // With real_time, the console runs on RealClock while the surface still waits on the fake clock.
  parts.clock = options_.real_time ? std::shared_ptr<Clock>(std::make_shared<RealClock>())
                                   : std::shared_ptr<Clock>(clock_);
  // Each call copies the settings into *out and returns a new forwarder to the same surface, so a
  // console rebuilt after a reset sees the same script and recorded state.
  parts.surface = [s = surface_, settings = options_.settings](DisplaySettings* out) {
    *out = settings;
    return std::unique_ptr<Backend>(std::make_unique<SharedSurface>(s));
  };
  return parts;
}

// Script groups are released only when the console waits with nothing pending; the Now variants go
// straight to pending_.
void HeadlessConsole::PressKey(int vk, uint8_t mods) { surface_->Script(KeyPress(vk, mods)); }

void HeadlessConsole::KeyDown(int vk, uint8_t mods) {
  surface_->Script({KeyEvent(InputType::kKeyDown, vk, mods)});
}

void HeadlessConsole::KeyUp(int vk, uint8_t mods) {
  surface_->Script({KeyEvent(InputType::kKeyUp, vk, mods)});
}

void HeadlessConsole::TypeText(std::string_view cp1252) {
  for (char ch : cp1252) {
    auto events = TypedByte(static_cast<unsigned char>(ch));
    // NUL yields nothing and is skipped; an empty group would be handed out and end a wait with no
    // input.
    if (!events.empty()) surface_->Script(std::move(events));
  }
}

void HeadlessConsole::Script(const InputEvent& event) { surface_->Script({event}); }
void HeadlessConsole::Close() { Script({InputType::kCloseRequest}); }
void HeadlessConsole::Quit() { Script({InputType::kQuit}); }
size_t HeadlessConsole::ScriptLeft() const { return surface_->ScriptLeft(); }

void HeadlessConsole::PressKeyNow(int vk, uint8_t mods) { surface_->Pend(KeyPress(vk, mods)); }

void HeadlessConsole::KeyDownNow(int vk, uint8_t mods) {
  surface_->Pend({KeyEvent(InputType::kKeyDown, vk, mods)});
}

void HeadlessConsole::KeyUpNow(int vk, uint8_t mods) {
  surface_->Pend({KeyEvent(InputType::kKeyUp, vk, mods)});
}

void HeadlessConsole::PressKeyAt(int64_t due_ms, int vk, uint8_t mods) {
  std::weak_ptr<HeadlessSurface> weak = surface_;
  // The alarm holds only a weak reference, so it keeps no surface alive and does nothing if the
  // surface is gone. Its id is dropped, so it cannot be cancelled.
  clock_->AddAlarm(due_ms, [weak, vk, mods] {
    if (auto s = weak.lock()) s->Pend(KeyPress(vk, mods));
  });
}

void HeadlessConsole::TypeTextNow(std::string_view cp1252) {
  // Unlike TypeText, NUL still goes through Pend, which sets the wake flag even with no events.
  for (char ch : cp1252) surface_->Pend(TypedByte(static_cast<unsigned char>(ch)));
}

void HeadlessConsole::SendNow(const InputEvent& event) { surface_->Pend({event}); }

std::string HeadlessConsole::ScreenRow(int row) const { return surface_->Row(row); }

// Trailing spaces are removed from each row, rows are joined with newlines, and blank rows at the
// end are dropped. Blank rows in the middle stay: rows "AB", "", "C" and then blanks give
// "AB\n\nC".
std::string HeadlessConsole::ScreenText() const {
  std::string text;
  size_t keep = 0;  // length of text up to the last non-empty row
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string line = ScreenRow(row);
    // On an all-space row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole row
    // is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    if (row > 1) text += '\n';
    text += line;
    if (!line.empty()) keep = text.size();
  }
  text.resize(keep);
  return text;
}

bool HeadlessConsole::IsOpen() const { return surface_->IsOpen(); }

namespace {
// Reads one field of the surface under its lock.
template <typename Field>
Field Locked(HeadlessSurface& surface, const Field& field) {
  // Returns by value, so the caller gets a copy taken while the lock was held.
  std::lock_guard<std::mutex> lock(surface.mu_);
  return field;
}
}  // namespace

std::string HeadlessConsole::Title() const { return Locked(*surface_, surface_->title_); }
int HeadlessConsole::Beeps() const { return Locked(*surface_, surface_->beeps_); }
bool HeadlessConsole::ReportingKeyReleases() const {
  return Locked(*surface_, surface_->reporting_releases_);
}
bool HeadlessConsole::CaretShown() const { return Locked(*surface_, surface_->caret_shown_); }
int HeadlessConsole::CaretColumn() const { return Locked(*surface_, surface_->caret_column_); }
int HeadlessConsole::CaretRow() const { return Locked(*surface_, surface_->caret_row_); }
std::vector<HeadlessConsole::Span> HeadlessConsole::DrawnSpans() const {
  return Locked(*surface_, surface_->spans_);
}
void HeadlessConsole::RecordWrites() {
  std::lock_guard<std::mutex> lock(surface_->mu_);
  surface_->record_writes_ = true;
}
std::vector<std::string> HeadlessConsole::Writes() const {
  return Locked(*surface_, surface_->writes_);
}
void HeadlessConsole::ClearWrites() {
  std::lock_guard<std::mutex> lock(surface_->mu_);
  surface_->writes_.clear();
}
int HeadlessConsole::Redraws() const { return Locked(*surface_, surface_->redraws_); }
std::string HeadlessConsole::Clipboard() const { return Locked(*surface_, surface_->clipboard_); }

void HeadlessConsole::ClearDrawLog() {
  std::lock_guard<std::mutex> lock(surface_->mu_);
  // Resets spans and the redraw count only; beeps and writes are kept.
  surface_->spans_.clear();
  surface_->redraws_ = 0;
}

void HeadlessConsole::SetClipboard(std::string_view cp1252) {
  std::lock_guard<std::mutex> lock(surface_->mu_);
  surface_->clipboard_ = std::string(cp1252);
}

void HeadlessConsole::ShowTextStream(bool on) {
  std::lock_guard<std::mutex> lock(surface_->mu_);
  surface_->text_stream_ = on;
}

void HeadlessConsole::SetClipboardAvailable(bool available) {
  std::lock_guard<std::mutex> lock(surface_->mu_);
  // While unavailable, PutClipboard fails and GetClipboard returns nullopt; the stored text is
  // kept for when it returns.
  surface_->clipboard_available_ = available;
}

}  // namespace tessaron
