#include "app/translation_request.h"

#include <algorithm>

#include "app/messages.h"
#include "app/translation_response.h"
#include "base/config.h"
#include "base/cp1252.h"
#include "base/setting_number.h"
#include "console/clock.h"
#include "net/receive_buffer.h"
#include "net/socket.h"

namespace tessaron {
namespace {

constexpr size_t kMaxHostSetting = 128;
constexpr std::string_view kMarker = "@#@";

bool IsHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_';
}

// Reads status line, header and body within the bounds FetchTranslation promises. A status
// line or header line that does not come whole ends the answer there: nothing sensible can
// follow it, and a silent service is then given up after one line's wait.
RawResponse ReadResponse(ReceiveBuffer* buffer) {
  RawResponse raw;
  Clock& clock = GetClock();
  const int64_t start = clock.NowMs();
  auto out_of_time = [&] { return clock.NowMs() - start > kResponseLimitMs; };

  if (!ReadLine(buffer, &raw.status_line, kLineIdleSeconds, kMaxStatusLine)) return raw;
  size_t header_size = 0;
  for (;;) {
    std::string line;
    if (out_of_time() || !ReadLine(buffer, &line, kLineIdleSeconds, kMaxHeaderLine)) return raw;
    if (line.empty()) break;
    header_size += line.size();
    if (header_size > kMaxHeader) return raw;
    raw.header_lines.push_back(std::move(line));
  }
  // HTTP/1.0: the page ends when the service closes the connection.
  int64_t idle_ms = 0;
  while (raw.body.size() < kMaxBody) {
    if (DataReady(buffer)) {
      char byte;
      if (!ReadByte(buffer, &byte)) break;
      raw.body += byte;
      idle_ms = 0;
      continue;
    }
    idle_ms += IdleTurn(buffer->socket);
    if (idle_ms >= kBodyIdleLimitMs || out_of_time()) break;
  }
  return raw;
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

void FetchTranslation(std::string_view phrase, std::string_view source_language,
                      std::string_view target_language, std::string* translation,
                      std::string* status) {
  translation->clear();
  const std::string setting = TranslatorHost();
  std::string host;
  uint16_t port = 0;
  const int socket = SplitTranslatorHost(setting, &host, &port) ? ConnectTcp(host, port) : -1;
  if (socket < 0) {
    SayMessage("TRNOGOOG", 2);
    return;
  }
  std::unique_ptr<ReceiveBuffer> buffer = NewReceiveBuffer(socket);
  SendLine(socket, TranslationRequestText(phrase, source_language, target_language, setting));
  TranslationResponse response = InterpretResponse(ReadResponse(buffer.get()));
  FreeReceiveBuffer(buffer);
  CloseSocket(socket);
  *status = std::move(response.status);
  *translation = std::move(response.translation);
}

}  // namespace tessaron
