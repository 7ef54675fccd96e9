#include "app/console_message_box.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "speech/test_runtime.h"

namespace tessaron {
namespace {

TEST(ConsoleMessageBoxTest, TheMessageIsWrittenAndAKeyConfirmsIt) {
  TestRuntime rt;
  rt.console.TypeText("xy");
  // "Prosódia: ...": the accented letter is one cp1252 byte.
  const std::string message =
      "Pros\xF3"
      "dia: palavras chaves ausentes";
  ConsoleMessageBox box;
  box.Show(message);
  EXPECT_EQ(rt.console.ScreenText(), message);
  // One key was taken: the next is still there for the program.
  EXPECT_EQ(ReadKey(), 'y');
}

}  // namespace
}  // namespace tessaron
