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

}  // namespace tessaron

#endif  // TESSARON_APP_FILE_JOB_H_
