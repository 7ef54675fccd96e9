/*
 * Checks ParseTranslateRequest on the client's usual request, on decoding and language-code cases
 * and on refused targets, and checks TranslationPage's escaping.
 */
#include "service/translate_request.h"

#include <gtest/gtest.h>

namespace tessaron {
namespace {

TEST(TranslateRequestTest, ReadsTheClientsRequest) {
  TranslateRequest r =
      ParseTranslateRequest("/translate_t?hl=&ie=UTF-8&text=@%23@ol%c3%a1+mundo&sl=pt&tl=en");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.text, "olá mundo");
  EXPECT_EQ(r.source, "pt");
  EXPECT_EQ(r.target, "en");
}

TEST(TranslateRequestTest, ValuesAndCodes) {
  static const struct {
    const char* target;
    const char* text;
    const char* source;
  } kCases[] = {
      {"/translate_t?text=a%26b%3dc+d&sl=EN&tl=es", "a&b=c d", "en"},
      {"/translate_t?text=@%23@&sl=sp&tl=pt", "", "es"},            // empty phrase
      {"/translate_t?text=x%40%23%40&sl=en&tl=es", "x@#@", "en"},   // marker only at the front
      {"/translate_t?text=1&text=2&sl=en&sl=fr&tl=es", "1", "en"},  // the first one counts
      {"/translate_t?text=%ff%c3&sl=en&tl=es", "??", "en"},         // not UTF-8
      {"/translate_t?text=%E2%82%AC&x&sl=en&tl=es", "€", "en"},
  };
  // The "&x&" pair in the last case has no "=" and an unknown name, so it is skipped.
  for (const auto& c : kCases) {
    TranslateRequest r = ParseTranslateRequest(c.target);
    EXPECT_EQ(r.status, 0) << c.target;
    EXPECT_EQ(r.text, c.text) << c.target;
    EXPECT_EQ(r.source, c.source) << c.target;
  }
}

TEST(TranslateRequestTest, MalformedRequestsAreRefused) {
  static const struct {
    const char* target;
    int status;
  } kCases[] = {
      {"/translate_t?text=%zz&sl=en&tl=es", 400},
      {"/translate_t?text=a%2&sl=en&tl=es", 400},
      {"/translate_t?text=a&sl=en&tl=es%", 400},
      {"/translate_t?text=a&sl=en", 400},
      {"/translate_t", 400},
      {"/translate?text=a&sl=en&tl=es", 404},
      {"/", 404},
      {"/translate_tx?text=a&sl=en&tl=es", 404},
  };
  // "a%2&" and a trailing "%" are incomplete escapes. "/translate_t" with no query passes the path
  // check and then lacks parameters, hence 400 rather than 404.
  for (const auto& c : kCases) {
    TranslateRequest r = ParseTranslateRequest(c.target);
    EXPECT_EQ(r.status, c.status) << c.target;
    EXPECT_FALSE(r.reason.empty());
  }
}

// The escaped text follows the marker and a blank directly, and ends at "</span>".
TEST(TranslateRequestTest, PageCarriesTheMarkerAndEscapedText) {
  EXPECT_NE(TranslationPage("a <b> & \"c\" 'd'")
                .find("@ # @ a &lt;b&gt; &amp; &quot;c&quot; &#39;d&#39;</span>"),
            std::string::npos);
}

}  // namespace
}  // namespace tessaron
