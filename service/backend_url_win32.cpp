// The server address checked with WinHTTP's own URL reader, so that what passes here is
// what http_fetch_win32.cpp can ask.
#include <windows.h>
#include <winhttp.h>

#include "service/backend_url.h"

namespace tessaron {
namespace {

std::wstring Wide(const std::string& text) {
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                    static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(n, L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                      wide.data(), n);
  return wide;
}

// The port after the host, when one is written, must be a number WinHTTP can use: it would
// otherwise take "example.org:99999" for port 34463.
bool PortIsWhole(std::string_view authority) {
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  size_t colon = authority.rfind(':');
  if (colon == std::string_view::npos) return true;
  if (const size_t bracket = authority.rfind(']');
      bracket != std::string_view::npos && bracket > colon) {
    return true;  // an IPv6 address without a port
  }
  const std::string_view digits = authority.substr(colon + 1);
  if (digits.empty()) return true;
  if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  const long port = std::stol(std::string(digits));
  return port >= 1 && port <= 65535;
}

}  // namespace

bool ParseBackendUrl(std::string_view text, std::string* base, std::string* error) {
  const std::string copy(text);
  if (copy.find_first_of(" \t\r\n") != std::string::npos) {
    *error = "a URL has no blanks";
    return false;
  }
  std::string lower;
  for (char c : copy.substr(0, 8)) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  const size_t scheme_length = lower.starts_with("http://")    ? 4
                               : lower.starts_with("https://") ? 5
                                                               : 0;
  if (scheme_length == 0) {
    *error = "the URL must start with http:// or https://";
    return false;
  }
  if (copy.find_first_of("?#") != std::string::npos) {
    *error = "the URL must not have a query (?) or fragment (#)";
    return false;
  }
  const size_t host_start = scheme_length + 3;
  const size_t path_start = std::min(copy.find('/', host_start), copy.size());
  const std::string_view authority =
      std::string_view(copy).substr(host_start, path_start - host_start);
  if (!PortIsWhole(authority)) {
    *error = "Port must be a number from 1 to 65535";
    return false;
  }
  const std::wstring wide = Wide(copy);
  URL_COMPONENTS parts = {};
  parts.dwStructSize = sizeof parts;
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  if (wide.empty() || !WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts)) {
    // WinHTTP refuses a URL with no host at all ("http://") as malformed.
    *error =
        authority.empty() || authority.front() == ':' ? "the URL names no host" : "malformed URL";
    return false;
  }
  if (parts.dwHostNameLength == 0) {
    *error = "the URL names no host";
    return false;
  }
  // The scheme in lower case, the rest as written; no "/" at the end.
  std::string result = lower.substr(0, scheme_length) + copy.substr(scheme_length);
  while (result.ends_with('/')) result.pop_back();
  *base = std::move(result);
  return true;
}

}  // namespace tessaron
