// TranslateFile: the file job (app/file_job.h) with the destination the user chose.
#ifndef TESSARON_APP_TRANSLATE_FILE_H_
#define TESSARON_APP_TRANSLATE_FILE_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tessaron {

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

#endif  // TESSARON_APP_TRANSLATE_FILE_H_
