// HTTP and HTTPS requests through WinHTTP in its asynchronous mode: each step is started,
// then waited for a second at a time, so that the deadline and `abandoned` can end it by
// closing the request's handle (a blocked synchronous call cannot be ended that way). The
// session keeps connections open between requests, as libcurl does.
#include <windows.h>
#include <winhttp.h>

#include <atomic>

#include "service/http_fetch.h"

namespace tessaron {
namespace {

struct InternetHandle {
  HINTERNET handle = nullptr;
  explicit InternetHandle(HINTERNET h) : handle(h) {}
  ~InternetHandle() {
    if (handle != nullptr) WinHttpCloseHandle(handle);
  }
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
};

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(n > 0 ? n : 0, L'\0');
  if (n > 0) {
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  }
  return wide;
}

HINTERNET OpenSession() {
  return WinHttpOpen(L"tessaron-translator", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                     WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
}

int RemainingMs(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return left.count() < 1 ? 1 : static_cast<int>(left.count());
}

// The parts of a URL a request needs.
struct Target {
  std::wstring host;
  INTERNET_PORT port = 0;
  std::wstring path;  // with the query, "/" at least
  bool secure = false;
  bool local = false;  // this machine: never through a proxy
};

bool Crack(const std::string& url, Target* target) {
  const std::wstring wide = Wide(url);
  URL_COMPONENTS parts = {};
  parts.dwStructSize = sizeof parts;
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts)) return false;
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) {
    return false;
  }
  target->host.assign(parts.lpszHostName, parts.dwHostNameLength);
  target->port = parts.nPort;
  target->path.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
  if (parts.lpszExtraInfo != nullptr) {
    target->path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  }
  if (target->path.empty() || target->path[0] != L'/') target->path.insert(0, L"/");
  target->secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  target->local = target->host == L"localhost" || target->host == L"127.0.0.1" ||
                  target->host == L"::1" || target->host == L"[::1]";
  return !target->host.empty();
}

// An open request to `target`, its time bounds set from `timeout_ms`; null on failure.
HINTERNET OpenRequest(HINTERNET session, const Target& target, const wchar_t* verb, int timeout_ms,
                      HINTERNET* connection) {
  *connection = WinHttpConnect(session, target.host.c_str(), target.port, 0);
  if (*connection == nullptr) return nullptr;
  HINTERNET request =
      WinHttpOpenRequest(*connection, verb, target.path.c_str(), nullptr, WINHTTP_NO_REFERER,
                         WINHTTP_DEFAULT_ACCEPT_TYPES, target.secure ? WINHTTP_FLAG_SECURE : 0);
  if (request == nullptr) return nullptr;
  WinHttpSetTimeouts(request, timeout_ms, timeout_ms, timeout_ms, timeout_ms);
  if (target.local) {
    WINHTTP_PROXY_INFO direct = {WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr};
    WinHttpSetOption(request, WINHTTP_OPTION_PROXY, &direct, sizeof direct);
  }
  return request;
}

FetchOutcome OutcomeOf(DWORD error) {
  switch (error) {
    case ERROR_WINHTTP_TIMEOUT:
      return FetchOutcome::kTimedOut;
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
    case ERROR_WINHTTP_CANNOT_CONNECT:
    case ERROR_WINHTTP_SECURE_FAILURE:
    case ERROR_WINHTTP_CONNECTION_ERROR:
      return FetchOutcome::kUnreachable;
    default:
      return FetchOutcome::kBroken;
  }
}

std::string ErrorText(DWORD error) {
  switch (error) {
    case ERROR_WINHTTP_TIMEOUT:
      return "timed out";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
      return "the server's name could not be resolved";
    case ERROR_WINHTTP_CANNOT_CONNECT:
      return "could not connect to the server";
    case ERROR_WINHTTP_SECURE_FAILURE:
      return "the TLS handshake failed";
    case ERROR_WINHTTP_CONNECTION_ERROR:
      return "the connection was reset";
    case ERROR_WINHTTP_INVALID_URL:
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
      return "malformed URL";
    default:
      return "WinHTTP error " + std::to_string(error);
  }
}

