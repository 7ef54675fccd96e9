// The file job: every line of a text file translated in order and delivered, one result per
// source line, to the target file, the screen or the clipboard.
//
// The user hears "Traduzindo N linhas." first, a soft click for each line (and each second
// of a slow request), the number of the line at hand every ten seconds, and at the end how
// many lines were translated and how many failed, with the numbers of the first failed
// ones. A line that could not be translated is delivered as it stands, so the target keeps
// the source's line count. A key pressed during the job asks whether to stop (without
// questions in batch mode); what was delivered stays.
#ifndef TESSARON_APP_FILE_JOB_H_
#define TESSARON_APP_FILE_JOB_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tessaron {

// Where the lines of a file job go, in order.
class LineDestination {
 public:
  virtual ~LineDestination() = default;
  // One line, cp1252, without a line end. False when it could not be delivered: the
  // destination has told the user why, and the job stops there.
  virtual bool Deliver(std::string_view line) = 0;
  // Once, after the last line delivered (also when the job stopped early). False when what
  // was delivered could not be handed on (the destination has told the user).
  virtual bool Finish() = 0;
};

struct FileJobOptions {
  std::string source_language;  // codes as the translation service takes them
  std::string target_language;
  // A key pressed during the job asks whether to stop; in batch mode (false) keys only
  // silence the speech, and Esc gives up the request at hand, whose line then fails.
  bool interactive = true;
};

// After this many lines in a row failed by the service (unreachable, cut answers, a status
// other than 200), it is taken to be gone: the remaining lines are delivered as they stand,
// without asking, so that a dead service does not cost each line its own wait and message.
inline constexpr int kServiceGoneAfter = 3;
// How often the number of the line at hand is spoken.
inline constexpr int64_t kLineNumberEveryMs = 10000;
// The final count names at most this many failed lines.
inline constexpr size_t kFailedLinesNamed = 10;

// Runs the job on `source_file` (read by ReadSourceText, app/source_text.h). A source that
// is missing, unreadable, too large or binary is refused with a spoken message, and nothing
// is delivered. True when every line was translated and delivered and the user did not stop
// the job.
bool RunFileJob(const std::string& source_file, const FileJobOptions& options,
                LineDestination& destination);

// The most characters the clipboard destination collects: with a CR LF and the terminator
// they fill the 65 000-byte area the clipboard text is built in.
inline constexpr size_t kMaxClipboardText = 64997;

// Hands the collected text of destination 'T' on; false when it could not (the user has
// been told). The program passes PutResultOnClipboard, which asks whether to replace or add.
using ClipboardWriter = std::function<bool(std::string_view text)>;

// The file job with the languages and mode of the translation state (app/translation_state.h)
// and the destination of `kind`:
//   'A' appends one CR LF line (cp1252) per source line to `target_file`, created when
//       absent and opened and closed for each line, so what was written stays if a later
//       write fails; a failed write takes back its part of a line, says "Erro de
//       arquivamento!" and stops the job. An empty target_file writes and speaks instead.
//   'L' writes and speaks each line.
//   'T' collects the lines, joined by CR LF, and hands them to `put_on_clipboard` at the end
//       (without one: they replace the clipboard text, and "Ok, transferido." is said). Past
//       kMaxClipboardText characters the user hears that the clipboard is too small and the
//       job stops with what fits.
// Any other kind translates nothing and answers false. True when every line was translated
// and delivered.
bool TranslateFile(const std::string& source_file, char kind, const std::string& target_file,
                   const ClipboardWriter& put_on_clipboard = nullptr);

}  // namespace tessaron

#endif  // TESSARON_APP_FILE_JOB_H_
