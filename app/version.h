// The version the banner and the screen headers show after "TESSARON - Orvale - versão ".
#ifndef TESSARON_APP_VERSION_H_
#define TESSARON_APP_VERSION_H_

#include <string_view>

namespace tessaron {

inline constexpr std::string_view kVersion = "2.0";

}  // namespace tessaron

#endif  // TESSARON_APP_VERSION_H_
