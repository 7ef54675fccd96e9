// The two translation servers a request can be forwarded to, each with its own way of
// asking and answering: LibreTranslate (POST /translate with a JSON body) and Apertium's
// APY (GET /translate?langpair=...&q=...). Pure: no network here (see remote_translator.h).
#ifndef TESSARON_SERVICE_REMOTE_API_H_
#define TESSARON_SERVICE_REMOTE_API_H_

#include <memory>
#include <string>
#include <string_view>

#include "service/http_fetch.h"
#include "service/translation_backend.h"

namespace tessaron {

class RemoteApi {
 public:
  virtual ~RemoteApi() = default;
  // The request for one text; the languages are known codes (see translate_request.h).
  virtual FetchRequest Request(std::string_view source, std::string_view target,
                               std::string_view text) const = 0;
  // The result of a whole HTTP answer: the translation, untrimmed, or an error status with a
  // Portuguese reason. Nothing the server wrote goes into the reason.
  virtual TranslationResult Read(int status, std::string_view body) const = 0;
};

// `base` is a checked server address without a final "/" (see backend_url.h). The key, when
// not empty, travels in the request body only.
std::unique_ptr<RemoteApi> MakeLibreTranslateApi(std::string base, std::string api_key);
std::unique_ptr<RemoteApi> MakeApyApi(std::string base);

// The result of a request that got no usable answer.
TranslationResult FetchFailure(FetchOutcome outcome);

// The reasons the forwarding backends give, beside the ones the local translator gives.
inline constexpr char kReasonUnreachable[] = "Servidor de tradução inacessível";
inline constexpr char kReasonTimedOut[] = "O tradutor demorou demais";
inline constexpr char kReasonServerFailed[] = "O servidor de tradução falhou";
inline constexpr char kReasonMalformed[] = "Resposta inválida do servidor de tradução";
inline constexpr char kReasonRefused[] = "O servidor de tradução recusou o pedido";
inline constexpr char kReasonDenied[] = "O servidor de tradução recusou o acesso";
inline constexpr char kReasonBusy[] = "Servidor de tradução ocupado, tente de novo";
inline constexpr char kReasonNoPair[] = "Par de línguas não disponível";

}  // namespace tessaron

#endif  // TESSARON_SERVICE_REMOTE_API_H_
