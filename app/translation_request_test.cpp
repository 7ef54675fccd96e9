/*
 * Tests the request side: cp1252 to UTF-8 conversion, query-string encoding, the exact request
 * text, how the host setting is read and split, and the unreachable path of FetchTranslation. The
 * last test runs FetchTranslation against a headless console, a braille mirror, a live socket
 * layer and a voice that records what is spoken, so screen, cursor and speech can all be checked
 * after a failed request.
 */
#include "app/translation_request.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/messages.h"
#include "app/translation_response.h"
#include "base/cp1252.h"
#include "base/temporary_config.h"
#include "braille_display/braille_mirror.h"
#include "console/headless.h"
#include "net/loopback.h"
#include "net/socket.h"

namespace tessaron {
namespace {

// The functions under test take cp1252 text, so UTF-8 source literals with accents go through this
// before use.
std::string Cp(const char* utf8) { return Utf8ToCp1252(utf8); }

TEST(EncodeTest, Utf8UsesRealCodePoints) {
  static const struct {
    std::string cp1252;
    std::string utf8;
  } kCases[] = {
      {"ol\xe1", "ol\xc3\xa1"},
      {"\x80", "\xe2\x82\xac"},                    // euro sign
      {"\x93x\x94", "\xe2\x80\x9cx\xe2\x80\x9d"},  // typographic quotes
      {"\x85\x96\x9c", "\xe2\x80\xa6\xe2\x80\x93\xc5\x93"},
      {"\x81", "?"},  // undefined in cp1252
      {"", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(EncodeUtf8(c.cp1252), c.utf8);
}

// "\x7f" is 127, below 128 and not in the escaped set, so it passes unchanged; "%" itself is
// escaped to "%25", so no encoded byte can be read back as an escape.
TEST(EncodeTest, Url) {
  static const struct {
    std::string in, out;
  } kCases[] = {
      {"@#@ol\xc3\xa1 mundo", "@%23@ol%c3%a1+mundo"},
      {"a&b#c", "a%26b%23c"},
      {"a=b+c", "a=b+c"},  // "=" and "+" go as they are
      {"<>\\%", "%3c%3e%5c%25"},
      {"\t\n\x7f", "%09%0a\x7f"},
      {"?/'\"!~", "?/'\"!~"},
  };
  for (const auto& c : kCases) EXPECT_EQ(EncodeUrl(c.in), c.out) << c.in;
}

// The second check compares only the first 47 characters, through "&sl=en&", because that is where
// the empty phrase differs from the first case.
TEST(RequestTextTest, ExactLines) {
  EXPECT_EQ(TranslationRequestText(Cp("olá mundo"), "pt", "en", "127.0.0.1:7654"),
            "GET /translate_t?hl=&ie=UTF-8&text=@%23@ol%c3%a1+mundo&sl=pt&tl=en HTTP/1.0\r\n"
            "Host: 127.0.0.1:7654\r\n"
            "Accept-Language: pt-br\r\n"
            "UA-CPU: x86\r\n"
            "User-Agent: Navelo 3.5\r\n");
  // The empty phrase sends the marker alone.
  EXPECT_EQ(TranslationRequestText("", "en", "es", "h").substr(0, 47),
            "GET /translate_t?hl=&ie=UTF-8&text=@%23@&sl=en&");
}

// The "&", CR and LF in the language codes are percent-encoded and the blank becomes "+", so the
// first line still ends at the request's own " HTTP/1.0" and carries only the sl and tl
// parameters.
TEST(RequestTextTest, LanguageCodesCannotChangeTheRequest) {
  std::string request = TranslationRequestText("x", "pt&tl=de", "en HTTP/1.0\r\nEvil: 1", "h");
  EXPECT_EQ(request.substr(0, request.find("\r\n")),
            "GET /translate_t?hl=&ie=UTF-8&text=@%23@x&sl=pt%26tl=de"
            "&tl=en+HTTP/1.0%0d%0aEvil:+1 HTTP/1.0");
}

// "host:00080" passes because it has at most five digits and its value is 80; "host:80:81" fails
// because the text after the first colon holds another colon.
TEST(TranslatorHostTest, Split) {
  static const struct {
    const char* value;
    bool ok;
    const char* host;
    uint16_t port;
  } kCases[] = {
      {"127.0.0.1:7654", true, "127.0.0.1", 7654},
      {"translate.example.org", true, "translate.example.org", 80},
      {"my_host:65535", true, "my_host", 65535},
      {"host:0", false, "", 0},
      {"host:65536", false, "", 0},
      {"host:", false, "", 0},
      {":80", false, "", 0},
      {"a b:80", false, "", 0},
      {"host:8x", false, "", 0},
      {"host:+80", false, "", 0},
      {"host:-1", false, "", 0},
      {"host:00080", true, "host", 80},
      {"host:80:81", false, "", 0},
      {"", false, "", 0},
  };
  for (const auto& c : kCases) {
    std::string host;
    uint16_t port = 0;
    EXPECT_EQ(SplitTranslatorHost(c.value, &host, &port), c.ok) << c.value;
    if (c.ok) {
      EXPECT_EQ(host, c.host);
      EXPECT_EQ(port, c.port);
    }
  }
}

// A config without a TESSARON section gives the default; the 200-character value is only shortened
// to 128 here, not checked as a host name.
TEST(TranslatorHostTest, Setting) {
  TemporaryConfig config("[KORVAL]\r\n");
  EXPECT_EQ(TranslatorHost(), "127.0.0.1:7654");
  config.Rewrite("[TESSARON]\r\nSERVIDOR=tradutor.example.org:8080\r\n");
  EXPECT_EQ(TranslatorHost(), "tradutor.example.org:8080");
  config.Rewrite("[TESSARON]\r\nSERVIDOR=" + std::string(200, 'a') + "\r\n");
  EXPECT_EQ(TranslatorHost(), std::string(128, 'a'));
}

// Records what SayMessage made heard.
class SpokenTexts : public MessageVoice {
 public:
  // RecordingExists reports false for every name and PlaySoundFile does nothing, so SpeakText is
  // the only call that leaves a trace in said.
  bool RecordingExists(std::string_view) override { return false; }
  void PlaySoundFile(std::string_view) override {}
  void SpeakText(std::string_view text) override { said.emplace_back(text); }
  std::vector<std::string> said;
};

TEST(NoConnectionTest, SaysSoAndLeavesTheStatus) {
  HeadlessConsole console;
  BrailleMirror braille(nullptr);
  SocketLayer sockets;
  SpokenTexts voice;
  MessageVoiceScope held(&voice);
  uint16_t closed_port;
  {
    LoopbackListener gone;
    closed_port = gone.port();
  }
  // The closed port fails in ConnectTcp, while "a b:x" already fails SplitTranslatorHost and no
  // connection is tried; both must end as kUnreachable.
  for (std::string setting : {"127.0.0.1:" + std::to_string(closed_port), std::string("a b:x")}) {
    TemporaryConfig config("[TESSARON]\r\nSERVIDOR=" + setting + "\r\n");
    // The screen and the recorded speech are reset on each round so the checks see only this
    // request's message.
    ClrScr();
    voice.said.clear();
    std::string translation = "old", status = "as before";
    EXPECT_EQ(FetchTranslation("casa", "pt", "en", &translation, &status),
              FetchResult::kUnreachable);
    EXPECT_EQ(translation, "");
    // kUnreachable is the one failure that leaves *status untouched, so the caller's earlier value
    // must survive.
    EXPECT_EQ(status, "as before");
    EXPECT_EQ(console.ScreenText(), Cp("O serviço de tradução está inacessível."));
    EXPECT_EQ(WhereY(), 3);  // two line ends
    EXPECT_EQ(voice.said, std::vector<std::string>{Cp("O serviço de tradução está inacessível.")});
  }
}

}  // namespace
}  // namespace tessaron
