// A rectangle of the screen kept with the cursor and the text attribute, so that a widget
// drawing over the screen can put everything back exactly as it found it.
#ifndef TESSARON_CONSOLE_UI_SAVED_AREA_H_
#define TESSARON_CONSOLE_UI_SAVED_AREA_H_

#include <cstdint>
#include <vector>

namespace tessaron {

class SavedArea {
 public:
  // Copies the cells of columns left..right and rows top..bottom (1-based; the part outside
  // the screen is left out), the cursor and the text attribute.
  void Save(int left, int top, int right, int bottom);
  // Writes the cells back row by row, each run of one attribute in its colours, then puts
  // the attribute and the cursor back.
  void Restore() const;

 private:
  int left_ = 1, top_ = 1, right_ = 0, bottom_ = 0;
  int cursor_x_ = 1, cursor_y_ = 1;
  uint8_t attr_ = 0x0F;
  std::vector<unsigned char> chars_, attrs_;
};

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_UI_SAVED_AREA_H_
