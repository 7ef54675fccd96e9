// espeak-ng on Windows, on the stand-in libespeak-ng.dll built beside this test: with the
// library beside the program, type 4 is espeak-ng, its voices and sound come from the DLL,
// and the voice data folder beside the program is handed to it.
#include "engines/espeak_dll_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "engines/dispatcher.h"
#include "engines/system_engines.h"
#include "frontend/message_box.h"
#include "speech/speech_control.h"
#include "speech/test_runtime.h"

namespace tessaron {
namespace {

std::string TestFolder() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string text(path, length);
  return text.substr(0, text.find_last_of("\\/") + 1);
}

std::string StandInLog() {
  using LogFunction = const char*();
  const HMODULE library = GetModuleHandleA("libespeak-ng.dll");
  if (library == nullptr) return "";
  auto* log = reinterpret_cast<LogFunction*>(
      reinterpret_cast<void*>(GetProcAddress(library, "tessaron_standin_log")));
  return log != nullptr ? log() : "";
}

TEST(EspeakDllTest, TypeFourSpeaksThroughTheLibraryBesideTheProgram) {
  const std::string data = TestFolder() + "espeak-ng-data";
  CreateDirectoryA(data.c_str(), nullptr);
  TestRuntime rt;
  ASSERT_TRUE(EspeakLibraryBesideProgram());
  InstallSystemEngines({.sound = &rt.runtime.player(),
                        .ondina_messages = std::make_unique<frontend::StderrMessageBox>(),
                        .refused = PlayBuzz,
                        .say_natively = {}});
  const bool opened = EngineOpen(1, 140, 60, kEngineDefault);
  RemoveDirectoryA(data.c_str());
  ASSERT_TRUE(opened);

  TInfoSAPI info;
  EngineVoiceInfo(1, &info);
  EXPECT_EQ(info.speaker, "Portuguese (Brazil)");  // the program's first language first
  EXPECT_EQ(info.languageId, 1046);
  EXPECT_EQ(info.gender, 1);
  EXPECT_EQ(info.manufacturer, "eSpeak NG");
  EXPECT_EQ(info.productName, "eSpeak NG 1.51-standin");
  EXPECT_EQ(EngineVoiceCount(), 3);

  EngineSpeak("ol\xE1!");
  while (EngineBusy(false)) WaitMessage();
  // 10 samples of 1000 for each of the 5 bytes of the UTF-8 text.
  const std::vector<uint8_t> bytes = rt.audio->PlayedBytes();
  int stand_in_samples = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    stand_in_samples += static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8) == 1000;
  EXPECT_EQ(stand_in_samples, 50);

  const std::string log = StandInLog();
  // Synchronous output, the library kept alive, and the data beside the program.
  EXPECT_NE(log.find("init 2 32768 " + TestFolder() + "\n"), std::string::npos) << log;
  EXPECT_NE(log.find("voice roa/pt-BR\n"), std::string::npos) << log;
  EXPECT_NE(log.find("synth 1 rate 140 ol\xC3\xA1!\n"), std::string::npos) << log;
}

}  // namespace
}  // namespace tessaron
