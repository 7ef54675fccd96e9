/*
 * Checks BrailleDisplayWanted against one configuration at a time: with no file or no LINHA key
 * the display is wanted, and section and key names match regardless of case.
 */
#include "braille_display/display_setting.h"

#include <gtest/gtest.h>

#include "base/startup_directory.h"
#include "base/temporary_config.h"

namespace tessaron {
namespace {

TEST(BrailleDisplaySettingTest, OnUnlessLinhaSaysNo) {
  StartupDirectoryRecord startup;
  static const struct {
    const char* ini;
    bool wanted;
  } kCases[] = {
      {"", true},
      {"[BRAILLE]\r\nMODO=1\r\n", true},
      {"[BRAILLE]\r\nLINHA=S\r\n", true},
      {"[BRAILLE]\r\nLINHA=N\r\n", false},
      {"[braille]\r\nlinha = n\r\n", false},
      {"[VIDEO]\r\nLINHA=N\r\n", true},  // another section's key
  };
  for (const auto& c : kCases) {
    TemporaryConfig config(c.ini);
    // The INI text is printed with a failing case so it shows which one broke.
    EXPECT_EQ(BrailleDisplayWanted(), c.wanted) << c.ini;
  }
}

}  // namespace
}  // namespace tessaron
