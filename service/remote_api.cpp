#include "service/remote_api.h"

#include <nlohmann/json.hpp>

namespace tessaron {
namespace {

using nlohmann::json;

TranslationResult Failed(int status, const char* reason) { return {status, reason, ""}; }

// What an error status of either server means to the user.
TranslationResult ServerRefusal(int status) {
  if (status == 401 || status == 403) return Failed(502, kReasonDenied);
  if (status == 429 || status == 503) return Failed(503, kReasonBusy);
  if (status >= 400 && status < 500) return Failed(502, kReasonRefused);
  return Failed(502, kReasonServerFailed);
}

// A JSON object, or a discarded value when `body` is not one. No exceptions.
json ParseObject(std::string_view body) {
  json value = json::parse(body, nullptr, /*allow_exceptions=*/false);
  return value.is_object() ? value : json(json::value_t::discarded);
}

// The string at `key` of `object`, or null.
const std::string* StringAt(const json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

// Unreserved characters stay, every other byte is %XX (so "|" and UTF-8 are escaped too).
std::string QueryEscape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

class LibreTranslateApi final : public RemoteApi {
 public:
  LibreTranslateApi(std::string base, std::string api_key)
      : url_(std::move(base) + "/translate"), api_key_(std::move(api_key)) {}

  FetchRequest Request(std::string_view source, std::string_view target,
                       std::string_view text) const override {
    json body = {{"q", text}, {"source", source}, {"target", target}, {"format", "text"}};
    if (!api_key_.empty()) body["api_key"] = api_key_;
    return {url_, body.dump(-1, ' ', false, json::error_handler_t::replace)};
  }

  TranslationResult Read(int status, std::string_view body) const override {
    json answer = ParseObject(body);
    if (status == 200) {
      const std::string* text = StringAt(answer, "translatedText");
      if (text == nullptr) return Failed(502, kReasonMalformed);
      return {200, "", *text};
    }
    // The server says why in English; a language it has no model for is the one case the
    // user can act on.
    const std::string* error = StringAt(answer, "error");
    if (status == 400 && error != nullptr && error->find("not supported") != std::string::npos) {
      return Failed(501, kReasonNoPair);
    }
    return ServerRefusal(status);
  }

 private:
  const std::string url_;
  const std::string api_key_;
};

// APY names languages by their three-letter codes.
std::string_view ThreeLetterCode(std::string_view code) {
  static constexpr std::pair<std::string_view, std::string_view> kCodes[] = {
      {"en", "eng"}, {"pt", "por"}, {"es", "spa"}, {"fr", "fra"}, {"it", "ita"}, {"de", "deu"},
  };
  for (auto [two, three] : kCodes) {
    if (two == code) return three;
  }
  return code;
}

class ApyApi final : public RemoteApi {
 public:
  explicit ApyApi(std::string base) : url_(std::move(base) + "/translate") {}

  FetchRequest Request(std::string_view source, std::string_view target,
                       std::string_view text) const override {
    std::string pair =
        std::string(ThreeLetterCode(source)) + "|" + std::string(ThreeLetterCode(target));
    // Unknown words marked with "*", as the local translator marks them.
    return {url_ + "?langpair=" + QueryEscape(pair) + "&markUnknown=yes&q=" + QueryEscape(text),
            ""};
  }

  TranslationResult Read(int status, std::string_view body) const override {
    // APY answers a pair it does not have with 400.
    if (status == 400) return Failed(501, kReasonNoPair);
    if (status != 200) return ServerRefusal(status);
    json answer = ParseObject(body);
    auto data = answer.is_object() ? answer.find("responseData") : answer.end();
    const std::string* text = data != answer.end() ? StringAt(*data, "translatedText") : nullptr;
    if (text == nullptr) return Failed(502, kReasonMalformed);
    return {200, "", *text};
  }

 private:
  const std::string url_;
};

}  // namespace

std::unique_ptr<RemoteApi> MakeLibreTranslateApi(std::string base, std::string api_key) {
  return std::make_unique<LibreTranslateApi>(std::move(base), std::move(api_key));
}

std::unique_ptr<RemoteApi> MakeApyApi(std::string base) {
  return std::make_unique<ApyApi>(std::move(base));
}

TranslationResult FetchFailure(FetchOutcome outcome) {
  switch (outcome) {
    case FetchOutcome::kUnreachable:
      return Failed(502, kReasonUnreachable);
    case FetchOutcome::kTimedOut:
      return Failed(504, kReasonTimedOut);
    case FetchOutcome::kTooLarge:
      return Failed(502, kReasonMalformed);
    case FetchOutcome::kAnswered:
    case FetchOutcome::kBroken:
    case FetchOutcome::kAbandoned:
      break;
  }
  return Failed(502, kReasonServerFailed);
}

}  // namespace tessaron
