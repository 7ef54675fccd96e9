// Screen review: a second cursor that walks over the 80 x 25 screen and reads it aloud by
// character, word, row, field (a run of one colour) or range, finds text, jumps to a row and
// column, and copies the whole screen to the clipboard. The screen is never changed.
#ifndef TESSARON_CONSOLE_UI_SCREEN_REVIEW_H_
#define TESSARON_CONSOLE_UI_SCREEN_REVIEW_H_

#include <string>

namespace tessaron {

// Runs the review from the console cursor until Esc; the cursor ends where it was.
void ReviewScreen();

// The text the last search looked for; it is kept from one review to the next.
const std::string& ReviewSearchText();
void SetReviewSearchText(const std::string& text);

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_UI_SCREEN_REVIEW_H_
