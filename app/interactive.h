// Interactive mode: spoken menus for the two languages, what to translate and where the
// result goes, file names where needed, the job, and the question for more. Esc in a menu or
// an empty file name gives the pass up with "Desistiu...". The choices go to the program-wide
// translation state; file names not asked for in a pass keep their earlier values.
#ifndef TESSARON_APP_INTERACTIVE_H_
#define TESSARON_APP_INTERACTIVE_H_

#include <string>

namespace tessaron {

// The source and then the target language; true when both were chosen. A code chosen before
// the user gave up stays in its out-parameter.
bool ChooseLanguages(std::string* source_code, std::string* target_code);

// The object ('L' a typed line, 'A' a file, 'T' the clipboard) and the destination ('L' the
// screen, 'A' a file, 'T' the clipboard), then the source file name for object A and the
// target file name for destination A. True when everything needed was chosen.
bool ChooseObjectAndDestination(char* object, char* destination, std::string* source_file,
                                std::string* target_file);

// Passes until the answer to "Deseja fazer mais traduções? " is not S.
void RunInteractive();

}  // namespace tessaron

#endif  // TESSARON_APP_INTERACTIVE_H_
