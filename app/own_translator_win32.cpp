// The program's own translation service on Windows. The offline translator is Apertium's,
// which runs on Linux only: a Windows program uses the service its settings name (a Linux
// machine's, or tessaron-translator.exe forwarding to an online one), and starts nothing.
#include <winsock2.h>

#include "app/own_translator.h"
#include "app/translation_request.h"

namespace tessaron {
namespace {

constexpr char kDefaultAddress[] = "127.0.0.1";
constexpr uint16_t kDefaultPort = 7654;

}  // namespace

bool DefaultServiceAnswers() {
  const SOCKET handle =
      WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (handle == INVALID_SOCKET) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(kDefaultPort);
  addr.sin_addr.s_addr = inet_addr(kDefaultAddress);
  const bool ok = connect(handle, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  closesocket(handle);
  return ok;
}

std::string TranslatorProgram(const std::string&) { return ""; }

// With the default address and nothing there, the request fails as any unreachable
// service does, and the user hears so.
OwnTranslator StartOwnTranslator() {
  if (TranslatorHost() != kDefaultTranslatorHost) return OwnTranslator::kNotNeeded;
  return DefaultServiceAnswers() ? OwnTranslator::kAlreadyRunning : OwnTranslator::kFailed;
}

void StopOwnTranslator() {}

}  // namespace tessaron
