// tessaron-translator forwarding to stand-in LibreTranslate and APY servers: the real
// program, its start-up checks and its answers to tessaron's requests.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "service/service_process.h"
#include "service/service_testing.h"
#include "service/stand_in_server.h"

namespace tessaron {
namespace {

// The tests check that this exact text never appears in the program's output or its log. It is
// written to key files with a trailing newline.
constexpr char kKey[] = "9b7e2d-secret-key";

// A file of the test's own, removed at the end.
class TempFile {
 public:
  // mkstemp creates the file under a unique name. The descriptor is closed at once, and the text
  // is written again through an ofstream opened by path.
  explicit TempFile(const std::string& text) {
    char name[] = "/tmp/tessaron-forwarding-XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    path_ = name;
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~TempFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }
  // Returns the file's bytes exactly as written, which lets the service's log be searched for the
  // key.
  std::string Read() const {
    std::ifstream file(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

 private:
  std::string path_;
};

// Each case must end the program with status 2 within 8 s. Its output must contain the case's
// message part and must contain neither "listening on" nor the key.
TEST(ForwardingProcessTest, BadServerChoicesEndStartUpWithStatusTwo) {
  TempFile key(std::string(kKey) + "\n"), empty_key("");
  StandInServer live(LibreTranslateStandIn({{"de", "pt", "Hallo", "Ol\xC3\xA1"}}));
  // No server listens on this port, so the cases using it expect a "cannot reach" message. This
  // shows the program checks that the server can be reached before it starts listening.
  const std::string closed = "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort());
  static const struct {
    std::vector<std::string> args;
    const char* message_part;
  } kCases[] = {
      {{"--libretranslate", "127.0.0.1:5000"}, "http://"},
      {{"--libretranslate", "http://127.0.0.1:70000"}, "bad LibreTranslate URL"},
      {{"--apy", "ftp://127.0.0.1/"}, "bad APY URL"},
      {{"--apy", "http://127.0.0.1:2737/translate?q=x"}, "query"},
      {{"--apy", "http:///"}, "bad APY URL"},
      {{"--libretranslate", closed}, "cannot reach the LibreTranslate server"},
      {{"--apy", closed + "/apy"}, "cannot reach the APY server"},
      {{"--libretranslate", closed, "--api-key-file", key.path()}, "cannot reach"},
      {{"--libretranslate", live.url(), "--api-key-file", "/nonexistent/key"}, "key file"},
      {{"--libretranslate", live.url(), "--api-key-file", empty_key.path()}, "empty"},
      {{"--apy", live.url(), "--api-key-file", key.path()}, "--api-key-file"},
      {{"--apy", live.url(), "--libretranslate", live.url()}, "one of"},
      {{"--libretranslate"}, "needs a value"},
      {{"--apy", live.url(), "--timeout", "0"}, "1 to 600 seconds"},
      {{"--apy", live.url(), "--timeout", "601"}, "1 to 600 seconds"},
      {{"--apy", live.url(), "--timeout", "2s"}, "1 to 600 seconds"},
      {{"--apy", live.url(), "--timeout", "5", "--timeout", "5"}, "given twice"},
      {{"--timeout", "5"}, "goes with --libretranslate or --apy"},
      {{"--idle-seconds", "86401"}, "0 to 86400"},
      {{"--idle-seconds", "-1"}, "0 to 86400"},
      {{"--idle-seconds", "5", "--idle-seconds", "5"}, "given twice"},
      {{"--max-stages", "1001"}, "0 to 1000"},
      {{"--max-stages", "ten"}, "0 to 1000"},
      {{"--apy", live.url(), "--max-stages", "10"}, "go with the local Apertium pairs"},
      {{"--libretranslate", live.url(), "--idle-seconds", "60"}, "go with the local"},
  };
  for (const auto& c : kCases) {
    // Port 0 leaves the choice of port to the system, so no case depends on a fixed port.
    std::vector<std::string> args = {"--listen", "127.0.0.1:0"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string output;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunToEnd(TESSARON_TRANSLATOR_BINARY, args, 20000, &output), 2) << c.args[1];
    // The checks must fail quickly, well inside the 20000 given to RunToEnd.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8)) << c.args[1];
    EXPECT_NE(output.find(c.message_part), std::string::npos) << output;
    EXPECT_EQ(output.find("listening on"), std::string::npos) << output;
    EXPECT_EQ(output.find(kKey), std::string::npos) << output;
  }
  // None of the failing cases sends `live` a request, even those that name its URL.
  EXPECT_TRUE(live.requests().empty());
}

TEST(ForwardingProcessTest, LibreTranslateWithAKeyServesGermanAndNeverShowsTheKey) {
  StandInServer server(LibreTranslateStandIn(
      {{"de", "pt", "Guten Morgen", "Bom dia"}, {"en", "pt", "Thank you", " Obrigado "}}, kKey));
  TempFile key(std::string(kKey) + "\n"), log("");
  ServiceProcess service(TESSARON_TRANSLATOR_BINARY,
                         {"--libretranslate", server.url() + "/", "--api-key-file", key.path()},
                         log.path());
  ASSERT_TRUE(service.running()) << service.first_line();
  EXPECT_EQ(Get(service, Query("Guten+Morgen", "de", "pt")),
            std::make_pair(std::string("HTTP/1.0 200 OK"), std::string("Bom dia")));
  // "EN" in upper case is accepted, and "%20" in the query is decoded before forwarding.
  EXPECT_EQ(Get(service, Query("Thank%20you", "EN", "pt")).second, "Obrigado");
  // The program's own checks still come first: nothing reaches the server for these.
  EXPECT_EQ(Get(service, Query("Hallo", "xx", "pt")).first, "HTTP/1.0 400 L\xEDngua desconhecida");
  // When the source and target languages are the same, the text comes back unchanged without
  // asking the server.
  EXPECT_EQ(Get(service, Query("Hallo", "de", "de")).second, "Hallo");
  std::vector<StandInRequest> seen = server.requests();
  // Only the two real translations reached the server. The 400 answer and the same-language answer
  // were given locally.
  ASSERT_EQ(seen.size(), 2u);
  // The key travels in the JSON body as the member api_key.
  EXPECT_EQ(JsonMembers(seen[0].body).value()["api_key"], kKey);
  EXPECT_EQ(seen[0].path, "/translate");
  EXPECT_EQ(service.first_line().find(kKey), std::string::npos);
  // The key must stay out of both the first line the program prints and its log file.
  EXPECT_EQ(log.Read().find(kKey), std::string::npos);
}

TEST(ForwardingProcessTest, ApyAnswersAndErrorsReachTheClientAsTheLocalOnesDo) {
  // The handler runs on the server's own thread, so `failing` is read and written only under `mu`.
  bool failing = false;
  std::mutex mu;
  StandInServer server(
      [&, apy = ApyStandIn({{"eng", "spa", "the", "el"}})](const StandInRequest& r) {
        std::lock_guard<std::mutex> lock(mu);
        return failing ? StandInAnswer{500, "{}"} : apy(r);
      });
  ServiceProcess service(TESSARON_TRANSLATOR_BINARY, {"--apy", server.url()});
  ASSERT_TRUE(service.running()) << service.first_line();
  EXPECT_EQ(Get(service, Query("the+zorb", "en", "sp")),
            std::make_pair(std::string("HTTP/1.0 200 OK"), std::string("el *zorb")));
  // A pair the APY server does not offer gets a 501, as a missing local pair does.
  EXPECT_EQ(Get(service, Query("Hallo", "de", "pt")).first,
            "HTTP/1.0 501 Par de l\xEDnguas n\xE3o dispon\xEDvel");
  {
    std::lock_guard<std::mutex> lock(mu);
    failing = true;
  }
  // Once the server answers 500, the client receives 502 with the program's own reason.
  EXPECT_EQ(Get(service, Query("the", "en", "es")).first,
            "HTTP/1.0 502 O servidor de tradu\xE7\xE3o falhou");
}

// The bound, on the real program: a server that does not answer is answered for once
// --timeout has passed, with the program's own reason rather than the HTTP side's "busy".
// (The 10 s default is RemoteTranslatorOptions'.)
TEST(ForwardingProcessTest, AServerThatDoesNotAnswerIsAnsweredForAfterTheBound) {
  StandInServer server([](const StandInRequest&) {
    // The answer comes only after 30000 ms, far beyond the one-second --timeout.
    return StandInAnswer{200, R"({"translatedText": "tarde"})", 30000};
  });
  ServiceProcess service(TESSARON_TRANSLATOR_BINARY,
                         {"--libretranslate", server.url(), "--timeout", "1"});
  ASSERT_TRUE(service.running()) << service.first_line();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Get(service, Query("Guten+Morgen", "de", "pt")).first,
            "HTTP/1.0 504 O tradutor demorou demais");
  const auto waited = std::chrono::steady_clock::now() - start;
  // The lower bound leaves 50 ms of slack under the 1 s timeout. The upper bound shows the program
  // did not wait for the server's 30 s.
  EXPECT_GE(waited, std::chrono::milliseconds(950));
  EXPECT_LT(waited, std::chrono::milliseconds(4000));
}

}  // namespace
}  // namespace tessaron
