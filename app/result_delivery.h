// Where one translation goes once the service has given it: appended as a line to the target
// file (or written and spoken when there is no file), or put on the clipboard. The typed-phrase
// loop, the clipboard job and the file job all deliver through these two operations.
#ifndef TESSARON_APP_RESULT_DELIVERY_H_
#define TESSARON_APP_RESULT_DELIVERY_H_

#include <string_view>

namespace tessaron {

// With an empty file name: writes the text on the console with a line end and speaks it.
// Otherwise appends the text (cp1252) and CR LF to the file, creating it when absent; the file
// is opened and closed on every call, so what was written before stays even if a later call
// fails. When the file cannot be opened, written or closed the user hears "Erro de
// arquivamento!" (two line ends) and the answer is false; a line that could not be written
// whole is taken back, so the file never ends in half a line.
bool WriteResult(std::string_view text, std::string_view file_name);

// Asks "Substitui ou adiciona?" and reads one key: S (either case) replaces the clipboard text
// with the translation; any other key adds the translation after the current clipboard text
// and CR LF (the old text cut so that the whole stays within 65 000 bytes with its
// terminator). Ends with "Ok, transferido.", or "Erro na área de transferência!" and false
// when the clipboard would not take the text. A translation that alone does not fit (64 998
// characters or more) is not put on the clipboard: the user hears "Muito grande! A área de
// transferência excedeu 64000 letras." and the answer is false.
bool PutResultOnClipboard(std::string_view text);

}  // namespace tessaron

#endif  // TESSARON_APP_RESULT_DELIVERY_H_
