/*
 * Fills a TInfoSAPI record from a voice's attribute map. Every field is reset to a default first.
 * Nothing more is read unless a Name is present; after that come the Language, Vendor and Gender
 * attributes. LanguageAttribute works the other way, turning a language tag into the hexadecimal
 * text that ParseHex reads back.
 */
#include "engines/service_voice_info.h"

#include <cstdio>
#include <string_view>

#include "base/text.h"
#include "engines/language_ids.h"

namespace tessaron {
namespace {

constexpr int kDefaultLanguageId = 1046;
constexpr int kServiceVoiceAge = 21;
constexpr size_t kDialectLimit = 999;

// A whole text of hexadecimal digits (at most eight), as a number.
bool ParseHex(std::string_view text, int* value) {
  // An empty text is refused, so it keeps the default; nine or more digits would not fit in 32
  // bits.
  if (text.empty() || text.size() > 8) return false;
  uint32_t result = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return false;
    }
    // Each digit shifts in four bits: "409" gives 0x4, then 0x40, then 0x409 = 1033.
    result = result << 4 | static_cast<uint32_t>(digit);
  }
  *value = static_cast<int>(result);
  return true;
}

}  // namespace

void FillServiceVoiceInfo(int n, const VoiceAttributes& attributes, TInfoSAPI* info) {
  info->voiceNumber = n;
  info->speaker = kInvalidVoice;
  info->languageId = kDefaultLanguageId;
  // All five text fields start as kNotAvailable.
  info->dialect = info->manufacturer = info->style = info->modeName = info->productName =
      kNotAvailable;
  info->gender = 0;
  info->age = kServiceVoiceAge;

  auto name = attributes.find("Name");
  // This returns before any other attribute is read, so a nameless voice keeps every default.
  if (name == attributes.end()) return;
  info->speaker = name->second;

  if (auto language = attributes.find("Language"); language != attributes.end()) {
    const std::string_view value = language->second;
    if (!value.empty()) {
      const size_t semicolon = value.find(';');
      int id = 0;
      if (semicolon == std::string_view::npos) {
        if (ParseHex(Trim(value), &id)) info->languageId = id;
      } else if (ParseHex(Trim(value.substr(0, semicolon)), &id)) {
        info->languageId = id;
        info->dialect = std::string(Trim(value.substr(semicolon + 1, kDialectLimit)));
      }
    }
  }
  if (auto vendor = attributes.find("Vendor"); vendor != attributes.end())
    info->manufacturer = vendor->second;
  if (auto gender = attributes.find("Gender"); gender != attributes.end())
    info->gender = !gender->second.empty() && gender->second[0] == 'M' ? 2 : 1;
}

std::string LanguageAttribute(const std::string& tag) {
  const int id = WindowsLanguageId(tag);
  // Id 0 means the tag is unknown; the empty result later keeps the default language.
  if (id == 0) return "";
  char text[16];
  // Printed as uppercase hex with no prefix, which ParseHex accepts. For example, 0x580A gives
  // "580A", and 16 bytes hold any 32-bit value.
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(id));
  return text;
}

}  // namespace tessaron
