/*
 * Turns a request target into a TranslateRequest. The path must match exactly, and query pairs are
 * split on "&" and "=" and percent-decoded. The first text, sl and tl values are kept. The text
 * loses a leading marker, has invalid UTF-8 replaced and is counted in code points. Any failure
 * yields a request with only status and reason set.
 */
#include "service/translate_request.h"

#include <optional>

#include "base/percent_decode.h"
#include "service/http_server.h"

namespace tessaron {
namespace {

constexpr std::string_view kPath = "/translate_t";
constexpr std::string_view kMarker = "@#@";

// Length of the valid UTF-8 sequence at the start of s, or 0.
size_t Utf8SequenceLength(std::string_view s) {
  // Requires a non-empty s; ValidUtf8 only calls this while input remains.
  unsigned char b0 = s[0];
  if (b0 < 0x80) return 1;
  size_t length;
  char32_t cp, min;
  if ((b0 & 0xE0) == 0xC0) {
    length = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (s.size() < length) return 0;
  for (size_t k = 1; k < length; ++k) {
    unsigned char b = s[k];
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // The minimum refuses overlong forms: C0 80 builds code point 0, below 0x80, so 0 is returned,
  // as it is for surrogates and for values past 0x10FFFF.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

std::string ValidUtf8(std::string_view s) {
  std::string out;
  while (!s.empty()) {
    size_t n = Utf8SequenceLength(s);
    if (n == 0) {
      out += '?';
      n = 1;
    } else {
      out.append(s.substr(0, n));
    }
    s.remove_prefix(n);
  }
  return out;
}

std::string LanguageCode(std::string_view value) {
  std::string code;
  // Only ASCII capitals are lowered, and this happens before the mapping, so "SP" also becomes
  // "es".
  for (char c : value) code += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  return code == "sp" ? "es" : code;
}

size_t CountCharacters(std::string_view utf8) {
  size_t count = 0;
  // Counts the bytes that are not continuation bytes; the text has already passed ValidUtf8, so
  // this is its number of code points.
  for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

TranslateRequest Failure(int status, std::string reason) {
  TranslateRequest r;
  r.status = status;
  r.reason = std::move(reason);
  return r;
}

}  // namespace

bool IsKnownLanguage(std::string_view code) {
  for (std::string_view known : {"en", "pt", "es", "fr", "it", "de"}) {
    if (code == known) return true;
  }
  return false;
}

TranslateRequest ParseTranslateRequest(std::string_view target) {
  size_t question = target.find('?');
  if (target.substr(0, question) != kPath) return Failure(404, "Caminho desconhecido");
  std::string_view query = question == std::string_view::npos ? "" : target.substr(question + 1);
  std::optional<std::string> text, source, target_language;
  while (!query.empty()) {
    size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? "" : query.substr(amp + 1);
    size_t eq = pair.find('=');
    std::optional<std::string> name = PercentDecode(pair.substr(0, eq));
    std::optional<std::string> value =
        PercentDecode(eq == std::string_view::npos ? "" : pair.substr(eq + 1));
    if (!name || !value) return Failure(400, "Pedido malformado: escape % inválido");
    std::optional<std::string>* slot = *name == "text" ? &text
                                       : *name == "sl" ? &source
                                       : *name == "tl" ? &target_language
                                                       : nullptr;
    if (slot != nullptr && !*slot) *slot = std::move(*value);
  }
  if (!text || !source || !target_language) {
    return Failure(400, "Pedido malformado: faltam text, sl ou tl");
  }
  TranslateRequest r;
  std::string_view phrase = *text;
  // The marker is removed after decoding, so an encoded "@%23@" at the front goes too, while one
  // later in the text stays.
  if (phrase.starts_with(kMarker)) phrase.remove_prefix(kMarker.size());
  r.text = ValidUtf8(phrase);
  r.source = LanguageCode(*source);
  r.target = LanguageCode(*target_language);
  if (!IsKnownLanguage(r.source) || !IsKnownLanguage(r.target)) {
    return Failure(400, "Língua desconhecida");
  }
  if (CountCharacters(r.text) > kMaxTextCharacters) {
    return Failure(
        413, "Texto longo demais: no máximo " + std::to_string(kMaxTextCharacters) + " caracteres");
  }
  return r;
}

std::string TranslationPage(std::string_view translation) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"UTF-8\"><title>Tessaron</title></head>\n"
         "<body><span class=\"traducao\">@ # @ " +
         HtmlEscape(translation) + "</span></body></html>\n";
}

}  // namespace tessaron