// What WinHTTP's callback writes, from its own threads. Shared by the Exchange and WinHTTP:
// a request cut short may still be under way inside WinHTTP after Fetch has returned (a
// closed handle ends its pending read only when the read ends), so the last of the two to
// let go frees it, WinHTTP at the request handle's closing.
struct ExchangeState {
  std::atomic<int> holders{2};
  HANDLE step_done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  // Written by the callback before it sets step_done, read after the wait.
  DWORD error = 0;
  DWORD read = 0;
  char chunk[16384];  // WinHttpReadData's buffer, filled after the call returns

  void Release() {
    if (holders.fetch_sub(1) != 1) return;
    if (step_done != nullptr) CloseHandle(step_done);
    delete this;
  }
};

// One request's steps, each started and then waited for.
class Exchange final {
 public:
  Exchange(HINTERNET request, std::chrono::steady_clock::time_point deadline,
           const std::function<bool()>& abandoned)
      : request_(request), deadline_(deadline), abandoned_(abandoned), state_(new ExchangeState) {
    WinHttpSetStatusCallback(request_, &Exchange::Callback,
                             WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES,
                             0);
    DWORD_PTR self = reinterpret_cast<DWORD_PTR>(state_);
    WinHttpSetOption(request_, WINHTTP_OPTION_CONTEXT_VALUE, &self, sizeof self);
  }
  ~Exchange() {
    WinHttpCloseHandle(request_);
    state_->Release();
  }
  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;

  // WinHTTP's error code for the step that failed; 0 when none did.
  DWORD last_error() const { return last_error_; }

  // Sends the request and reads the whole answer.
  FetchResult Run(const FetchRequest& wanted) {
    FetchResult result;
    if (state_->step_done == nullptr) return result;
    const bool post = !wanted.json_body.empty();
    const wchar_t* headers =
        post ? L"Content-Type: application/json\r\nAccept: application/json\r\n" : nullptr;
    void* body = post ? const_cast<char*>(wanted.json_body.data()) : WINHTTP_NO_REQUEST_DATA;
    const DWORD length = static_cast<DWORD>(wanted.json_body.size());
    if (!Step(
            WinHttpSendRequest(request_, headers, headers != nullptr ? static_cast<DWORD>(-1L) : 0,
                               body, length, length, 0),
            &result) ||
        !Step(WinHttpReceiveResponse(request_, nullptr), &result)) {
      return result;
    }
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!WinHttpQueryHeaders(request_, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size,
                             WINHTTP_NO_HEADER_INDEX)) {
      result.outcome = FetchOutcome::kBroken;
      return result;
    }
    std::string answer;
    for (;;) {
      if (!Step(WinHttpReadData(request_, state_->chunk, sizeof state_->chunk, nullptr), &result)) {
        if (result.outcome == FetchOutcome::kUnreachable) result.outcome = FetchOutcome::kBroken;
        return result;
      }
      const DWORD read = state_->read;
      if (read == 0) break;
      if (answer.size() + read > kMaxAnswerBytes) {
        result.outcome = FetchOutcome::kTooLarge;
        return result;
      }
      answer.append(state_->chunk, read);
    }
    result.outcome = FetchOutcome::kAnswered;
    result.status = static_cast<int>(status);
    result.body = std::move(answer);
    return result;
  }

 private:
  // Waits for the step `started` began; false, with the outcome in *result, when it failed
  // or the deadline or `abandoned` ended it.
  bool Step(BOOL started, FetchResult* result) {
    if (!started) {
      last_error_ = GetLastError();
      result->outcome = OutcomeOf(last_error_);
      return false;
    }
    for (;;) {
      const auto now = std::chrono::steady_clock::now();
      if (now >= deadline_) {
        result->outcome = FetchOutcome::kTimedOut;
        return false;
      }
      const auto wait = std::min<int64_t>(
          1000, std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - now).count() + 1);
      if (WaitForSingleObject(state_->step_done, static_cast<DWORD>(wait)) == WAIT_OBJECT_0) break;
      if (abandoned_ && abandoned_()) {
        result->outcome = FetchOutcome::kAbandoned;
        return false;
      }
    }
    if (state_->error != 0) {
      last_error_ = state_->error;
      result->outcome = OutcomeOf(last_error_);
      return false;
    }
    return true;
  }

  static void CALLBACK Callback(HINTERNET, DWORD_PTR context, DWORD status, void* info,
                                DWORD info_length) {
    auto* state = reinterpret_cast<ExchangeState*>(context);
    if (state == nullptr) return;
    switch (status) {
      case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING:
        state->Release();
        return;
      case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
        state->error = static_cast<WINHTTP_ASYNC_RESULT*>(info)->dwError;
        if (state->error == 0) state->error = ERROR_WINHTTP_INTERNAL_ERROR;
        break;
      case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
        state->read = info_length;
        break;
      case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
      case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
        break;
      default:
        return;  // not the end of a step
    }
    SetEvent(state->step_done);
  }

  HINTERNET request_;
  std::chrono::steady_clock::time_point deadline_;
  const std::function<bool()> abandoned_;
  ExchangeState* state_;
  DWORD last_error_ = 0;
};

}  // namespace

