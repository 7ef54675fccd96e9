/*
 * Gets espeak-ng's Brazilian Portuguese transcriptions of words, first from a saved tab-separated
 * file and then by running espeak-ng for the words still missing. RunCapture starts a program with
 * its standard output on a pipe and collects everything it writes. AddEspeakTranscriptions writes
 * the words to a temporary file and runs espeak-ng once. When the output lines do not match the
 * words one for one, it runs espeak-ng once per word instead.
 */
#include "tools/espeak_reference.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "base/files.h"
#include "base/text.h"

// Passed to posix_spawnp so the child inherits this process's environment.
extern char** environ;

namespace tessaron {
namespace {

// Runs a program (never through a shell) and returns what it wrote on standard output.
bool RunCapture(const std::vector<std::string>& args, std::string* out) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child writes to the pipe as its standard output and drops its copy of the read end.
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its write end before reading; otherwise read would never see end of file.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return false;
  }
  out->clear();
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out->append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  // Reached only after end of file; success needs a normal exit with status 0.
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::vector<std::string> TrimmedLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(Trim(text.substr(start, end - start)));
    // Skipping the newline means text ending in "\n" gives no trailing empty line: "a\nb\n" gives
    // {"a", "b"}.
    start = end + 1;
  }
  return lines;
}

bool AddEspeakTranscriptions(const std::vector<std::string>& words,
                             std::map<std::string, std::string>* reference) {
  if (words.empty()) return true;
  char path[] = "/tmp/espeak-reference-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return false;
  std::string text;
  // A full stop and a line break make each word its own clause, so espeak-ng prints one line for
  // each.
  for (const auto& w : words) text += w + ".\n";
  bool wrote = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  std::string out;
  bool ok = wrote && RunCapture({"espeak-ng", "-v", "pt-br", "-q", "-x", "-f", path}, &out);
  unlink(path);
  if (!ok) return false;
  std::vector<std::string> got;
  for (auto& l : TrimmedLines(out)) {
    if (!l.empty()) got.push_back(l);
  }
  // A word spoken as two lines would shift every later pairing, so the lines are used only when
  // the counts agree.
  if (got.size() == words.size()) {
    for (size_t i = 0; i < words.size(); ++i) (*reference)[words[i]] = got[i];
    return true;
  }
  for (const auto& w : words) {
    if (!RunCapture({"espeak-ng", "-v", "pt-br", "-q", "-x", w}, &out)) return false;
    // Only the first line is kept, and a word with no output gets an empty transcription.
    const std::vector<std::string> lines = TrimmedLines(out);
    (*reference)[w] = lines.empty() ? "" : lines[0];
  }
  return true;
}

std::vector<std::string> WordList(std::string_view text) {
  std::vector<std::string> words;
  for (auto& line : TrimmedLines(text)) {
    if (!line.empty() && line[0] != '#') words.push_back(std::move(line));
  }
  return words;
}

bool LoadReference(const std::vector<std::string>& words, const std::string& saved_path,
                   std::map<std::string, std::string>* reference) {
  std::string text;
  // For a word on several lines, the last line wins; lines without a tab are skipped.
  if (!saved_path.empty() && ReadWholeFile(saved_path, &text)) {
    for (const auto& line : TrimmedLines(text)) {
      const size_t tab = line.find('\t');
      if (tab != std::string::npos) (*reference)[line.substr(0, tab)] = line.substr(tab + 1);
    }
  }
  std::vector<std::string> ask;
  for (const auto& w : words) {
    // A word already present, even with an empty transcription, is not asked for again.
    if (!reference->count(w)) ask.push_back(w);
  }
  return AddEspeakTranscriptions(ask, reference);
}

}  // namespace tessaron
