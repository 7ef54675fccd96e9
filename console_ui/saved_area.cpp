/*
 * Save copies a screen rectangle, cut to the screen, along with the cursor and the text attribute,
 * and Restore writes all of it back; the cells are kept row by row, left to right, in two parallel
 * vectors.
 */
#include "console_ui/saved_area.h"

#include <algorithm>

#include "console/console.h"

namespace tessaron {

void SavedArea::Save(int left, int top, int right, int bottom) {
  left_ = std::max(left, 1);
  top_ = std::max(top, 1);
  right_ = std::min(right, kScreenColumns);
  bottom_ = std::min(bottom, kScreenRows);
  cursor_x_ = WhereX();
  cursor_y_ = WhereY();
  attr_ = GetTextAttr();
  chars_.clear();
  attrs_.clear();
  for (int row = top_; row <= bottom_; ++row) {
    for (int column = left_; column <= right_; ++column) {
      chars_.push_back(ReadScreenChar(column, row));
      attrs_.push_back(ReadScreenAttr(column, row));
    }
  }
}

void SavedArea::Restore() const {
  const int width = right_ - left_ + 1;
  // A default area, or one wholly off the screen, has right_ < left_ and writes no cells, but the
  // attribute and the cursor still come back.
  if (width > 0) {
    for (int row = top_; row <= bottom_; ++row) {
      const size_t base = static_cast<size_t>(row - top_) * width;
      GotoXY(left_, row);
      // Each run of equal attributes sets its colours once and goes out in one write.
      for (int from = 0; from < width;) {
        int to = from;
        while (to < width && attrs_[base + to] == attrs_[base + from]) ++to;
        TextColor(attrs_[base + from] & 0x0F);
        TextBackground(attrs_[base + from] >> 4);
        WriteBuf(reinterpret_cast<const char*>(chars_.data() + base + from),
                 static_cast<uint16_t>(to - from));
        from = to;
      }
    }
  }
  SetTextAttr(attr_);
  GotoXY(cursor_x_, cursor_y_);
}

}  // namespace tessaron
