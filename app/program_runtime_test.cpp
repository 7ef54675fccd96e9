// The owners above speech: each program runtime starts them fresh, and reaching one with no
// runtime stops the program naming it.
#include "app/program_runtime.h"

#include <gtest/gtest.h>

#include <string>

#include "console/headless.h"
#include "console_ui/line_editor.h"

namespace tessaron {
namespace {

RuntimeParts HeadlessParts(const HeadlessConsole& console) {
  return RuntimeParts{.console = console.Parts(), .audio = nullptr, .tone_audio = nullptr};
}

HeadlessConsole::Options RuntimeConsole() {
  return HeadlessConsole::Options{
      .settings = {}, .own_console = false, .real_time = false, .key_releases = true};
}

// What one run was left with does not reach the next: the echo switch, the translation
// record and the readiness wait start as a new program's do.
TEST(ProgramRuntimeTest, NothingLeaksIntoTheNextRuntime) {
  {
    HeadlessConsole console(RuntimeConsole());
    ProgramRuntime first(HeadlessParts(console));
    SetTypedEcho(false);
    first.translation().SourceLanguage = "pt";
    Translation().TargetFileName = "alvo.txt";
    Current<SocketLayer>::Get()->set_timeout(5);
    EXPECT_EQ(NetTimeout(), 5);
  }
  HeadlessConsole console(RuntimeConsole());
  ProgramRuntime second(HeadlessParts(console));
  EXPECT_TRUE(TypedEcho());
  EXPECT_EQ(Translation().SourceLanguage, "");
  EXPECT_EQ(Translation().TargetFileName, "");
  EXPECT_EQ(&Translation(), &second.translation());
  EXPECT_EQ(NetTimeout(), kDefaultNetTimeout);
}

TEST(ProgramRuntimeDeathTest, AnOperationWithoutItsOwnerStopsNamingIt) {
  static const struct {
    const char* owner;
    void (*operation)();
  } kCases[] = {
      {"translation state", [] { (void)Translation(); }},
      {"widget state", [] { (void)TypedEcho(); }},
      {"socket layer", [] { (void)NetTimeout(); }},
  };
  for (const auto& c : kCases) {
    EXPECT_DEATH(c.operation(), std::string("no ") + c.owner + " is installed") << c.owner;
  }
}

}  // namespace
}  // namespace tessaron
