#include "frontend/normalise.h"

#include <gtest/gtest.h>

#include "frontend/text_testing.h"

namespace tessaron::frontend {
namespace {

class NormaliseTest : public ::testing::Test {
 protected:
  std::vector<Abbreviation> abbreviations_ = {
      {"DR", C("Doutor")}, {"BR", C("rodovia")}, {"SR", C("Senhor")}, {"DR", C("Doctor")}};
  std::string N(const char* utf8) { return U(NormaliseText(C(utf8), abbreviations_)); }
};

TEST_F(NormaliseTest, Table) {
  static const struct {
    const char* in;
    const char* out;
  } kCases[] = {
      {"25", "vinte e cinco "},
      {"100", "cem "},
      {"1999", "mil e novecentos e noventa e nove "},
      {"2000000", "dois milhões  "},
      {"1.000 reais", "mil   reais"},
      {"1.0000", "um ponto zero zero zero zero "},
      {"3,5", "três vírgula cinco "},
      {"-5", "menos cinco "},
      {"a - b", "a , bê"},
      {"555-1234", " cinco cinco cinco traço um dois três quatro "},
      {"2ª vez", "segunda  vez"},
      {"CPF", " sêpêéfe"},
      {"h-t", "agátraçotê"},
      {"BR. 101", "rodovia cento e um "},
      // A key before the closing full stop is expanded, and the stop stays to end the
      // sentence; before a mark the stop is the key's alone.
      {"BR.", "rodovia."},
      {"o Dr.\r\nSr. Silva", "o Doutor.Senhor Silva"},
      {"Dr.? Sr., Dr.)", "Doutor? Senhor, Doutor)"},
      {"BR.101", "BR ponto cento e um "},
      {"Dr. Silva", "Doutor Silva"},  // the first of two equal keys wins
      {"ola.mundo", "ola ponto mundo"},
      {"fim.", "fim."},
      {"fim.\r\noutro.) ok.\t", "fim.outro.) ok."},  // a stop before a line break or a mark
      {"Ah...", "Ah... "},
      {"?", "interrogação"},
      {"5", "cinco"},
      {"x", "xis"},  // a single character becomes its name, then is read
      {"a\tb\r\nc", "abê sê"},
      {"50%", "cinqüenta  porcento "},
      {"guarda-chuva", "guarda-chuva"},
      {"Às 10h30", "Às dez agá trinta "},
      {"a1b2", "a um bê dois "},
      {"(sim; não!)", "(sim; não!)"},
      {"\x7F", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(N(c.in), c.out) << c.in;
}

TEST_F(NormaliseTest, TypesetTextReadsAsItsPlainForm) {
  static const struct {
    const char* typeset;
    const char* plain;
  } kCases[] = {
      {"d\u2019água", "d'água"},
      {"\u2018a\u2019 \u201Ab\u2018 \u2039c\u203A", "'a' 'b' 'c'"},
      {"\u201Ccasa\u201D \u201Ex\u201C «y»", "\"casa\" \"x\" \"y\""},
      {"«", "\""},  // alone: named as the plain mark is
      {"a \u2013 b \u2014 c", "a - b - c"},
      {"3\u20135", "3-5"},
      {"fim\u2026", "fim..."},
      {"um\u00A0mil", "um mil"},           // a non-breaking space
      {"infor\u00ADmação", "informação"},  // a soft hyphen
      {"\u0160koda \u0161\u0152uvre \u0153 \u017D\u017E \u0178ÿ \u0192",
       "Skoda sOEuvre oe Zz Yy f"},
  };
  for (const auto& c : kCases) EXPECT_EQ(N(c.typeset), N(c.plain)) << c.typeset;
  // Signs are said by name.
  EXPECT_EQ(N("10 \u20AC"), "dez   euro ");
  EXPECT_EQ(N("\u2022 item"), " marcador  item");
}

TEST_F(NormaliseTest, EveryByteGivesBoundedOutput) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  std::string out = NormaliseText(all, abbreviations_);
  EXPECT_LT(out.size(), all.size() * 30);
  EXPECT_EQ(out.find('\0'), std::string::npos);
}

TEST_F(NormaliseTest, LongRunsStayLinear) {
  std::string hyphens(10000, '-');
  EXPECT_LT(NormaliseText(hyphens, abbreviations_).size(), 10000u * 10);
  std::string dots(10000, '.');
  std::string out = NormaliseText(dots, abbreviations_);
  EXPECT_LT(out.size(), 10000u * 10);
  EXPECT_TRUE(out.starts_with("... "));
  std::string megabyte(1 << 20, '7');
  EXPECT_LT(NormaliseText(megabyte, abbreviations_).size(), (1u << 20) * 20);
}

}  // namespace
}  // namespace tessaron::frontend
