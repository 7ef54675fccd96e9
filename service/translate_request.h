// The translation request as it arrives: "/translate_t?...&text=...&sl=..&tl=..".
#ifndef TESSARON_SERVICE_TRANSLATE_REQUEST_H_
#define TESSARON_SERVICE_TRANSLATE_REQUEST_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace tessaron {

struct TranslateRequest {
  int status = 0;      // 0 when the request is well formed, else the HTTP error status
  std::string reason;  // why not, in Portuguese (UTF-8)
  std::string text;    // UTF-8, without the "@#@" marker; invalid sequences became "?"
  std::string source;  // language codes, lower case; "sp" (Spanish, as in the usage text) is "es"
  std::string target;
};

// The most characters (code points) a text may have. Tessaron sends a phrase of at most 255;
// the bound keeps one request from holding a pipeline for long.
inline constexpr size_t kMaxTextCharacters = 2000;

// The languages Tessaron offers: en, pt, es, fr, it, de.
bool IsKnownLanguage(std::string_view code);

// Parses a request target. Query values are percent-decoded ("+" is a blank); a "%" not
// followed by two hexadecimal digits makes the request malformed. The first of repeated
// parameters counts; unknown parameters are ignored. text, sl and tl are required, the
// languages must be known ones (400 otherwise, even when both are the same) and the text at
// most kMaxTextCharacters long (413 otherwise).
TranslateRequest ParseTranslateRequest(std::string_view target);

// The page Tessaron cuts the translation out of: the echoed marker "@ # @", a blank, the
// translation (HTML-escaped) and "</span>".
std::string TranslationPage(std::string_view translation);

}  // namespace tessaron

#endif  // TESSARON_SERVICE_TRANSLATE_REQUEST_H_
