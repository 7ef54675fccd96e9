/*
 * Maps a language tag to a Windows language identifier by normalising the tag and scanning one
 * fixed table of exact tags. When the whole tag is absent, it retries with ever shorter prefixes.
 */
#include "engines/language_ids.h"

#include <string>

namespace tessaron {
namespace {

struct LanguageId {
  const char* tag;
  int id;
};

// Languages with a country where the country changes the identifier, then the language
// alone (its most common country, as Windows does).
constexpr LanguageId kLanguageIds[] = {
    {"pt-br", 0x0416},  {"pt-pt", 0x0816},  {"pt", 0x0816},    {"en-us", 0x0409}, {"en-gb", 0x0809},
    {"en-029", 0x2409}, {"en-au", 0x0C09},  {"en-ca", 0x1009}, {"en-ie", 0x1809}, {"en-in", 0x4009},
    {"en", 0x0409},     {"es-419", 0x580A}, {"es-mx", 0x080A}, {"es-es", 0x0C0A}, {"es", 0x0C0A},
    {"fr-fr", 0x040C},  {"fr-be", 0x080C},  {"fr-ca", 0x0C0C}, {"fr-ch", 0x100C}, {"fr", 0x040C},
    {"it-ch", 0x0810},  {"it", 0x0410},     {"de-at", 0x0C07}, {"de-ch", 0x0807}, {"de", 0x0407},
    {"nl-be", 0x0813},  {"nl", 0x0413},     {"af", 0x0436},    {"am", 0x045E},    {"ar", 0x0401},
    {"az", 0x042C},     {"be", 0x0423},     {"bg", 0x0402},    {"bn", 0x0445},    {"bs", 0x141A},
    {"ca", 0x0403},     {"cs", 0x0405},     {"cy", 0x0452},    {"da", 0x0406},    {"el", 0x0408},
    {"et", 0x0425},     {"eu", 0x042D},     {"fa", 0x0429},    {"fi", 0x040B},    {"ga", 0x083C},
    {"gd", 0x0491},     {"gl", 0x0456},     {"gu", 0x0447},    {"he", 0x040D},    {"hi", 0x0439},
    {"hr", 0x041A},     {"hu", 0x040E},     {"hy", 0x042B},    {"id", 0x0421},    {"is", 0x040F},
    {"ja", 0x0411},     {"ka", 0x0437},     {"kk", 0x043F},    {"kn", 0x044B},    {"ko", 0x0412},
    {"ky", 0x0440},     {"lb", 0x046E},     {"lt", 0x0427},    {"lv", 0x0426},    {"mk", 0x042F},
    {"ml", 0x044C},     {"mn", 0x0450},     {"mr", 0x044E},    {"ms", 0x043E},    {"mt", 0x043A},
    {"nb", 0x0414},     {"no", 0x0414},     {"ne", 0x0461},    {"or", 0x0448},    {"pa", 0x0446},
    {"pl", 0x0415},     {"ro", 0x0418},     {"ru", 0x0419},    {"si", 0x045B},    {"sk", 0x041B},
    {"sl", 0x0424},     {"sq", 0x041C},     {"sr", 0x081A},    {"sv", 0x041D},    {"sw", 0x0441},
    {"ta", 0x0449},     {"te", 0x044A},     {"th", 0x041E},    {"tk", 0x0442},    {"tr", 0x041F},
    {"tt", 0x0444},     {"uk", 0x0422},     {"ur", 0x0420},    {"uz", 0x0443},    {"vi", 0x042A},
    {"cmn", 0x0804},    {"zh", 0x0804},     {"yue", 0x0C04},
};

}  // namespace

// Worked cases: "PT_BR" becomes "pt-br" and matches at once. "en-GB-x" misses whole, is cut to
// "en-gb" and matches that row. "xx-yy" shrinks to "xx", misses, has no dash left and gives 0.
int WindowsLanguageId(std::string_view tag) {
  std::string key;
  for (char c : tag) {
    if (c == '_') c = '-';
    // Only ASCII A to Z are lowered; any other byte, such as part of a UTF-8 letter, passes
    // unchanged and so can match no row.
    key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  // An empty tag gives 0 at once. So does "-br", which misses, is cut at the dash in front and
  // becomes empty.
  while (!key.empty()) {
    for (const LanguageId& entry : kLanguageIds) {
      if (key == entry.tag) return entry.id;
    }
    // One subtag is dropped per pass: "zh-hant-tw" tries "zh-hant" and then "zh", which matches.
    const size_t dash = key.rfind('-');
    if (dash == std::string::npos) break;
    key.resize(dash);
  }
  return 0;
}

}  // namespace tessaron
