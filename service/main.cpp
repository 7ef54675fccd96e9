// tessaron-translator: the local offline translation service Tessaron asks by default.
//
//   tessaron-translator [--listen ADDRESS:PORT]
//
// Listens on 127.0.0.1:7654 unless told otherwise (port 0 picks a free port) and prints
// "listening on ADDRESS:PORT" once connections are accepted. Ends on SIGINT, SIGTERM or
// SIGHUP, taking its Apertium pipelines with it.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "service/http_server.h"
#include "service/translate_request.h"
#include "service/translator.h"

namespace tessaron {
namespace {

constexpr char kUsage[] = "usage: tessaron-translator [--listen ADDRESS:PORT]\n";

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

// The stages' pipes must not land on 0, 1 or 2 when this program was started with one of
// them closed.
void KeepStandardDescriptorsOpen() {
  for (int fd = 0; fd < 3; ++fd) {
    if (fcntl(fd, F_GETFD) < 0) open("/dev/null", O_RDWR);
  }
}

// Idle and slow clients each hold a descriptor; the hard limit is what this process may have.
void RaiseDescriptorLimit() {
  rlimit limit = {};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

void Handle(Translator& translator, const HttpRequest& http, HttpReply reply) {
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
  std::string address = "127.0.0.1";
  uint16_t port = 7654;
  if (argc == 3 && std::string(argv[1]) == "--listen") {
    if (!ParseListen(argv[2], &address, &port)) {
      std::fprintf(stderr, "tessaron-translator: bad address %s\n%s", argv[2], kUsage);
      return 2;
    }
  } else if (argc != 1) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  KeepStandardDescriptorsOpen();
  RaiseDescriptorLimit();

  // Signals are taken by sigwait below, never by the worker threads.
  sigset_t signals;
  sigemptyset(&signals);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, sig);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  Translator translator;
  HttpServer server([&translator](const HttpRequest& request, HttpReply reply) {
    Handle(translator, request, std::move(reply));
  });
  std::string error;
  if (!server.Listen(address, port, &error)) {
    std::fprintf(stderr, "tessaron-translator: cannot listen on %s\n", error.c_str());
    return 1;
  }
  std::printf("listening on %s:%u\n", address.c_str(), server.port());
  std::fflush(stdout);

  std::thread serving([&server] { server.Serve(); });
  int sig = 0;
  sigwait(&signals, &sig);
  server.Stop();
  serving.join();
  return 0;
}

}  // namespace
}  // namespace tessaron

int main(int argc, char** argv) { return tessaron::Main(argc, argv); }
