// Which translator the service uses, as its command line says, and the start-up checks that
// let a wrong choice fail at once instead of at the first request.
#ifndef TESSARON_SERVICE_BACKEND_CHOICE_H_
#define TESSARON_SERVICE_BACKEND_CHOICE_H_

#include <memory>
#include <string>

#include "service/remote_translator.h"
#include "service/translation_backend.h"

namespace tessaron {

struct BackendChoice {
  enum Kind { kLocal, kLibreTranslate, kApy };
  Kind kind = kLocal;
  std::string url;           // the server's address, for kLibreTranslate and kApy
  std::string api_key_file;  // kLibreTranslate only; may be empty
  RemoteTranslatorOptions remote;
  // kLocal only: a pipeline idle this long ends its stages (0: never), and at most this many
  // stages stay warm at once (0: no cap). About 8 MB each by proportional set size; the
  // default holds the four pipelines of a Portuguese-English user both ways.
  int idle_ms = 180000;
  size_t max_stages = 36;
};

// How long the start-up check waits for the server's port to answer.
inline constexpr int kConnectCheckMs = 5000;

// The chosen translator, ready to serve. Null, with a message for the command line in
// *error, when the URL is malformed, the key file cannot be read or is empty, or nothing
// answers at the server's address. The key is read here once; no message holds it.
std::unique_ptr<TranslationBackend> MakeBackend(const BackendChoice& choice, std::string* error);

}  // namespace tessaron

#endif  // TESSARON_SERVICE_BACKEND_CHOICE_H_
