#include "app/sentence_pieces.h"

#include <gtest/gtest.h>

#include <string>

#include "app/translation_request.h"

namespace tessaron {
namespace {

using Pieces = std::vector<std::string>;

Pieces Cut(std::string_view line) {
  Pieces out;
  for (std::string_view p : CutIntoPieces(line)) out.emplace_back(p);
  return out;
}

// `n` characters of words: "aaaa " repeated, cut to n.
std::string Words(size_t n, char letter = 'a') {
  std::string s;
  while (s.size() < n) s += std::string(4, letter) + ' ';
  s.resize(n);
  return s;
}

TEST(CutIntoPiecesTest, ShortLinesStayWhole) {
  EXPECT_EQ(Cut(""), Pieces{});
  EXPECT_EQ(Cut("  Uma frase. Outra.  "), Pieces{"  Uma frase. Outra.  "});
  const std::string longest(kMaxPieceCharacters, 'x');
  EXPECT_EQ(Cut(longest), Pieces{longest});
}

TEST(CutIntoPiecesTest, WhereTheCutsFall) {
  const size_t max = kMaxPieceCharacters;
  const std::string a = Words(1500) + "a.";  // a sentence of 1 502 characters
  const struct {
    const char* name;
    std::string line;
    Pieces pieces;
  } kCases[] = {
      {"after the last sentence end that fits",
       a + " Bbb! " + Words(999, 'c'),
       {a + " Bbb!", Words(999, 'c')}},
      {"a question mark ends a sentence", a + "? " + Words(599, 'b'), {a + "?", Words(599, 'b')}},
      {"so does the ellipsis character",
       a + "\x85 " + Words(599, 'b'),
       {a + "\x85", Words(599, 'b')}},
      {"a full stop inside a word is no end",
       Words(1990) + "a.b " + std::string(100, 'c'),
       {Words(1990) + "a.b", std::string(100, 'c')}},
      {"a sentence end as the last byte that fits",
       Words(max - 1) + ". tail",
       {Words(max - 1) + ".", "tail"}},
      {"without a sentence end, at the last blank",
       Words(max + 99),
       {Words(max - 1), Words(max + 99).substr(max)}},
      {"without a blank, where the bound falls",
       std::string(max + 10, 'x'),
       {std::string(max, 'x'), std::string(10, 'x')}},
      {"blanks around the cuts and the ends go",
       "   " + a + ".    " + Words(699, 'd') + "  ",
       {a + ".", Words(699, 'd')}},
      {"tabs count as blanks", a + ".\t" + Words(599, 'e'), {a + ".", Words(599, 'e')}},
  };
  for (const auto& c : kCases) EXPECT_EQ(Cut(c.line), c.pieces) << c.name;
}

// Text that grows when encoded (accents become six bytes) is cut by its encoded size, so
// that each request line stays within what the service reads.
TEST(CutIntoPiecesTest, EncodedSizeBoundsAPiece) {
  const std::string accents(1800, '\xe3');  // fits the character bound, not the encoded one
  const Pieces pieces = Cut(accents);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].size(), kMaxPieceEncodedBytes / 6);
  EXPECT_EQ(pieces[0] + pieces[1], accents);
}

// Any long line: pieces within both bounds, never empty, and together the line's words in
// order.
TEST(CutIntoPiecesTest, PiecesOfALongMixedLine) {
  std::string line;
  for (int i = 0; line.size() < 300000; ++i) {
    line += i % 7 == 0 ? "Fim. " : i % 11 == 0 ? "\xe9\xe7\x80 " : "palavra ";
    if (i % 97 == 0) line += std::string(2500, 'z');  // a word longer than a piece
  }
  std::string joined;
  for (std::string_view p : CutIntoPieces(line)) {
    EXPECT_FALSE(p.empty());
    EXPECT_LE(p.size(), kMaxPieceCharacters);
    EXPECT_LE(EncodeUrl(EncodeUtf8(p)).size(), kMaxPieceEncodedBytes);
    EXPECT_NE(p.front(), ' ');
    EXPECT_NE(p.back(), ' ');
    joined += p;
  }
  std::string words_only;
  for (char c : line) {
    if (c != ' ') words_only += c;
  }
  std::erase(joined, ' ');
  EXPECT_EQ(joined, words_only);
}

}  // namespace
}  // namespace tessaron
