#include "app/file_job.h"

#include <vector>

#include "app/messages.h"
#include "app/sentence_pieces.h"
#include "app/source_text.h"
#include "app/translation_request.h"
#include "app/working_click.h"
#include "base/cp1252.h"
#include "base/text.h"
#include "console/clock.h"
#include "console/console.h"
#include "speech/routing.h"

namespace tessaron {
namespace {

enum class LineResult {
  kTranslated,
  kBlank,          // kept as it is, without asking the service
  kServiceFailed,  // the user has heard why
  kAbandoned,      // Esc gave up a request; the user has heard "Desistiu..."
  kStopped,        // the user chose to stop in the middle of a long line
};

// A translation is one line of the target: line breaks in it become blanks.
void JoinPiece(std::string_view translation, std::string* line) {
  if (!line->empty()) *line += ' ';
  for (char c : translation) *line += c == '\r' || c == '\n' ? ' ' : c;
}

// What the user hears when the source cannot be translated at all.
void Refuse(SourceProblem problem) {
  switch (problem) {
    case SourceProblem::kMissing:
      SayMessage("TRARQNAO", 2);
      break;
    case SourceProblem::kUnreadable:
      SayMessage("TRERRABR", 2);
      break;
    case SourceProblem::kTooLarge:
      SayMessage("TRARQGRD", 2);
      break;
    case SourceProblem::kBinary:
      SayMessage("TRARQBIN", 2);
      break;
    case SourceProblem::kNone:
      break;
  }
}

class FileJob {
 public:
  FileJob(const FileJobOptions& options, LineDestination& destination)
      : options_(options), destination_(destination) {}

  bool Run(const std::vector<std::string>& lines) {
    WriteLnSpoken(MessageText("TRTRADUZ") + std::to_string(lines.size()) +
                  MessageText(lines.size() == 1 ? "TRLINHA" : "TRLINHAS"));
    last_number_ms_ = GetClock().NowMs();
    bool delivered = true;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (KeyPressed() && KeyStops()) {
        stopped_ = true;
        break;
      }
      std::string out;
      const LineResult result = service_gone_ && !Trim(lines[i]).empty()
                                    ? LineResult::kServiceFailed
                                    : Translate(i, lines[i], &out);
      if (result == LineResult::kStopped) {
        stopped_ = true;
        break;
      }
      const bool translated = result == LineResult::kTranslated || result == LineResult::kBlank;
      if (!destination_.Deliver(translated ? out : lines[i])) {
        delivered = false;
        break;
      }
      Count(i + 1, result);
    }
    if (stopped_) SayMessage("TRDESIST", 1);
    if (!destination_.Finish()) delivered = false;
    Report();
    return delivered && !stopped_ && failed_.empty() && translated_ == lines.size();
  }

 private:
  // Translates one line; asks whether to stop when the user gave up its request.
  LineResult Translate(size_t index, const std::string& line, std::string* out) {
    const int64_t now = GetClock().NowMs();
    if (now - last_number_ms_ >= kLineNumberEveryMs) {
      SpeakText(std::to_string(index + 1));
      last_number_ms_ = now;
    }
    PlayWorkingClick();
    for (;;) {
      const LineResult result = TranslateOnce(line, out);
      if (result != LineResult::kAbandoned || !options_.interactive) return result;
      if (Ask()) return LineResult::kStopped;
      // Going on: the line whose request was given up is asked again.
    }
  }

  LineResult TranslateOnce(const std::string& line, std::string* out) {
    out->clear();
    if (Trim(line).empty()) {
      *out = line;
      return LineResult::kBlank;
    }
    const std::vector<std::string_view> pieces = CutIntoPieces(line);
    for (size_t p = 0; p < pieces.size(); ++p) {
      if (p > 0 && KeyPressed() && KeyStops()) return LineResult::kStopped;
      std::string translation;
      std::string status;
      const FetchResult fetched = FetchTranslation(pieces[p], options_.source_language,
                                                   options_.target_language, &translation, &status);
      if (fetched == FetchResult::kAbandoned) return LineResult::kAbandoned;
      if (fetched != FetchResult::kAnswered) return LineResult::kServiceFailed;
      const size_t blank = status.find(' ');
      const std::string code = blank == std::string::npos ? status : status.substr(blank + 1);
      if (code.compare(0, 3, "200") != 0) {
        SayMessage("TRERRO", 1);
        WriteLnSpoken(code);
        return LineResult::kServiceFailed;
      }
      JoinPiece(translation, out);
    }
    return LineResult::kTranslated;
  }

  // A key was pressed: takes what was typed and, in interactive mode, asks whether to
  // stop. True to stop. In plain lines the keys that wait were typed ahead for the questions
  // after the job, as a pipe brings them all at once: the job leaves them there.
  bool KeyStops() {
    if (PlainLines()) return false;
    if (options_.interactive) return Ask();
    while (KeyPressed()) ReadKey();
    return false;
  }

  // Keys typed before the question are no answer to it; in plain lines they are, since they
  // cannot be told from keys typed after it.
  bool Ask() {
    if (!PlainLines()) {
      while (KeyPressed()) ReadKey();
    }
    SayMessage("TRINTERR", 0);
    unsigned char key = 0;
    unsigned char extended = 0;
    ReadKeySpoken(&key, &extended);
    WriteString("\r\n");
    return UpperCp1252(key) == 'S';
  }

  // Only what the service did tells whether it is still there: blank lines and requests
  // the user gave up leave the failures in a row as they were.
  void Count(size_t number, LineResult result) {
    if (result == LineResult::kBlank) {
      ++translated_;
      return;
    }
    if (result == LineResult::kTranslated) {
      ++translated_;
      failures_in_a_row_ = 0;
      return;
    }
    failed_.push_back(number);
    if (result != LineResult::kServiceFailed) return;
    if (!service_gone_ && ++failures_in_a_row_ >= kServiceGoneAfter) {
      service_gone_ = true;
      SayMessage("TRSEMSRV", 1);
    }
  }

  void Report() {
    WriteLnSpoken(MessageText("TRLINTRD") + std::to_string(translated_) + ". " +
                  MessageText("TRLINFAL") + std::to_string(failed_.size()) + ".");
    if (failed_.empty()) return;
    std::string named = MessageText("TRFALLIN");
    for (size_t i = 0; i < failed_.size() && i < kFailedLinesNamed; ++i) {
      named += (i > 0 ? ", " : "") + std::to_string(failed_[i]);
    }
    named += failed_.size() > kFailedLinesNamed ? ", ..." : ".";
    WriteLnSpoken(named);
  }

  const FileJobOptions& options_;
  LineDestination& destination_;
  int64_t last_number_ms_ = 0;
  size_t translated_ = 0;
  std::vector<size_t> failed_;  // line numbers, from 1
  int failures_in_a_row_ = 0;
  bool service_gone_ = false;
  bool stopped_ = false;
};

}  // namespace

bool RunFileJob(const std::string& source_file, const FileJobOptions& options,
                LineDestination& destination) {
  SourceText source = ReadSourceText(source_file);
  if (source.problem != SourceProblem::kNone) {
    Refuse(source.problem);
    return false;
  }
  return FileJob(options, destination).Run(source.lines);
}

}  // namespace tessaron
