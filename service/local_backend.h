// The translator used without --libretranslate or --apy: the local Apertium pairs where the
// system has them, else none. CMake picks the file that defines it.
#ifndef TESSARON_SERVICE_LOCAL_BACKEND_H_
#define TESSARON_SERVICE_LOCAL_BACKEND_H_

#include <memory>
#include <string>

#include "service/backend_choice.h"
#include "service/translation_backend.h"

namespace tessaron {

// Null, with the reason for the command line in *error, when there is no local translator.
std::unique_ptr<TranslationBackend> MakeLocalBackend(const BackendChoice& choice,
                                                     std::string* error);

}  // namespace tessaron

#endif  // TESSARON_SERVICE_LOCAL_BACKEND_H_
