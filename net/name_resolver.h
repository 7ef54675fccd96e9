// Host name lookup without blocking the program's one thread: the system's lookup can take
// as long as a slow or dead name server makes it, so it runs on a thread of its own while
// the console's events are served, within a bound the user can cut short with Esc.
#ifndef TESSARON_NET_NAME_RESOLVER_H_
#define TESSARON_NET_NAME_RESOLVER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "net/wait_bound.h"

namespace tessaron {

// At most this many lookups wait at once; a lookup asked for beyond them fails at once.
// Lookups that were given up still count until the system's lookup returns.
inline constexpr int kMaxLookupsInFlight = 8;

class NameResolver {
 public:
  virtual ~NameResolver() = default;
  // The IPv4 address of `name` in network byte order; 0 when it has none. Runs on a thread
  // of its own, possibly on several at once, and may block for as long as the lookup takes.
  virtual uint32_t Lookup(const std::string& name) = 0;
};

// The system's lookup (getaddrinfo, IPv4), shared and never destroyed.
std::shared_ptr<NameResolver> SystemResolver();

// ResolveHost's answer within `bound`. Empty, overlong and dotted hosts are answered at
// once as ResolveHost answers them; a name is handed to `resolver` (null: the system's) on a
// thread of its own, and the console's events are served until it answers or the bound
// ends. 0 when the name has no address, when the bound ended first (bound.end() says why)
// or when kMaxLookupsInFlight lookups are already waiting. A lookup given up goes on until
// the resolver returns; its answer is dropped, and the resolver is kept alive until then.
uint32_t ResolveHostWithin(std::string_view host, WaitBound& bound,
                           std::shared_ptr<NameResolver> resolver = nullptr);

}  // namespace tessaron

#endif  // TESSARON_NET_NAME_RESOLVER_H_
