#include "app/translation_request.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "app/messages.h"
#include "app/translation_response.h"
#include "app/working_click.h"
#include "base/config.h"
#include "base/cp1252.h"
#include "base/setting_number.h"
#include "console/clock.h"
#include "net/receive_buffer.h"
#include "net/socket.h"
#include "net/wait_bound.h"

namespace tessaron {
namespace {

constexpr size_t kMaxHostSetting = 128;
constexpr std::string_view kMarker = "@#@";

bool IsHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_';
}

// Reads status line, header and body within the request's bound. A status line or header
// line that does not come whole ends the answer there, cut: nothing sensible can follow it,
// and a silent service is then given up after one line's wait (*silent tells that nothing
// came at all).
RawResponse ReadResponse(ReceiveBuffer* buffer, bool* silent) {
  RawResponse raw;
  const bool status_ended = ReadLine(buffer, &raw.status_line, kLineIdleSeconds, kMaxStatusLine);
  *silent = !status_ended && raw.status_line.empty();
  if (!status_ended) return raw;
  size_t header_size = 0;
  for (;;) {
    std::string line;
    if (!ReadLine(buffer, &line, kLineIdleSeconds, kMaxHeaderLine)) return raw;
    if (line.empty()) break;
    header_size += line.size();
    if (header_size > kMaxHeader) return raw;
    raw.header_lines.push_back(std::move(line));
  }
  // With a length the body ends after it; without one (HTTP/1.0) when the service closes
  // the connection. Either way the request's bound may cut it first.
  const std::optional<size_t> length = ContentLength(raw.header_lines);
  const size_t wanted = std::min(length.value_or(kMaxBody), kMaxBody);
  while (raw.body.size() < wanted) {
    const bool empty = buffer->position >= buffer->count;
    if (empty && buffer->bound->Expired()) return raw;
    if (!DataReady(buffer)) {
      IdleTurn(buffer->socket, buffer->bound);
      continue;
    }
    char byte;
    if (!ReadByte(buffer, &byte)) {
      // Closed (count 0) is the end of a page without a length; a failed connection
      // (count below 0) or a page shorter than its length was cut.
      raw.complete = buffer->count == 0 && !length;
      return raw;
    }
    raw.body += byte;
  }
  raw.complete = true;
  return raw;
}

// Says what the user hears for a request that gave no translation.
FetchResult Failed(FetchResult result, std::string* status) {
  switch (result) {
    case FetchResult::kUnreachable:
      SayMessage("TRNOGOOG", 2);
      break;
    case FetchResult::kIncomplete:
      status->clear();
      SayMessage("TRINCOMP", 1);
      break;
    case FetchResult::kAbandoned:
      status->clear();
      SayMessage("TRDESIST", 1);
      break;
    case FetchResult::kAnswered:
      break;
  }
  return result;
}

}  // namespace

std::string EncodeUtf8(std::string_view text) { return Cp1252ToUtf8(text); }

std::string EncodeUrl(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  static constexpr std::string_view kEscaped = "#%&<>\\";
  std::string out;
  out.reserve(text.size() * 3);
  for (char c : text) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b == ' ') {
      out += '+';
    } else if (b < 32 || b >= 128 || kEscaped.find(c) != std::string_view::npos) {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

std::string TranslatorHost() {
  std::string value = ConfigValue("TESSARON", "SERVIDOR");
  if (value.empty()) return std::string(kDefaultTranslatorHost);
  return value.substr(0, kMaxHostSetting);
}

int64_t RequestLimitMs() {
  const std::string value = ConfigValue("TESSARON", "PRAZO");
  int seconds = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  const bool whole = !value.empty() && end == value.data() + value.size();
  // A number of seconds past the limit asks for the longest wait there is: the limit.
  if (whole && (error == std::errc::result_out_of_range ||
                (error == std::errc() && seconds > kMaxRequestSeconds))) {
    seconds = kMaxRequestSeconds;
  } else if (!whole || error != std::errc() || seconds < 1) {
    seconds = kDefaultRequestSeconds;
  }
  return seconds * int64_t{1000};
}

bool SplitTranslatorHost(std::string_view value, std::string* host, uint16_t* port) {
  size_t colon = value.find(':');
  std::string_view name = value.substr(0, colon);
  if (name.empty() || !std::all_of(name.begin(), name.end(), IsHostCharacter)) return false;
  *host = std::string(name);
  *port = 80;
  if (colon == std::string_view::npos) return true;
  // Digits only: no sign, and no more than a port can have.
  std::string_view digits = value.substr(colon + 1);
  if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  const int32_t n = ParseDecimalSetting(digits).value_or(0);
  if (n == 0 || n > 65535) return false;
  *port = static_cast<uint16_t>(n);
  return true;
}

std::string TranslationRequestText(std::string_view phrase, std::string_view source_language,
                                   std::string_view target_language, std::string_view host) {
  auto encode = [](std::string_view s) { return EncodeUrl(EncodeUtf8(s)); };
  std::string text = std::string(kMarker) + std::string(phrase);
  return "GET /translate_t?hl=&ie=UTF-8&text=" + encode(text) + "&sl=" + encode(source_language) +
         "&tl=" + encode(target_language) + " HTTP/1.0\r\n" + "Host: " + std::string(host) +
         "\r\n" +
         "Accept-Language: pt-br\r\n"
         "UA-CPU: x86\r\n"
         "User-Agent: Navelo 3.5\r\n";
}

FetchResult FetchTranslation(std::string_view phrase, std::string_view source_language,
                             std::string_view target_language, std::string* translation,
                             std::string* status) {
  translation->clear();
  WaitBound bound(RequestLimitMs(), /*escape_abandons=*/true);
  bound.SetTick(kWorkingClickMs, PlayWorkingClick);
  const std::string setting = TranslatorHost();
  std::string host;
  uint16_t port = 0;
  const int socket =
      SplitTranslatorHost(setting, &host, &port) ? ConnectTcp(host, port, &bound) : -1;
  if (socket < 0) {
    return Failed(
        bound.end() == WaitEnd::kEscape ? FetchResult::kAbandoned : FetchResult::kUnreachable,
        status);
  }
  std::unique_ptr<ReceiveBuffer> buffer = NewReceiveBuffer(socket);
  buffer->bound = &bound;
  const bool sent = SendLine(
      socket, TranslationRequestText(phrase, source_language, target_language, setting), &bound);
  RawResponse raw;
  bool silent = true;
  if (sent) raw = ReadResponse(buffer.get(), &silent);
  FreeReceiveBuffer(buffer);
  CloseSocket(socket);
  if (bound.end() == WaitEnd::kEscape) return Failed(FetchResult::kAbandoned, status);
  if (!sent || (!raw.complete && silent)) return Failed(FetchResult::kUnreachable, status);
  if (!raw.complete) return Failed(FetchResult::kIncomplete, status);
  TranslationResponse response = InterpretResponse(raw);
  *status = std::move(response.status);
  *translation = std::move(response.translation);
  return FetchResult::kAnswered;
}

}  // namespace tessaron
