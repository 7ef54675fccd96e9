/*
 * Checks a server URL and gives its normalized base. Its own checks for blanks and the scheme run
 * first. Then libcurl's URL API parses the text, and the parts are read back to refuse a missing
 * host, a query or a fragment. Deleters bind curl's handle and returned strings to unique_ptr, so
 * every return frees them.
 */
#include "service/backend_url.h"

#include <curl/curl.h>

#include <memory>

namespace tessaron {
namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlTextDeleter {
  void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, CurlTextDeleter>;

// The part, or null when the URL has none.
CurlText Part(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  // Any curl error, including an absent part, comes back as null.
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return nullptr;
  return CurlText(text);
}

}  // namespace

bool ParseBackendUrl(std::string_view text, std::string* base, std::string* error) {
  std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
  if (!url) {
    *error = "out of memory";
    return false;
  }
  const std::string copy(text);
  if (copy.find_first_of(" \t\r\n") != std::string::npos) {
    *error = "a URL has no blanks";
    return false;
  }
  // Checked before curl reads it: curl would take "host:port" for a scheme of its own.
  std::string lower;
  for (char c : copy.substr(0, 8)) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  if (!lower.starts_with("http://") && !lower.starts_with("https://")) {
    *error = "the URL must start with http:// or https://";
    return false;
  }
  if (CURLUcode code = curl_url_set(url.get(), CURLUPART_URL, copy.c_str(), 0); code != CURLUE_OK) {
    *error = curl_url_strerror(code);
    return false;
  }
  CurlText scheme = Part(url.get(), CURLUPART_SCHEME);
  const std::string scheme_text = scheme ? scheme.get() : "";
  if (scheme_text != "http" && scheme_text != "https") {
    *error = "the URL must start with http:// or https://";
    return false;
  }
  CurlText host = Part(url.get(), CURLUPART_HOST);
  if (!host || *host.get() == '\0') {
    *error = "the URL names no host";
    return false;
  }
  if (Part(url.get(), CURLUPART_QUERY) || Part(url.get(), CURLUPART_FRAGMENT)) {
    *error = "the URL must not have a query (?) or fragment (#)";
    return false;
  }
  CurlText whole = Part(url.get(), CURLUPART_URL);
  if (!whole) {
    *error = "malformed URL";
    return false;
  }
  std::string result = whole.get();
  while (result.ends_with('/')) result.pop_back();
  *base = std::move(result);
  return true;
}

}  // namespace tessaron
