// What the tests of the translation service (and its benchmark) ask it, and how they read
// the answer: the program's request for a phrase, the translation cut from the page, and a
// loopback port that nothing listens on. Linked by tests and benchmarks only (library
// translator_process).
#ifndef TESSARON_SERVICE_SERVICE_TESTING_H_
#define TESSARON_SERVICE_SERVICE_TESTING_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "service/service_process.h"

namespace tessaron {

// The target of the program's request: the marker "@ # @" and the already URL-encoded text,
// from language `sl` to `tl`.
std::string Query(std::string_view text_encoded, std::string_view sl, std::string_view tl);

// The translation in a page: after "@ # @ ", up to "</span>"; "<no marker>" without one.
std::string PageTranslation(const std::string& body);

// One request to the running service: its status line and the translation in its page;
// {"<no answer>", ""} when no answer came.
std::pair<std::string, std::string> Get(const ServiceProcess& service, const std::string& target);

// A loopback port nothing listens on: bound for a moment, then given back.
uint16_t UnusedLoopbackPort();

}  // namespace tessaron

#endif  // TESSARON_SERVICE_SERVICE_TESTING_H_
