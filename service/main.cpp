// tessaron-translator: the local offline translation service Tessaron asks by default.
//
//   tessaron-translator [--listen ADDRESS:PORT]
//                       [--libretranslate URL [--api-key-file FILE] | --apy URL]
//                       [--timeout SECONDS] [--idle-seconds SECONDS] [--max-stages N]
//
// Listens on 127.0.0.1:7654 unless told otherwise (port 0 picks a free port) and prints
// "listening on ADDRESS:PORT" once connections are accepted. Translates with the local
// Apertium pairs, or forwards each request to a LibreTranslate or APY server. Ends on SIGINT,
// SIGTERM or SIGHUP (Ctrl+C or the console closing on Windows), taking its Apertium
// pipelines with it. Exit status 2 for a bad command line, a malformed server URL, an
// unreadable key file, a server that cannot be reached, or no --libretranslate or --apy
// where there is no local translator (Windows).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "service/backend_choice.h"
#include "service/http_server.h"
#include "service/stop_request.h"
#include "service/translate_request.h"

namespace tessaron {
namespace {

constexpr char kUsage[] =
    "usage: tessaron-translator [--listen ADDRESS:PORT]\n"
    "                           [--libretranslate URL [--api-key-file FILE] | --apy URL]\n"
    "                           [--timeout SECONDS] [--idle-seconds SECONDS] [--max-stages N]\n"
    "  --listen ADDRESS:PORT   where to listen (default 127.0.0.1:7654; port 0: any free port)\n"
    "  --libretranslate URL    forward each request to the LibreTranslate server at URL\n"
    "  --api-key-file FILE     the LibreTranslate server's key, read from FILE\n"
    "  --apy URL               forward each request to the Apertium APY server at URL\n"
    "  --timeout SECONDS       how long a forwarded request may take (1 to 600, default 10)\n"
    "  --idle-seconds SECONDS  end a language pair's Apertium stages after this long without\n"
    "                          a request (0 to 86400, default 180; 0: never)\n"
    "  --max-stages N          keep at most N Apertium stages running, retiring the least\n"
    "                          recently used pair first (0 to 1000, default 36; 0: no limit)\n"
    "Without --libretranslate or --apy, translates with the local Apertium pairs.\n";

struct Options {
  std::string address = "127.0.0.1";
  uint16_t port = 7654;
  BackendChoice backend;
  bool help = false;
};

bool ParseListen(const std::string& value, std::string* address, uint16_t* port) {
  size_t colon = value.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == value.size()) return false;
  std::string digits = value.substr(colon + 1);
  if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  long n = std::strtol(digits.c_str(), nullptr, 10);
  if (n > 65535) return false;
  *address = value.substr(0, colon);
  *port = static_cast<uint16_t>(n);
  return true;
}

// A whole number from `low` to `high` (at most 86400).
bool ParseCount(const std::string& value, int low, int high, int* n) {
  if (value.empty() || value.size() > 5 ||
      value.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  *n = std::atoi(value.c_str());
  return *n >= low && *n <= high;
}

// Whole seconds from 1 to 600.
bool ParseSeconds(const std::string& value, int* ms) {
  int seconds = 0;
  if (!ParseCount(value, 1, 600, &seconds)) return false;
  *ms = seconds * 1000;
  return true;
}

// False, with a message, when the command line is wrong.
bool ParseOptions(int argc, char** argv, Options* options, std::string* error) {
  bool listen_seen = false;
  bool timeout_seen = false;
  bool local_seen = false;  // an option of the local translator
  bool idle_seen = false, stages_seen = false;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--help" || name == "-h") {
      options->help = true;
      return true;
    }
    if (name != "--listen" && name != "--libretranslate" && name != "--apy" &&
        name != "--api-key-file" && name != "--timeout" && name != "--idle-seconds" &&
        name != "--max-stages") {
      *error = "unknown option " + name;
      return false;
    }
    if (i + 1 == argc) {
      *error = name + " needs a value";
      return false;
    }
    const std::string value = argv[++i];
    BackendChoice& backend = options->backend;
    if (name == "--listen") {
      if (listen_seen) {
        *error = "--listen given twice";
        return false;
      }
      listen_seen = true;
      if (!ParseListen(value, &options->address, &options->port)) {
        *error = "bad address " + value;
        return false;
      }
    } else if (name == "--timeout") {
      if (timeout_seen || !ParseSeconds(value, &backend.remote.timeout_ms)) {
        *error = timeout_seen ? "--timeout given twice" : "--timeout needs 1 to 600 seconds";
        return false;
      }
      timeout_seen = true;
    } else if (name == "--idle-seconds") {
      int seconds = 0;
      if (idle_seen || !ParseCount(value, 0, 86400, &seconds)) {
        *error = idle_seen ? "--idle-seconds given twice" : "--idle-seconds needs 0 to 86400";
        return false;
      }
      backend.idle_ms = seconds * 1000;
      idle_seen = local_seen = true;
    } else if (name == "--max-stages") {
      int stages = 0;
      if (stages_seen || !ParseCount(value, 0, 1000, &stages)) {
        *error = stages_seen ? "--max-stages given twice" : "--max-stages needs 0 to 1000";
        return false;
      }
      backend.max_stages = stages;
      stages_seen = local_seen = true;
    } else if (name == "--api-key-file") {
      if (!backend.api_key_file.empty() || value.empty()) {
        *error = value.empty() ? "--api-key-file needs a file" : "--api-key-file given twice";
        return false;
      }
      backend.api_key_file = value;
    } else {
      if (backend.kind != BackendChoice::kLocal) {
        *error = "choose one of --libretranslate and --apy, once";
        return false;
      }
      backend.kind = name == "--apy" ? BackendChoice::kApy : BackendChoice::kLibreTranslate;
      backend.url = value;
    }
  }
  if (!options->backend.api_key_file.empty() &&
      options->backend.kind != BackendChoice::kLibreTranslate) {
    *error = "--api-key-file goes with --libretranslate";
    return false;
  }
  if (local_seen && options->backend.kind != BackendChoice::kLocal) {
    *error = "--idle-seconds and --max-stages go with the local Apertium pairs";
    return false;
  }
  if (timeout_seen && options->backend.kind == BackendChoice::kLocal) {
    *error = "--timeout goes with --libretranslate or --apy";
    return false;
  }
  return true;
}

