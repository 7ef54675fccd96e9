// make_mbrola_db: records the diphone database of the MBROLA-compatible voice with
// espeak-ng's Brazilian Portuguese voice.
//
//   make_mbrola_db --dfn portug.dfn --out DATA_ROOT/mbrola/br4/br4
//
// Every diphone portug.dfn lists is recorded and checked against the phonemes espeak-ng
// reports having spoken; any mismatch fails the run. The same inputs give the same bytes.
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/files.h"
#include "frontend/loaders.h"
#include "frontend/tables.h"
#include "mbrola/database.h"
#include "tools/diphone_recorder.h"

namespace tessaron {
namespace {

int Run(const std::string& dfn, const std::string& out) {
  auto started = std::chrono::steady_clock::now();
  frontend::Tables tables;
  if (!frontend::LoadDiphones(dfn, &tables)) {
    std::fprintf(stderr, "make_mbrola_db: cannot read the diphone list %s\n", dfn.c_str());
    return 1;
  }
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const std::string& d : tables.diphones) {
    size_t dash = d.find('-');
    pairs.emplace_back(d.substr(0, dash), d.substr(dash + 1));
  }
  mbrola::Database db;
  std::string error;
  if (!RecordDiphoneDatabase(pairs, &db, &error)) {
    std::fprintf(stderr, "make_mbrola_db: %s\n", error.c_str());
    return 1;
  }
  std::string bytes = mbrola::EncodeDatabase(db);
  size_t slash = out.rfind('/');
  if ((slash != std::string::npos && !MakeDirectories(out.substr(0, slash))) ||
      !ReplaceFileAtomically(out, bytes)) {
    std::fprintf(stderr, "make_mbrola_db: cannot write %s\n", out.c_str());
    return 1;
  }
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "make_mbrola_db: %zu diphones of %zu phonemes listed, %zu recorded, 0 missing, "
      "pitch %.1f Hz, %zu bytes, %.1f s\n",
      pairs.size(), db.phonemes.size(), db.units.size(), db.pitch_hz, bytes.size(), seconds);
  return 0;
}

}  // namespace
}  // namespace tessaron

int main(int argc, char** argv) {
  std::string dfn, out;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string arg = argv[i];
    if (arg == "--dfn") dfn = argv[i + 1];
    if (arg == "--out") out = argv[i + 1];
  }
  if (dfn.empty() || out.empty() || argc != 5) {
    std::fprintf(stderr, "usage: make_mbrola_db --dfn portug.dfn --out DATABASE_FILE\n");
    return 2;
  }
  return tessaron::Run(dfn, out);
}
