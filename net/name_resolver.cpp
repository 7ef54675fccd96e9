#include "net/name_resolver.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "console/console.h"  // Delay
#include "net/socket.h"
#include "socket_headers.h"

namespace tessaron {
namespace {

constexpr size_t kMaxHostLength = 128;
// The console's events are served this often while a lookup runs.
constexpr int kLookupSliceMs = 20;
// Each turn also waits this much real time for the answer itself. With the console's real
// clock it is a small part of the turn; with a test's fake clock, whose turns take no real
// time, it gives a real lookup real time to answer before the bound runs out.
constexpr auto kAnswerGrace = std::chrono::milliseconds(1);

class SystemNameResolver final : public NameResolver {
 public:
  uint32_t Lookup(const std::string& name) override {
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return 0;
    uint32_t address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return address;
  }
};

// What the lookup thread and the waiting thread share.
struct PendingLookup {
  std::mutex mu;
  std::condition_variable answered;
  bool done = false;
  uint32_t address = 0;
};

std::atomic<int> lookups_in_flight{0};

// True, with the answer, for hosts that need no lookup (see ResolveHost).
bool AnswerWithoutLookup(std::string_view host, uint32_t* address) {
  *address = 0;
  if (host.empty() || host.size() > kMaxHostLength || host.find('\0') != host.npos) return true;
  if (host[0] >= '0' && host[0] <= '9') {
    *address = inet_addr(std::string(host).c_str());
    return true;
  }
  return false;
}

}  // namespace

std::shared_ptr<NameResolver> SystemResolver() {
  static auto* resolver = new std::shared_ptr<NameResolver>(new SystemNameResolver);
  return *resolver;
}

uint32_t ResolveHost(std::string_view host) {
  uint32_t address;
  if (AnswerWithoutLookup(host, &address)) return address;
  return SystemResolver()->Lookup(std::string(host));
}

uint32_t ResolveHostWithin(std::string_view host, WaitBound& bound,
                           std::shared_ptr<NameResolver> resolver) {
  uint32_t address;
  if (AnswerWithoutLookup(host, &address)) return address;
  if (resolver == nullptr) resolver = SystemResolver();
  if (lookups_in_flight.fetch_add(1) >= kMaxLookupsInFlight) {
    --lookups_in_flight;
    return 0;
  }
  auto lookup = std::make_shared<PendingLookup>();
  try {
    std::thread([lookup, resolver, name = std::string(host)] {
      const uint32_t found = resolver->Lookup(name);
      {
        std::lock_guard<std::mutex> lock(lookup->mu);
        lookup->address = found;
        lookup->done = true;
      }
      lookup->answered.notify_all();
      --lookups_in_flight;
    }).detach();
  } catch (const std::system_error&) {
    --lookups_in_flight;
    return 0;
  }
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(lookup->mu);
      if (lookup->answered.wait_for(lock, kAnswerGrace, [&] { return lookup->done; })) {
        return lookup->address;
      }
    }
    if (bound.Expired()) return 0;
    Delay(kLookupSliceMs);
  }
}

}  // namespace tessaron
