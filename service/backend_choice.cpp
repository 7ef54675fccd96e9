/*
 * Turns the command line's BackendChoice into a working translator. A local choice is handed to
 * MakeLocalBackend. A remote choice goes through three checks before any object is built: the URL
 * is parsed into a base, the key file (if named) is read, and the server's port must answer within
 * kConnectCheckMs. Each failure returns null with a message naming the server kind.
 */
#include "service/backend_choice.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "base/text.h"
#include "service/backend_url.h"
#include "service/http_fetch.h"
#include "service/local_backend.h"
#include "service/remote_api.h"

namespace tessaron {
namespace {

// Keys are short; a longer file is the wrong file.
constexpr size_t kMaxKeyBytes = 4096;

bool ReadKey(const std::string& path, std::string* key, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    *error = "cannot read the key file " + path + ": " + std::strerror(errno);
    return false;
  }
  std::string text;
  char c;
  while (text.size() <= kMaxKeyBytes && file.get(c)) text += c;
  if (file.bad()) {
    *error = "cannot read the key file " + path;
    return false;
  }
  if (text.size() > kMaxKeyBytes) {
    *error = "the key file " + path + " is longer than a key";
    return false;
  }
  // The line end an editor leaves, and blanks around the key, are not part of it.
  const std::string_view trimmed = Trim(text);
  // A file of only blanks and line ends trims to nothing and counts as empty.
  if (trimmed.empty()) {
    *error = "the key file " + path + " is empty";
    return false;
  }
  *key = std::string(trimmed);
  // After the ends are trimmed, a line break still inside means the file held more than one line.
  // The key is cleared so nothing of it is left behind on failure.
  if (key->find_first_of("\r\n") != std::string::npos) {
    key->clear();
    *error = "the key file " + path + " must hold the key on one line";
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<TranslationBackend> MakeBackend(const BackendChoice& choice, std::string* error) {
  if (choice.kind == BackendChoice::kLocal) return MakeLocalBackend(choice, error);
  const char* name = choice.kind == BackendChoice::kApy ? "APY" : "LibreTranslate";
  std::string base;
  if (!ParseBackendUrl(choice.url, &base, error)) {
    *error = "bad " + std::string(name) + " URL " + choice.url + ": " + *error;
    return nullptr;
  }
  std::string key;
  // With no key file the key stays empty. MakeApyApi takes no key at all.
  if (!choice.api_key_file.empty() && !ReadKey(choice.api_key_file, &key, error)) return nullptr;
  std::string why;
  // The reachability check comes before the API objects are made, so a dead address fails at
  // start-up.
  if (!CanConnect(base, kConnectCheckMs, &why)) {
    *error = "cannot reach the " + std::string(name) + " server at " + base + ": " + why;
    return nullptr;
  }
  std::unique_ptr<RemoteApi> api = choice.kind == BackendChoice::kApy
                                       ? MakeApyApi(std::move(base))
                                       : MakeLibreTranslateApi(std::move(base), std::move(key));
  return std::make_unique<RemoteTranslator>(std::move(api), choice.remote);
}

}  // namespace tessaron
