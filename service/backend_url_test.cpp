/*
 * Table tests of ParseBackendUrl. Good addresses must give their base with no trailing slash. Bad
 * ones must fail with a message containing a given word and leave *base as it was.
 */
#include "service/backend_url.h"

#include <gtest/gtest.h>

namespace tessaron {
namespace {

TEST(BackendUrlTest, GoodAddressesGiveABaseWithoutFinalSlash) {
  static const struct {
    const char* in;
    const char* base;
  } kCases[] = {
      {"http://127.0.0.1:5000", "http://127.0.0.1:5000"},
      {"http://127.0.0.1:5000/", "http://127.0.0.1:5000"},
      {"http://translate.example.org", "http://translate.example.org"},
      {"https://translate.example.org/apy/", "https://translate.example.org/apy"},
      {"HTTP://localhost:2737//", "http://localhost:2737"},
  };
  for (const auto& c : kCases) {
    // Fresh strings for each case, so one case's error cannot carry into the next.
    std::string base, error;
    EXPECT_TRUE(ParseBackendUrl(c.in, &base, &error)) << c.in << ": " << error;
    EXPECT_EQ(base, c.base) << c.in;
  }
}

TEST(BackendUrlTest, MalformedAddressesAreRefusedWithAReason) {
  static const struct {
    const char* in;
    // An empty reason_part is found in any message, for cases where only failure and a non-empty
    // message are checked.
    const char* reason_part;
  } kCases[] = {
      {"", "http://"},
      {"localhost:5000", "http://"},
      {"127.0.0.1:5000", "http://"},
      {"ftp://example.org/", "http://"},
      {"file:///etc/passwd", "http://"},
      {"http://", ""},
      {"http://:5000/", ""},
      {"http://example.org:99999", "Port"},
      {"http://example.org:50x0", ""},
      {"http://example.org/translate?x=1", "query"},
      {"http://example.org/#top", "fragment"},
      {"http://exa mple.org/", "blank"},
      {"http://example.org/\n", "blank"},
  };
  for (const auto& c : kCases) {
    // Seeded with a marker, so a failing parse that still writes *base is caught.
    std::string base = "untouched", error;
    EXPECT_FALSE(ParseBackendUrl(c.in, &base, &error)) << c.in;
    EXPECT_FALSE(error.empty()) << c.in;
    EXPECT_NE(error.find(c.reason_part), std::string::npos) << c.in << ": " << error;
    EXPECT_EQ(base, "untouched") << c.in;
  }
}

}  // namespace
}  // namespace tessaron
