/*
 * Joins the console's 0-then-code pair into one extended WidgetKey.
 */
#include "console_ui/widget_keys.h"

#include "console/console.h"

namespace tessaron {

WidgetKey ReadWidgetKey() {
  unsigned char b = ReadKey();
  if (b != 0) return WidgetKey{false, b};
  return WidgetKey{true, ReadKey()};
}

}  // namespace tessaron