void Handle(TranslationBackend& translator, const HttpRequest& http, HttpReply reply) {
  TranslateRequest request = ParseTranslateRequest(http.target);
  if (request.status != 0) {
    reply.Send(ErrorAnswer(request.status, request.reason));
    return;
  }
  TranslationJob job;
  job.source = std::move(request.source);
  job.target = std::move(request.target);
  job.text = std::move(request.text);
  job.client = http.client;
  job.abandoned = [reply] { return reply.Abandoned(); };
  job.done = [reply](TranslationResult result) {
    if (result.status != 200) {
      reply.Send(ErrorAnswer(result.status, result.reason));
      return;
    }
    HttpAnswer answer;
    answer.reason = "OK";
    answer.body = TranslationPage(result.text);
    reply.Send(std::move(answer));
  };
  translator.Translate(std::move(job));
}

int Main(int argc, char** argv) {
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, &options, &error)) {
    std::fprintf(stderr, "tessaron-translator: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const std::string& address = options.address;
  PrepareServiceProcess();

  std::unique_ptr<TranslationBackend> translator = MakeBackend(options.backend, &error);
  if (!translator) {
    std::fprintf(stderr, "tessaron-translator: %s\n", error.c_str());
    return 2;
  }
  // A forwarded request has its own time bound: the HTTP side waits a little longer, so the
  // client hears why the server did not answer rather than a general "busy".
  HttpServerOptions server_options;
  if (options.backend.kind != BackendChoice::kLocal) {
    server_options.answer_timeout_ms =
        std::max(server_options.answer_timeout_ms, options.backend.remote.timeout_ms + 2000);
  }
  HttpServer server(
      [&translator](const HttpRequest& request, HttpReply reply) {
        Handle(*translator, request, std::move(reply));
      },
      server_options);
  if (!server.Listen(address, options.port, &error)) {
    std::fprintf(stderr, "tessaron-translator: cannot listen on %s\n", error.c_str());
    return 1;
  }
  std::printf("listening on %s:%u\n", address.c_str(), server.port());
  std::fflush(stdout);

  std::thread serving([&server] { server.Serve(); });
  WaitForStopRequest();
  server.Stop();
  serving.join();
  return 0;
}

}  // namespace
}  // namespace tessaron

int main(int argc, char** argv) { return tessaron::Main(argc, argv); }
