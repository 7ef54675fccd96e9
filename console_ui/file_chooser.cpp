/*
 * Splits a typed name or pattern into a directory and a name pattern, lists the ordinary visible
 * files there that match, sorted by SortKey, and runs the spoken list over them in a box whose
 * screen contents are saved and restored. BrowseFiles changes into the pattern's directory to list
 * it, and a DirectoryKeeper built first changes back on every return path. AskFileName reads a
 * line, decides whether it is a final name or something to browse, and asks again when the list is
 * left with Tab.
 */
#include "console_ui/file_chooser.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/cp1252.h"
#include "base/text.h"
#include "console/console.h"
#include "console_ui/file_list.h"
#include "console_ui/file_names.h"
#include "console_ui/file_system.h"
#include "console_ui/line_editor.h"
#include "console_ui/saved_area.h"
#include "console_ui/widget_keys.h"
#include "speech/speech_control.h"

namespace tessaron {
namespace {

// Everything up to and including the last "/".
std::string DirectoryPart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Puts the current directory back however the listing ends.
class DirectoryKeeper {
 public:
  explicit DirectoryKeeper(FileSystem& fs) : fs_(fs), saved_(fs.CurrentDirectory()) {}
  ~DirectoryKeeper() {
    if (!saved_.empty()) fs_.ChangeDirectory(saved_);
  }
  const std::string& saved() const { return saved_; }

 private:
  FileSystem& fs_;
  const std::string saved_;
};

// Only regular, non-hidden entries whose names match are kept; the sort is stable, so names with
// equal keys keep their listing order.
std::vector<TMySearchRec> MatchingFiles(const std::vector<DirEntry>& all,
                                        const std::string& pattern) {
  std::vector<std::pair<std::string, TMySearchRec>> keyed;
  for (const DirEntry& e : all) {
    if (!e.regular || IsHiddenName(e.name) || !NameMatches(e.name, pattern)) continue;
    TMySearchRec rec;
    rec.disk_name = e.name;
    rec.name = ShownName(e.name);
    rec.short_name = ShortName(rec.name);
    keyed.emplace_back(SortKey(rec.name), std::move(rec));
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<TMySearchRec> entries;
  entries.reserve(keyed.size());
  for (auto& k : keyed) entries.push_back(std::move(k.second));
  return entries;
}

}  // namespace

std::string BrowseFiles(int left, int top, int right, int bottom, const std::string& pattern) {
  FileSystem& fs = CurrentFileSystem();
  DirectoryKeeper keeper(fs);
  const std::string directory = DirectoryPart(pattern);
  std::string name_pattern = pattern.substr(directory.size());
  // A directory that cannot be entered ends the browse with no answer before anything is drawn.
  if (!directory.empty() && !fs.ChangeDirectory(directory)) return "";
  const std::string list_directory = fs.CurrentDirectory();
  // A pattern with a dot gets "*", so "*.txt" also matches "a.txt.bak"; one without gets "*.*",
  // which NameMatches also lets match dotless names, so "rel" lists "relogio" and "rel.txt".
  name_pattern += name_pattern.find('.') != std::string::npos ? "*" : "*.*";
  std::vector<DirEntry> all;
  if (!fs.ListCurrentDirectory(&all)) return "";
  std::vector<TMySearchRec> entries = MatchingFiles(all, name_pattern);
  all.clear();
  if (entries.empty()) return "";

  // A box that ends in the last cell of the screen would scroll it when written.
  if (right >= kScreenColumns && bottom >= kScreenRows) right = kScreenColumns - 1;
  // Clamping to the screen and keeping the far corner at or past the near one leaves a box of at
  // least one cell.
  FileListBox box{std::clamp(left, 1, kScreenColumns), std::clamp(top, 1, kScreenRows),
                  std::clamp(right, 1, kScreenColumns), std::clamp(bottom, 1, kScreenRows)};
  box.right = std::max(box.right, box.left);
  box.bottom = std::max(box.bottom, box.top);
  SavedArea saved;
  saved.Save(box.left, box.top, box.right, box.bottom);
  int current = 0;
  const unsigned char k = RunFileList(entries, box, &current);
  std::string answer;
  if (k == key::kTab) {
    answer = kTabAnswer;
  } else if (k == key::kEnter && current >= 0 && current < static_cast<int>(entries.size())) {
    answer = entries[current].disk_name;
    // A name chosen in another directory gets that directory and one "/" in front, so it still
    // names the file once the start directory is restored.
    if (list_directory != keeper.saved()) {
      answer = list_directory + (list_directory.ends_with('/') ? "" : "/") + answer;
    }
  }
  entries.clear();
  saved.Restore();
  return answer;
}

std::string AskFileName(int height) {
  FileSystem& fs = CurrentFileSystem();
  for (;;) {
    std::string typed;
    const unsigned char k = ReadLineSpoken(&typed, WhereX(), WhereY(), 255);
    // The editor leaves the name it read on a line of its own for a reader of plain lines.
    if (k != key::kEsc && !typed.empty()) WriteStreamText("\r\n");
    if (k == key::kEsc || (k == key::kEnter && typed.empty())) return "";
    std::string text = Cp1252ToUtf8(Trim(typed));
    // A typed directory gets a final "/" so DirectoryPart takes all of it and the name pattern
    // left is empty, which BrowseFiles widens to "*.*".
    if (fs.IsDirectory(text) && !text.ends_with('/')) text += '/';
    // Kept so a bare chosen name or a failed browse answers relative to what was typed: "docs/z*"
    // with no match gives "docs/".
    const std::string directory = DirectoryPart(text);
    if (text.empty()) text = "*.*";
    // Enter on a name without "*" is final; any other key that ended the editor, or a wildcard,
    // opens the list from the cursor down `height` rows.
    if (k != key::kEnter || text.find('*') != std::string::npos) {
      text = BrowseFiles(WhereX(), WhereY(), kScreenColumns, WhereY() + height - 1, text);
    }
    if (text == kTabAnswer) {
      PlayClick();
      PlayClick();
      continue;
    }
    return text.find('/') != std::string::npos ? text : directory + text;
  }
}

}  // namespace tessaron