HttpFetcher::HttpFetcher() : handle_(OpenSession()) {}

HttpFetcher::~HttpFetcher() {
  if (handle_ != nullptr) WinHttpCloseHandle(static_cast<HINTERNET>(handle_));
}

FetchResult HttpFetcher::Fetch(const FetchRequest& request,
                               std::chrono::steady_clock::time_point deadline,
                               const std::function<bool()>& abandoned) {
  FetchResult result;
  if (handle_ == nullptr) return result;
  if (std::chrono::steady_clock::now() >= deadline) {
    result.outcome = FetchOutcome::kTimedOut;
    return result;
  }
  Target target;
  if (!Crack(request.url, &target)) return result;
  HINTERNET connection = nullptr;
  HINTERNET handle =
      OpenRequest(static_cast<HINTERNET>(handle_), target,
                  request.json_body.empty() ? L"GET" : L"POST", RemainingMs(deadline), &connection);
  InternetHandle connection_owner(connection);
  if (handle == nullptr) {
    result.outcome = OutcomeOf(GetLastError());
    return result;
  }
  return Exchange(handle, deadline, abandoned).Run(request);
}

bool CanConnect(const std::string& url, int timeout_ms, std::string* error) {
  InternetHandle session(OpenSession());
  Target target;
  if (session.handle == nullptr) {
    *error = "cannot start WinHTTP";
    return false;
  }
  if (!Crack(url, &target)) {
    *error = "malformed URL";
    return false;
  }
  // WinHTTP connects only for a request: any answer, whatever its status, shows that the
  // server (and for https its TLS) is there.
  HINTERNET connection = nullptr;
  HINTERNET request = OpenRequest(session.handle, target, L"GET", timeout_ms, &connection);
  InternetHandle connection_owner(connection);
  if (request == nullptr) {
    *error = ErrorText(GetLastError());
    return false;
  }
  Exchange exchange(
      request, std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms), nullptr);
  const FetchResult result = exchange.Run(FetchRequest{url, ""});
  switch (result.outcome) {
    case FetchOutcome::kAnswered:
    case FetchOutcome::kTooLarge:
      return true;
    case FetchOutcome::kTimedOut:
      *error = "timed out";
      return false;
    default:
      *error = ErrorText(exchange.last_error());
      return false;
  }
}

}  // namespace tessaron
