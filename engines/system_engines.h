// Installs the real engines of this system in the dispatcher: espeak-ng for type 4 (and
// every type other than 3, 5 and 54), Speech Dispatcher for types 5 and 54, one connection
// each. The MBROLA-based engine is installed by its own module.
#ifndef TESSARON_ENGINES_SYSTEM_ENGINES_H_
#define TESSARON_ENGINES_SYSTEM_ENGINES_H_

namespace tessaron {

void InstallSystemEngines();

}  // namespace tessaron

#endif  // TESSARON_ENGINES_SYSTEM_ENGINES_H_
