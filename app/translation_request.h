// The request for the translation of one phrase: an HTTP/1.0 GET over a fresh connection to
// the translation service, answered by a page the translation is cut out of
// (app/translation_response.h).
#ifndef TESSARON_APP_TRANSLATION_REQUEST_H_
#define TESSARON_APP_TRANSLATION_REQUEST_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace tessaron {

// The service when the setting names none: the local translation service.
inline constexpr std::string_view kDefaultTranslatorHost = "127.0.0.1:7654";
// How long an answer may take in all, whatever trickles in.
inline constexpr int kResponseLimitMs = 60000;
// The body ends when no data came for this long.
inline constexpr int kBodyIdleLimitMs = 30000;
// Each line of the status and header ends after this much idle time.
inline constexpr int kLineIdleSeconds = 10;

// cp1252 text as UTF-8; each character by its real code point (the euro sign, the
// typographic quotes...), an undefined byte as "?".
std::string EncodeUtf8(std::string_view text);

// Query-string encoding: blank as "+"; bytes below 32, from 128 up and # % & < > \ as "%"
// and two lower-case hexadecimal digits; every other byte as it is ("+" and "=" included).
std::string EncodeUrl(std::string_view text);

// The setting TESSARON/SERVIDOR ("host" or "host:port", at most 128 characters), or
// kDefaultTranslatorHost when it is empty. Sent as it is in the Host header.
std::string TranslatorHost();

// Splits a TranslatorHost value; the port is 80 when none is given. False when the value is
// not a host name or dotted address, optionally followed by ":" and a port from 1 to 65535.
bool SplitTranslatorHost(std::string_view value, std::string* host, uint16_t* port);

// The request text without the final empty line (SendLine adds it). The phrase and the
// language codes are all encoded with EncodeUrl(EncodeUtf8(...)).
std::string TranslationRequestText(std::string_view phrase, std::string_view source_language,
                                   std::string_view target_language, std::string_view host);

// Asks the service for the translation of `phrase` (cp1252) from one language code to
// another. *translation gets the cp1252 translation (empty when none came); *status the
// answer's status line, e.g. "HTTP/1.0 200 OK" (possibly partial or empty when the service
// failed). When no connection can be made the user hears "Google translator está
// inacessível." (SayMessage "TRNOGOOG", two line ends) and *status is left as it was.
// Bounded: a silent service is given up after 10 s, a slow one after kResponseLimitMs, and
// at most kMaxBody bytes of page are kept. Keys pressed meanwhile stay queued.
void FetchTranslation(std::string_view phrase, std::string_view source_language,
                      std::string_view target_language, std::string* translation,
                      std::string* status);

}  // namespace tessaron

#endif  // TESSARON_APP_TRANSLATION_REQUEST_H_
