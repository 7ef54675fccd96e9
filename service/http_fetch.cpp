/*
 * Makes bounded HTTP and HTTPS requests through libcurl. HttpFetcher keeps one easy handle for all
 * its Fetch calls and resets that handle's options before each call, so an open connection can be
 * reused. Each Fetch sets the shared options, sets OnData to cap the body and OnProgress to poll
 * `abandoned`, performs the request, then turns the callbacks' flags or the CURLcode into a
 * FetchOutcome. CanConnect uses a fresh handle that only connects. InitCurl runs before any handle
 * is made.
 */
#include "service/http_fetch.h"

#include <curl/curl.h>

#include <cstdlib>
#include <mutex>

namespace tessaron {
namespace {

// libcurl's global set-up is done once, before the first handle.
void InitCurl() {
  // call_once runs libcurl's global set-up once, even when several threads make their first handle
  // at the same moment.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Both callbacks reach this struct through their user pointer. It lives on Fetch's stack for the
// length of curl_easy_perform.
struct Transfer {
  std::string* body;
  bool too_large = false;
  const std::function<bool()>* abandoned;
  bool was_abandoned = false;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // The check comes before the append, so an answer of exactly kMaxAnswerBytes passes and one byte
  // more fails. For example, 1048000 bytes held plus a 1000-byte chunk exceeds 1048576. Returning
  // anything but `bytes` makes libcurl fail the transfer, and Fetch reports that as kTooLarge.
  if (transfer->body->size() + bytes > kMaxAnswerBytes) {
    transfer->too_large = true;
    return 0;  // ends the transfer
  }
  transfer->body->append(data, bytes);
  return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(user);
  // `abandoned` may be an empty std::function, so it is tested before it is called. A nonzero
  // return aborts the transfer, and was_abandoned lets Fetch report kAbandoned instead of an
  // error.
  if (*transfer->abandoned && (*transfer->abandoned)()) {
    transfer->was_abandoned = true;
    return 1;  // ends the transfer
  }
  return 0;
}

// A proxy set in the environment is used for outside servers, never for this machine's own
// addresses, which a proxy cannot reach.
std::string NoProxyList() {
  std::string list = "localhost,127.0.0.1,::1";
  for (const char* name : {"no_proxy", "NO_PROXY"}) {
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
      list += ",";
      list += value;
      break;
    }
  }
  return list;
}

// The settings every request and the reachability check share.
void CommonOptions(CURL* curl, const std::string& url, long timeout_ms, const std::string& no_proxy,
                   char* error_buffer) {
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // Any URL whose scheme is not http or https is refused.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for name look-ups
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout_ms);
  // The connect phase gets the same bound as the whole transfer.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeout_ms);
  curl_easy_setopt(curl, CURLOPT_NOPROXY, no_proxy.c_str());
  // The buffer is cleared first, so an empty buffer after a failure means libcurl wrote no
  // message, and CanConnect falls back to curl_easy_strerror.
  if (error_buffer != nullptr) {
    error_buffer[0] = '\0';
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_buffer);
  }
}

// The result is at least 1 ms. In libcurl a timeout of 0 means no limit, so a deadline that has
// just passed must become the smallest bound instead.
long RemainingMs(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return left.count() < 1 ? 1 : static_cast<long>(left.count());
}

// kBroken also covers the write and abort errors that the callbacks cause. Fetch checks its own
// flags before it calls this, so those cases never reach here.
FetchOutcome OutcomeOf(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return FetchOutcome::kAnswered;
    case CURLE_OPERATION_TIMEDOUT:
      return FetchOutcome::kTimedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
      return FetchOutcome::kUnreachable;
    default:
      return FetchOutcome::kBroken;
  }
}

}  // namespace

// If curl_easy_init fails, handle_ stays null and every Fetch returns the default kBroken result.
HttpFetcher::HttpFetcher() {
  InitCurl();
  handle_ = curl_easy_init();
}

HttpFetcher::~HttpFetcher() { curl_easy_cleanup(static_cast<CURL*>(handle_)); }

FetchResult HttpFetcher::Fetch(const FetchRequest& request,
                               std::chrono::steady_clock::time_point deadline,
                               const std::function<bool()>& abandoned) {
  FetchResult result;
  CURL* const curl = static_cast<CURL*>(handle_);
  if (curl == nullptr) return result;
  // A deadline that has already passed gives kTimedOut without touching the network.
  if (std::chrono::steady_clock::now() >= deadline) {
    result.outcome = FetchOutcome::kTimedOut;
    return result;
  }
  // Options from the last request go; the open connection stays for this one.
  curl_easy_reset(curl);
  const std::string no_proxy = NoProxyList();
  CommonOptions(curl, request.url, RemainingMs(deadline), no_proxy, nullptr);
  std::string body;
  Transfer transfer{&body, false, &abandoned, false};
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  // The progress callback runs only when this is 0. Without it, `abandoned` would never be asked.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  // An empty string accepts every encoding libcurl can decode. OnData then receives decoded bytes,
  // so the size cap applies to those.
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");  // whatever libcurl can decode
  curl_slist* headers = nullptr;
  // With an empty json_body nothing is set here, and after the reset the request stays a GET.
  if (!request.json_body.empty()) {
    headers = curl_slist_append(headers, "Content-Type: application/json");
    headers = curl_slist_append(headers, "Accept: application/json");
    // libcurl would otherwise wait a second for a "100 Continue" before a longer body.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // libcurl does not copy POSTFIELDS. json_body stays alive because `request` is held for the
    // whole perform.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.json_body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.json_body.size()));
  }
  const CURLcode code = curl_easy_perform(curl);
  // The header list is freed only after the perform, because libcurl reads it during the transfer.
  curl_slist_free_all(headers);
  // The flags are checked before the code, because both callbacks end the transfer with an error
  // code that OutcomeOf would report as kBroken.
  if (transfer.was_abandoned) {
    result.outcome = FetchOutcome::kAbandoned;
  } else if (transfer.too_large) {
    result.outcome = FetchOutcome::kTooLarge;
  } else {
    result.outcome = OutcomeOf(code);
  }
  // An error status such as 403 is still kAnswered. Status and body are filled only in that case.
  if (result.outcome == FetchOutcome::kAnswered) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    result.status = static_cast<int>(status);
    result.body = std::move(body);
  }
  return result;
}

bool CanConnect(const std::string& url, int timeout_ms, std::string* error) {
  InitCurl();
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    *error = "cannot start libcurl";
    return false;
  }
  char buffer[CURL_ERROR_SIZE];
  const std::string no_proxy = NoProxyList();
  CommonOptions(curl, url, timeout_ms, no_proxy, buffer);
  // In connect-only mode libcurl makes the connection, and for https the TLS handshake, but sends
  // no request.
  curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
  const CURLcode code = curl_easy_perform(curl);
  // libcurl's own message is used when it wrote one, otherwise the generic text for the code.
  if (code != CURLE_OK) *error = buffer[0] != '\0' ? buffer : curl_easy_strerror(code);
  curl_easy_cleanup(curl);
  return code == CURLE_OK;
}

}  // namespace tessaron
