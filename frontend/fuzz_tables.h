// The real data files, loaded once, for the fuzz targets of the text passes.
#ifndef TESSARON_FRONTEND_FUZZ_TABLES_H_
#define TESSARON_FRONTEND_FUZZ_TABLES_H_

#include <cstdlib>
#include <string>

#include "frontend/front_end.h"
#include "frontend/loaders.h"

namespace tessaron::frontend {

class SilentMessages final : public MessageBox {
 public:
  void Show(const std::string&) override {}
};

// Starts `front_end` on the committed data files and `database`; aborts when it cannot, as
// the target would then test nothing.
inline void StartFuzzFrontEnd(FrontEnd* front_end, const std::string& database) {
  const std::string d = TESSARON_FRONTEND_SOURCE_DATA;
  if (!front_end->FrontEndStart(database, d + "/portug.nrl", d + "/portug.exc", d + "/portug.abr",
                                d + "/portug.pro", TESSARON_FRONTEND_DFN)) {
    std::abort();
  }
}

inline const Tables& FuzzTables() {
  static const Tables* tables = [] {
    auto* t = new Tables;
    SilentMessages m;
    const std::string d = TESSARON_FRONTEND_SOURCE_DATA;
    if (!LoadRules(d + "/portug.nrl", t) || !LoadExceptions(d + "/portug.exc", t, &m) ||
        !LoadAbbreviations(d + "/portug.abr", t, &m) || !LoadProsody(d + "/portug.pro", t, &m) ||
        !LoadDiphones(TESSARON_FRONTEND_DFN, t)) {
      std::abort();  // the fuzz target would test nothing
    }
    return t;
  }();
  return *tables;
}

}  // namespace tessaron::frontend

#endif  // TESSARON_FRONTEND_FUZZ_TABLES_H_
