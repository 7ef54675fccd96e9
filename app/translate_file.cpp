// TranslateFile: the file job with the destination the user chose.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "app/file_job.h"
#include "app/messages.h"
#include "app/translation_state.h"
#include "console/console.h"
#include "speech/routing.h"

namespace tessaron {
namespace {

// Writes all of `bytes`; false on an error.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Appends `line` and CR LF to `path`, created when absent; a line that could not be written
// whole is taken back, so the file never ends in half a line.
bool AppendLine(const std::string& path, std::string_view line) {
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat before;
  bool ok = fstat(fd, &before) == 0;
  if (ok && !WriteAll(fd, std::string(line) + "\r\n")) {
    ok = false;
    // Should this fail too, the user hears of the failure all the same.
    [[maybe_unused]] const int undone = ftruncate(fd, before.st_size);
  }
  return close(fd) == 0 && ok;
}

class FileLines final : public LineDestination {
 public:
  explicit FileLines(const std::string& path) : path_(path) {}
  bool Deliver(std::string_view line) override {
    if (path_.empty()) {
      WriteLnSpoken(line);
      return true;
    }
    if (AppendLine(path_, line)) return true;
    SayMessage("TRERRARQ", 2);
    return false;
  }
  bool Finish() override { return true; }

 private:
  const std::string& path_;
};

class ScreenLines final : public LineDestination {
 public:
  bool Deliver(std::string_view line) override {
    WriteLnSpoken(line);
    return true;
  }
  bool Finish() override { return true; }
};

class ClipboardLines final : public LineDestination {
 public:
  explicit ClipboardLines(const ClipboardWriter& writer) : writer_(writer) {}
  bool Deliver(std::string_view line) override {
    const size_t added = (any_ ? 2 : 0) + line.size();
    if (text_.size() + added > kMaxClipboardText) {
      SayMessage("TRLIMIT", 2);
      return false;
    }
    if (any_) text_ += "\r\n";
    text_ += line;
    any_ = true;
    return true;
  }
  bool Finish() override {
    if (!any_) return true;
    if (writer_) return writer_(text_);
    PutClipboardText(text_);
    SayMessage("TRTRANSF", 1);
    return true;
  }

 private:
  const ClipboardWriter& writer_;
  std::string text_;
  bool any_ = false;
};

}  // namespace

bool TranslateFile(const std::string& source_file, char kind, const std::string& target_file,
                   const ClipboardWriter& put_on_clipboard) {
  const TranslationState& state = Translation();
  const FileJobOptions options{.source_language = state.SourceLanguage,
                               .target_language = state.TargetLanguage,
                               .interactive = state.Interactive};
  switch (kind) {
    case 'A': {
      FileLines destination(target_file);
      return RunFileJob(source_file, options, destination);
    }
    case 'L': {
      ScreenLines destination;
      return RunFileJob(source_file, options, destination);
    }
    case 'T': {
      ClipboardLines destination(put_on_clipboard);
      return RunFileJob(source_file, options, destination);
    }
    default:
      return false;
  }
}

}  // namespace tessaron
