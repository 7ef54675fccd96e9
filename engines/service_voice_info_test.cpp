/*
 * Tests FillServiceVoiceInfo and LanguageAttribute. The tests cover the forms of the Language and
 * Gender attributes, the defaults that stand without a Name, and the hexadecimal text made from a
 * language tag.
 */
#include "engines/service_voice_info.h"

#include <gtest/gtest.h>

namespace tessaron {
namespace {

TEST(ServiceVoiceInfoTest, LanguageAttributeForms) {
  const struct {
    std::string language;
    int id;
    std::string dialect;
  } kCases[] = {
      {"416", 1046, kNotAvailable},  // a bare identifier leaves the dialect alone
      {"409;9", 1033, "9"},          // identifier;dialect
      {" 40C ; France ", 1036, "France"},
      {"", 1046, kNotAvailable},      // empty: the defaults
      {"xyz", 1046, kNotAvailable},   // not a number: the defaults
      {"zz;9", 1046, kNotAvailable},  // not a number before ";": the dialect is not taken
  };
  for (const auto& c : kCases) {
    TInfoSAPI info;
    // A Name is given in each case, since without one the Language attribute is never read.
    FillServiceVoiceInfo(2, {{"Name", "v"}, {"Language", c.language}}, &info);
    EXPECT_EQ(info.languageId, c.id) << c.language;
    EXPECT_EQ(info.dialect, c.dialect) << c.language;
  }
}

TEST(ServiceVoiceInfoTest, GenderForms) {
  const struct {
    const char* gender;  // nullptr: the attribute is missing
    int expected;
  } kCases[] = {{"Male", 2}, {"M", 2}, {"Female", 1}, {"Neutral", 1}, {"", 1}, {nullptr, 0}};
  for (const auto& c : kCases) {
    VoiceAttributes attributes = {{"Name", "v"}};
    // The nullptr case leaves Gender absent, which tells a missing gender (0) from an empty one
    // (1).
    if (c.gender != nullptr) attributes["Gender"] = c.gender;
    TInfoSAPI info;
    FillServiceVoiceInfo(1, attributes, &info);
    EXPECT_EQ(info.gender, c.expected) << (c.gender ? c.gender : "(none)");
  }
}

TEST(ServiceVoiceInfoTest, DefaultsAndANameOnly) {
  TInfoSAPI info;
  // Set beforehand to show that the defaults overwrite what the record held.
  info.gender = 7;
  FillServiceVoiceInfo(3, {{"Language", "409"}, {"Gender", "Male"}, {"Vendor", "x"}}, &info);
  // Without a name nothing else is read.
  EXPECT_EQ(info.speaker, kInvalidVoice);
  EXPECT_EQ(info.voiceNumber, 3);
  EXPECT_EQ(info.languageId, 1046);
  EXPECT_EQ(info.gender, 0);
  EXPECT_EQ(info.age, 21);
  EXPECT_EQ(info.manufacturer, kNotAvailable);
  for (const std::string* text : {&info.modeName, &info.productName, &info.style, &info.dialect})
    EXPECT_EQ(*text, kNotAvailable);

  // The same record is reused, so this checks that a named voice with no Gender still gets gender
  // 0.
  FillServiceVoiceInfo(1, {{"Name", "pt-br"}, {"Vendor", "test-voices"}}, &info);
  EXPECT_EQ(info.speaker, "pt-br");
  EXPECT_EQ(info.manufacturer, "test-voices");
  EXPECT_EQ(info.gender, 0);
}

TEST(ServiceVoiceInfoTest, LanguageAttributeOfATag) {
  EXPECT_EQ(LanguageAttribute("pt-BR"), "416");
  EXPECT_EQ(LanguageAttribute("en-US"), "409");
  EXPECT_EQ(LanguageAttribute("es-419"), "580A");
  EXPECT_EQ(LanguageAttribute("de"), "407");
  EXPECT_EQ(LanguageAttribute("pt-BR-x-rio"), "416");  // unknown parts fall away
  EXPECT_EQ(LanguageAttribute("qq"), "");
  EXPECT_EQ(LanguageAttribute(""), "");
}

}  // namespace
}  // namespace tessaron
