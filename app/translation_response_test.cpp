/*
 * Tests the response side as pure functions: where the translation is cut, which charset the
 * header names, how a page is turned into cp1252, how references are decoded, and how a whole
 * answer is split and judged complete or cut. The InterpretResponse tests check that the steps run
 * in the right order, and the SplitResponse tests check each size bound against the same rule the
 * connection reader keeps.
 */
#include "app/translation_response.h"

#include <gtest/gtest.h>

#include "base/cp1252.h"

namespace tessaron {
namespace {

// In the first case the marker starts at 12 after "<html><span>", so the cut is at 18 and the text
// runs to "</spa".
TEST(CutTranslationTest, MarkerAndClosingTag) {
  static const struct {
    const char* page;
    const char* translation;
  } kCases[] = {
      {"<html><span>@ # @ Hello world</span></html>", "Hello world"},
      {"<span># @ @ Hello</span>", "Hello"},                             // the second form
      {"<p># @ @ early</p><span>@ # @ right</span>", "right"},           // the first form wins
      {"<span>@ # @ to the end of the page", "to the end of the page"},  // no "</spa"
      {"@ # @ a</spa", "a"},
      {"@ # @", ""},
      {"@ # @x", ""},              // the character after the marker goes with it
      {"12345678</span>", "678"},  // no marker: only the first five characters go
      {"abc", ""},
      {"", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(CutTranslation(c.page), c.translation) << c.page;
}

// The third case shows a Content-Type line without charset hiding a later one that has it.
TEST(PageCharsetTest, FirstContentTypeHeader) {
  using Lines = std::vector<std::string>;
  static const struct {
    Lines lines;
    const char* charset;
  } kCases[] = {
      {{"Content-Type: text/html; charset=UTF-8"}, "utf-8"},
      {{"content-type:text/html;CHARSET=\"ISO-8859-1\""}, "iso-8859-1"},
      {{"Server: x", "Content-Type: text/html", "Content-Type: text/html; charset=utf-8"}, ""},
      {{"Content-Type: text/html; q=1 ; charset = windows-1252 ; x=y"}, "windows-1252"},
      {{"X-Content-Type: text/html; charset=utf-8"}, ""},
      {{"garbage without colon"}, ""},
      {{}, ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(PageCharset(c.lines), c.charset);
}

// The koi8-r page shows one "?" per byte from 128 up, with ASCII kept.
TEST(PageToCp1252Test, ByCharset) {
  static const struct {
    const char* page;
    const char* charset;
    const char* cp1252;
  } kCases[] = {
      {"ol\xc3\xa1 \xe2\x82\xac \xe2\x80\x9cx\xe2\x80\x9d", "utf-8", "ol\xe1 \x80 \x93x\x94"},
      {"\xe6\x97\xa5 \xc3", "utf8", "? ?"},  // no cp1252 form; malformed
      {"ol\xe1 \x80", "", "ol\xe1 \x80"},    // no charset: bytes as they came
      {"ol\xe1", "iso-8859-1", "ol\xe1"},
      {"\xc1\xd2 b", "koi8-r", "?? b"},
  };
  for (const auto& c : kCases) EXPECT_EQ(PageToCp1252(c.page, c.charset), c.cp1252) << c.page;
}

// "&#99999999999;" stays as written because its ";" lies more than 12 characters past the "&"; the
// other numbers in that case are valid digits with no cp1252 form, or out of range, and become
// "?".
TEST(DecodeCharacterReferencesTest, NamedAndNumeric) {
  static const struct {
    const char* in;
    const char* out;
  } kCases[] = {
      {"a &amp; b &lt;c&gt; &quot;d&quot; &#39;e&#39; &apos;", "a & b <c> \"d\" 'e' '"},
      {"caf&#233; caf&#xE9; caf&#XE9; &#8364;&#x201C;", "caf\xe9 caf\xe9 caf\xe9 \x80\x93"},
      {"&nbsp;", "\xa0"},
      {"&#26085; &#0; &#xD800; &#1114112; &#99999999999;", "? ? ? ? &#99999999999;"},
      {"&amp &unknown; & ; &#; &#x; &#12a;", "&amp &unknown; & ; &#; &#x; &#12a;"},
      {"&amp;lt;", "&lt;"},  // decoded once
      {"", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(DecodeCharacterReferences(c.in), c.out) << c.in;
}

// The UTF-8 bytes are converted before the references are decoded, so both the accents and the
// decoded quotes and ampersand end up in cp1252.
TEST(InterpretResponseTest, Utf8PageGivesCp1252WithAccentsAndReferences) {
  RawResponse raw;
  raw.status_line = "HTTP/1.0 200 OK";
  raw.header_lines = {"Content-Type: text/html; charset=UTF-8"};
  raw.body = "<span>@ # @ Ol\xc3\xa1, &quot;mundo&quot; &amp; a\xc3\xa7\xc3\xa3o</span>";
  TranslationResponse response = InterpretResponse(raw);
  EXPECT_EQ(response.status, "HTTP/1.0 200 OK");
  EXPECT_EQ(response.translation, Utf8ToCp1252("Olá, \"mundo\" & ação"));
}

// The cut is taken before decoding, so the escaped closing tag survives and only the real one ends
// the translation.
TEST(InterpretResponseTest, EscapedClosingTagDoesNotCut) {
  RawResponse raw;
  raw.body = "@ # @ a &lt;/span&gt; b</span>";
  EXPECT_EQ(InterpretResponse(raw).translation, "a </span> b");
}

// Header lines end at a bare LF as well as CR LF, while the body keeps its line ends as sent.
TEST(SplitResponseTest, LinesHeaderAndBody) {
  RawResponse raw = SplitResponse("HTTP/1.0 200 OK\r\nA: 1\nB: 2\r\n\r\nbody\r\nmore\n");
  EXPECT_EQ(raw.status_line, "HTTP/1.0 200 OK");
  EXPECT_EQ(raw.header_lines, (std::vector<std::string>{"A: 1", "B: 2"}));
  EXPECT_EQ(raw.body, "body\r\nmore\n");
}

// Each of these answers stops at a bound: the status line is kept to kMaxStatusLine bytes, and a
// header line or a header over its bound ends the answer before the body.
TEST(SplitResponseTest, BoundsEndTheAnswer) {
  RawResponse long_status = SplitResponse(std::string(100000, 'x') + "\r\n\r\nbody");
  EXPECT_EQ(long_status.status_line, std::string(kMaxStatusLine, 'x'));
  EXPECT_TRUE(long_status.body.empty());

  RawResponse long_header =
      SplitResponse("HTTP/1.0 200 OK\r\nX: " + std::string(kMaxHeaderLine, 'h') + "\r\n\r\nbody");
  EXPECT_TRUE(long_header.header_lines.empty());
  EXPECT_TRUE(long_header.body.empty());

  std::string many = "HTTP/1.0 200 OK\r\n";
  for (int i = 0; i < 100; ++i) many += "X: " + std::string(1000, 'h') + "\r\n";
  RawResponse big_header = SplitResponse(many + "\r\nbody");
  // 1003-byte lines: 65 fit under kMaxHeader and the 66th ends the answer, so at most 65 lines are
  // kept.
  EXPECT_LE(big_header.header_lines.size(), kMaxHeader / 1000);
  EXPECT_TRUE(big_header.body.empty());

  // With no Content-Length, reaching kMaxBody ends the body without making it cut.
  RawResponse big_body = SplitResponse("HTTP/1.0 200 OK\r\n\r\n" + std::string(kMaxBody + 10, 'b'));
  EXPECT_EQ(big_body.body.size(), kMaxBody);

  RawResponse no_header_end = SplitResponse("HTTP/1.0 200 OK\r\nA: 1");
  EXPECT_EQ(no_header_end.status_line, "HTTP/1.0 200 OK");
  EXPECT_TRUE(no_header_end.body.empty());

  // An answer that a bound ended is cut; one that reached the size bound of its body is not.
  for (const RawResponse* cut : {&long_status, &long_header, &big_header, &no_header_end}) {
    EXPECT_FALSE(cut->complete) << cut->status_line;
  }
  EXPECT_TRUE(big_body.complete);
}

// "x9" is not a length, so the answer is read as one without a length and counts as complete with
// the whole rest as its body.
TEST(SplitResponseTest, CompleteAnswersAndCutOnes) {
  static const struct {
    const char* bytes;
    bool complete;
    const char* body;
  } kCases[] = {
      {"HTTP/1.0 200 OK\r\n\r\n@ # @ a</span>", true, "@ # @ a</span>"},
      {"HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nabcde", true, "abcde"},
      {"HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabcde", true, "abc"},  // the rest is not ours
      {"HTTP/1.0 200 OK\r\ncontent-length:  0 \r\n\r\n", true, ""},
      {"HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\nabcde", false, "abcde"},  // closed early
      {"HTTP/1.0 200 OK\r\nContent-Length: x9\r\n\r\nabcde", true, "abcde"},  // not a length
      {"HTTP/1.0 200 OK\r\n", false, ""},                                     // no header end
      {"HTTP/1.0 200", false, ""},                                            // no status end
      {"", false, ""},
  };
  for (const auto& c : kCases) {
    RawResponse raw = SplitResponse(c.bytes);
    EXPECT_EQ(raw.complete, c.complete) << c.bytes;
    EXPECT_EQ(raw.body, c.body) << c.bytes;
  }
}

// The second case shows the first matching line winning whatever its spelling; the 22-digit value
// is over 18 digits and gives none.
TEST(ContentLengthTest, FirstContentLengthLine) {
  using Lines = std::vector<std::string>;
  static const struct {
    Lines lines;
    std::optional<size_t> length;
  } kCases[] = {
      {{"Content-Length: 120"}, 120},
      {{"Server: x", "CONTENT-LENGTH:7", "Content-Length: 9"}, 7},
      {{"Content-Length: "}, std::nullopt},
      {{"Content-Length: 12 34"}, std::nullopt},
      {{"Content-Length: -1"}, std::nullopt},
      {{"Content-Length: +1"}, std::nullopt},
      {{"Content-Length: 9999999999999999999999"}, std::nullopt},
      {{"X-Content-Length: 5"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ContentLength(c.lines), c.length) << (c.lines.empty() ? "" : c.lines.back());
  }
}

}  // namespace
}  // namespace tessaron
