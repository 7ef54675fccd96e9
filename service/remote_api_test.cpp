/*
 * Checks the two remote server adapters without any network: the request each builds for a text,
 * and how each turns an HTTP status and body into a result. The request tests read the built URL
 * and JSON body back, the JSON through JsonMembers. The answer tests run tables of ReadCase rows
 * through CheckReads, so a new server behaviour needs only a new row.
 */
#include "service/remote_api.h"

#include <gtest/gtest.h>

#include "service/stand_in_server.h"

namespace tessaron {
namespace {

TEST(RemoteApiTest, LibreTranslateRequestIsAJsonPost) {
  // Runs once without a key and once with one, since the key may enter the body only when it is
  // not empty.
  for (const std::string key : {"", "k-123"}) {
    auto api = MakeLibreTranslateApi("http://h:5000/lt", key);
    // Quotes, a newline and the UTF-8 bytes of "ä" must come back unchanged after JSON escaping.
    FetchRequest request = api->Request("de", "pt", "Guten \"Tag\"\n\xC3\xA4");
    EXPECT_EQ(request.url, "http://h:5000/lt/translate");
    auto members = JsonMembers(request.json_body);
    ASSERT_TRUE(members) << request.json_body;
    auto& body = *members;
    EXPECT_EQ(body["q"], "Guten \"Tag\"\n\xC3\xA4");
    EXPECT_EQ(body["source"], "de");
    EXPECT_EQ(body["target"], "pt");
    EXPECT_EQ(body["format"], "text");
    if (key.empty()) {
      EXPECT_FALSE(body.contains("api_key"));
    } else {
      EXPECT_EQ(body["api_key"], key);
    }
    // The key must never reach the URL. For the empty key, searching for "" would match at
    // position 0, so a control byte the URL does not contain is searched for instead.
    EXPECT_EQ(request.url.find(key.empty() ? "\x01" : key), std::string::npos);
  }
}

TEST(RemoteApiTest, ApyRequestIsAGetWithEscapedQueryAndThreeLetterCodes) {
  static const struct {
    const char* source;
    const char* target;
    const char* pair;
  } kCases[] = {
      {"en", "pt", "eng%7Cpor"},
      {"pt", "es", "por%7Cspa"},
      {"fr", "it", "fra%7Cita"},
      {"de", "en", "deu%7Ceng"},
  };
  auto api = MakeApyApi("http://h:2737");
  for (const auto& c : kCases) {
    // Each of &, |, space, +, =, ? and the UTF-8 bytes is percent-escaped. A space becomes %20
    // rather than "+", and "é" (C3 A9) becomes %C3%A9. The "|" joining the pair becomes %7C.
    FetchRequest request = api->Request(c.source, c.target, "a&b|c d+\xC3\xA9=?");
    EXPECT_TRUE(request.json_body.empty());
    EXPECT_EQ(request.url, std::string("http://h:2737/translate?langpair=") + c.pair +
                               "&markUnknown=yes&q=a%26b%7Cc%20d%2B%C3%A9%3D%3F");
  }
}

// One answer, its status and body, with the status, reason and text Read must give for it.
struct ReadCase {
  int status;
  std::string body;
  int want_status;
  std::string want_reason;
  std::string want_text;
};

// On a mismatch, prints the input status and the first 60 bytes of the body to tell the rows
// apart.
void CheckReads(const RemoteApi& api, const std::vector<ReadCase>& cases) {
  for (const ReadCase& c : cases) {
    TranslationResult r = api.Read(c.status, c.body);
    EXPECT_EQ(r.status, c.want_status) << c.status << " " << c.body.substr(0, 60);
    EXPECT_EQ(r.reason, c.want_reason) << c.status << " " << c.body.substr(0, 60);
    EXPECT_EQ(r.text, c.want_text) << c.status << " " << c.body.substr(0, 60);
  }
}

// A 200 counts only with a string translatedText in an object, kept untrimmed. Invalid UTF-8
// (\xFF) or cut-off JSON fails parsing and gives kReasonMalformed. Only a 400 whose error says
// "not supported" gives 501, and 301, being outside 4xx, gives kReasonServerFailed.
TEST(RemoteApiTest, LibreTranslateAnswers) {
  auto api = MakeLibreTranslateApi("http://h", "");
  CheckReads(
      *api,
      {
          {200, R"({"translatedText": " Bom dia "})", 200, "", " Bom dia "},
          {200, R"({"detectedLanguage": {"language": "de"}, "translatedText": "Ol\u00e1"})", 200,
           "", "Ol\xC3\xA1"},
          {200, "<html>Bom dia</html>", 502, kReasonMalformed, ""},
          {200, "", 502, kReasonMalformed, ""},
          {200, "{}", 502, kReasonMalformed, ""},
          {200, R"({"translatedText": 5})", 502, kReasonMalformed, ""},
          {200, R"({"translatedText": ["Bom dia"]})", 502, kReasonMalformed, ""},
          {200, R"(["Bom dia"])", 502, kReasonMalformed, ""},
          {200, "{\"translatedText\": \"Bom \xFF dia\"}", 502, kReasonMalformed, ""},
          {200, R"({"translatedText": "Bom dia")", 502, kReasonMalformed, ""},
          {400, R"({"error": "de is not supported"})", 501, kReasonNoPair, ""},
          {400, R"({"error": "Invalid request: missing q parameter"})", 502, kReasonRefused, ""},
          {400, "garbage", 502, kReasonRefused, ""},
          {403, R"({"error": "Invalid API key"})", 502, kReasonDenied, ""},
          {429, R"({"error": "Slowdown: 10 per 1 minute"})", 503, kReasonBusy, ""},
          {500, R"({"error": "internal detail"})", 502, kReasonServerFailed, ""},
          {502, "<html>Bad Gateway</html>", 502, kReasonServerFailed, ""},
          {301, "", 502, kReasonServerFailed, ""},
      });
}

// translatedText counts only inside responseData. Every 400 means a missing pair, whatever its
// body says.
TEST(RemoteApiTest, ApyAnswers) {
  auto api = MakeApyApi("http://h");
  CheckReads(
      *api,
      {
          {200,
           R"({"responseData": {"translatedText": " Hay un *zorb"}, "responseDetails": null,
           "responseStatus": 200})",
           200, "", " Hay un *zorb"},
          {200, R"({"responseData": null, "responseStatus": 200})", 502, kReasonMalformed, ""},
          {200, R"({"responseData": {"translatedText": null}})", 502, kReasonMalformed, ""},
          {200, R"({"translatedText": "Hay"})", 502, kReasonMalformed, ""},
          {200, "Hay un elefante", 502, kReasonMalformed, ""},
          {400, R"({"status": "error", "code": 400, "explanation": "That pair is not installed"})",
           501, kReasonNoPair, ""},
          {403, "", 502, kReasonDenied, ""},
          {503, "", 503, kReasonBusy, ""},
          {500, R"({"status": "error", "code": 500})", 502, kReasonServerFailed, ""},
      });
}

TEST(RemoteApiTest, FailuresWithoutAnAnswer) {
  static const struct {
    FetchOutcome outcome;
    int status;
    const char* reason;
  } kCases[] = {
      {FetchOutcome::kUnreachable, 502, kReasonUnreachable},
      {FetchOutcome::kTimedOut, 504, kReasonTimedOut},
      {FetchOutcome::kBroken, 502, kReasonServerFailed},
      {FetchOutcome::kTooLarge, 502, kReasonMalformed},
  };
  for (const auto& c : kCases) {
    TranslationResult r = FetchFailure(c.outcome);
    EXPECT_EQ(r.status, c.status) << c.reason;
    EXPECT_EQ(r.reason, c.reason);
    EXPECT_EQ(r.text, "");
  }
}

}  // namespace
}  // namespace tessaron
