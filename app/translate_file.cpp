/*
 * Adapts the file job to the three destinations. TranslateFile picks a LineDestination by kind,
 * and the job hands it each translated line through Deliver before calling Finish. Only the
 * clipboard destination keeps state between calls: it collects the lines and hands them on in
 * Finish.
 */
#include "app/translate_file.h"

#include "app/file_job.h"
#include "app/messages.h"
#include "app/result_delivery.h"
#include "app/translation_state.h"
#include "console/console.h"
#include "speech/routing.h"

namespace tessaron {
namespace {

class FileLines final : public LineDestination {
 public:
  explicit FileLines(const std::string& path) : path_(path) {}
  // The same line, file mode and failure message as a phrase's translation.
  bool Deliver(std::string_view line) override { return WriteResult(line, path_); }
  bool Finish() override { return true; }

 private:
  // Refers to the caller's target_file, which must outlive this object; TranslateFile keeps both
  // alive for the whole job.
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
    // The CR LF separator counts too. With 64 990 characters held, a 6-character line adds 8, and
    // 64 998 exceeds kMaxClipboardText, so the whole line is refused and none of it is kept.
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
    // With no line collected, the clipboard is left as it was and nothing is said.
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
