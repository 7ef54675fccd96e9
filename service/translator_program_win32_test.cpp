// tessaron-translator.exe as a user starts it, forwarding to a stand-in APY server.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "net/loopback.h"
#include "net/socket.h"
#include "net/socket_calls.h"
#include "service/stand_in_server.h"

namespace tessaron {
namespace {

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// The program running with `arguments`, its standard output read through a pipe; ended
// when the object goes.
class TranslatorProgram {
 public:
  explicit TranslatorProgram(const std::string& arguments) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE write_end = nullptr;
    if (!CreatePipe(&read_end_, &write_end, &inherit, 0)) return;
    SetHandleInformation(read_end_, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write_end;
    startup.hStdError = write_end;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::wstring command = L"\"" + Wide(TESSARON_TRANSLATOR_BINARY) + L"\" " + Wide(arguments);
    PROCESS_INFORMATION started = {};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &started)) {
      process_ = started.hProcess;
      CloseHandle(started.hThread);
    }
    CloseHandle(write_end);  // the pipe ends when the program's copy does
  }
  ~TranslatorProgram() {
    if (process_ != nullptr) {
      TerminateProcess(process_, 0);
      WaitForSingleObject(process_, INFINITE);
      CloseHandle(process_);
    }
    if (read_end_ != nullptr) CloseHandle(read_end_);
  }

  bool started() const { return process_ != nullptr; }

  // The next line it writes, without its end; empty when it wrote no more.
  std::string ReadLine() {
    std::string line;
    char c;
    DWORD got = 0;
    while (ReadFile(read_end_, &c, 1, &got, nullptr) && got == 1 && c != '\n') line += c;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }

  // Its exit status once it has ended by itself; -1 when it runs on for 20 s.
  int ExitStatus() {
    if (WaitForSingleObject(process_, 20000) != WAIT_OBJECT_0) return -1;
    DWORD status = 0;
    GetExitCodeProcess(process_, &status);
    return static_cast<int>(status);
  }

 private:
  HANDLE process_ = nullptr;
  HANDLE read_end_ = nullptr;
};

// The whole answer to `request` sent to 127.0.0.1:port, up to the end of the connection.
std::string Ask(uint16_t port, const std::string& request) {
  const int fd = ConnectLoopback(port);
  if (fd < 0) return "";
  WriteSome(fd, request);
  std::string answer;
  char chunk[4096];
  while (PollFor(fd, Readiness::kReadable, 20000000)) {
    const int64_t n = ReceiveNow(fd, chunk, sizeof chunk);
    if (n <= 0) break;
    answer.append(chunk, static_cast<size_t>(n));
  }
  CloseSocket(fd);
  return answer;
}

TEST(TranslatorProgramTest, ForwardsToAnApyServer) {
  StandInServer apy(ApyStandIn({{"por", "spa", "Bom dia",
                                 "Buenos d\xC3\xAD"
                                 "as"}}));
  TranslatorProgram program("--listen 127.0.0.1:0 --apy " + apy.url());
  ASSERT_TRUE(program.started());
  const std::string line = program.ReadLine();
  ASSERT_TRUE(line.starts_with("listening on 127.0.0.1:")) << line;
  const uint16_t port = static_cast<uint16_t>(std::stoi(line.substr(line.rfind(':') + 1)));

  const std::string answer =
      Ask(port, "GET /translate_t?text=@%23@Bom+dia&sl=pt&tl=es HTTP/1.0\r\n\r\n");
  EXPECT_TRUE(answer.starts_with("HTTP/1.0 200 OK\r\n")) << answer;
  EXPECT_NE(answer.find("@ # @ Buenos d\xC3\xAD"
                        "as</span>"),
            std::string::npos)
      << answer;
  // A pair the server lacks: its Portuguese reason in the status line.
  EXPECT_TRUE(Ask(port, "GET /translate_t?text=@%23@x&sl=de&tl=pt HTTP/1.0\r\n\r\n")
                  .starts_with("HTTP/1.0 501 "));
  // The program asked the server as APY is asked.
  const std::vector<StandInRequest> requests = apy.requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().query.at("langpair"), "deu|por");
}

TEST(TranslatorProgramTest, StartsOnlyWithAServerToForwardTo) {
  std::string closed;
  {
    StandInServer gone(ApyStandIn({}));
    closed = gone.url();
  }
  static const struct {
    std::string arguments;
    const char* says;
  } kCases[] = {
      {"--listen 127.0.0.1:0", "--libretranslate URL or --apy URL"},
      {"--listen 127.0.0.1:0 --apy ftp://127.0.0.1/", "http://"},
      {"--listen 127.0.0.1:0 --apy " + closed, "cannot reach the APY server"},
  };
  for (const auto& c : kCases) {
    TranslatorProgram program(c.arguments);
    ASSERT_TRUE(program.started());
    EXPECT_NE(program.ReadLine().find(c.says), std::string::npos) << c.arguments;
    EXPECT_EQ(program.ExitStatus(), 2) << c.arguments;
  }
}

}  // namespace
}  // namespace tessaron
