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
// How long a request may take in all (name lookup, connection, request and whole answer)
// when the setting TESSARON/PRAZO gives no number of seconds from 1 up (a larger number
// than kMaxRequestSeconds gives kMaxRequestSeconds).
inline constexpr int kDefaultRequestSeconds = 30;
inline constexpr int kMaxRequestSeconds = 600;
// Each line of the status and header ends after this much idle time. Longer than the
// service's own 10 s bound on a server it forwards to, so that the service's answer to a
// slow server (an error status with its reason) is heard rather than cut off.
inline constexpr int kLineIdleSeconds = 15;
// While a request waits, the working click (app/working_click.h) is heard this often.
inline constexpr int64_t kWorkingClickMs = 1000;

// cp1252 text as UTF-8; each character by its real code point (the euro sign, the
// typographic quotes...), an undefined byte as "?".
std::string EncodeUtf8(std::string_view text);

// Query-string encoding: blank as "+"; bytes below 32, from 128 up and # % & < > \ as "%"
// and two lower-case hexadecimal digits; every other byte as it is ("+" and "=" included).
std::string EncodeUrl(std::string_view text);

// The setting TESSARON/SERVIDOR ("host" or "host:port", at most 128 characters), or
// kDefaultTranslatorHost when it is empty. Sent as it is in the Host header.
std::string TranslatorHost();

// The setting TESSARON/PRAZO in milliseconds: the time a whole request may take.
int64_t RequestLimitMs();

// Splits a TranslatorHost value; the port is 80 when none is given. False when the value is
// not a host name or dotted address, optionally followed by ":" and a port from 1 to 65535.
bool SplitTranslatorHost(std::string_view value, std::string* host, uint16_t* port);

// The request text without the final empty line (SendLine adds it). The phrase and the
// language codes are all encoded with EncodeUrl(EncodeUtf8(...)).
std::string TranslationRequestText(std::string_view phrase, std::string_view source_language,
                                   std::string_view target_language, std::string_view host);

enum class FetchResult {
  // A complete answer: *status is its status line (e.g. "HTTP/1.0 200 OK"), which the
  // caller judges, and *translation what was cut out of its page.
  kAnswered,
  // No connection could be made, the request could not be sent, or the service said
  // nothing at all: the user heard "Google translator está inacessível." (SayMessage
  // "TRNOGOOG", two line ends); *status is left as it was.
  kUnreachable,
  // The answer was cut: by the request's time bound, or by a service that closed or failed
  // before its end. The user heard "Resposta incompleta do Google Translator." ("TRINCOMP",
  // one line end); *status is empty.
  kIncomplete,
  // The user pressed Esc while the request waited: it was given up at once, and the user
  // heard "Desistiu..." ("TRDESIST", one line end); *status is empty.
  kAbandoned,
};

// Asks the service for the translation of `phrase` (cp1252) from one language code to
// another. *translation gets the cp1252 translation; it is empty unless the result is
// kAnswered. The whole request is bounded by RequestLimitMs: a silent service is given up
// after 10 s, and at most kMaxBody bytes of page are kept. The console's events are served
// while it waits; keys pressed meanwhile stay queued, except the Esc that abandons it. Each
// whole second of waiting is marked by the working click.
FetchResult FetchTranslation(std::string_view phrase, std::string_view source_language,
                             std::string_view target_language, std::string* translation,
                             std::string* status);

}  // namespace tessaron

#endif  // TESSARON_APP_TRANSLATION_REQUEST_H_
