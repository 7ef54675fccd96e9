/*
 * Never builds a local translator: MakeLocalBackend puts a message naming the forwarding options
 * in *error and returns null.
 */
#include "service/local_backend.h"

namespace tessaron {

std::unique_ptr<TranslationBackend> MakeLocalBackend(const BackendChoice&, std::string* error) {
  *error =
      "this build has no offline translator (Apertium's programs run on Linux only); "
      "forward to a server with --libretranslate URL or --apy URL";
  return nullptr;
}

}  // namespace tessaron
