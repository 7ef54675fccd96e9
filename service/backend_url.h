// The address of a translation server as the user gives it on the command line.
#ifndef TESSARON_SERVICE_BACKEND_URL_H_
#define TESSARON_SERVICE_BACKEND_URL_H_

#include <string>
#include <string_view>

namespace tessaron {

// Checks `text` and gives the server's base address in *base: "http://host:port/path" or
// the same with https, with no "/" at the end, ready for "/translate" to be added. The
// scheme must be http or https and a host is required; a query or fragment is refused, since
// each request adds its own. False with a message in *error (English, for the command line).
bool ParseBackendUrl(std::string_view text, std::string* base, std::string* error);

}  // namespace tessaron

#endif  // TESSARON_SERVICE_BACKEND_URL_H_
