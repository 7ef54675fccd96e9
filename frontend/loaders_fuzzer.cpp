// Fuzzes the five data-file readers: the first byte picks the reader, the rest is the file.
// Whatever the file, the tables stay within their capacities and the parts within their
// lengths.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "frontend/loaders.h"

namespace tessaron::frontend {
namespace {

// Gives the readers a non-null box so that their message paths run.
class CountingMessages final : public MessageBox {
 public:
  void Show(const std::string&) override { ++count; }
  int count = 0;
};

// Aborts so that the fuzzer records the input as a crash.
void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace
}  // namespace tessaron::frontend

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tessaron::frontend;
  // An empty input has no byte to pick a reader.
  if (size == 0) return 0;
  std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
  Tables t;
  CountingMessages m;
  // Every selector byte value maps to one of the five readers.
  switch (data[0] % 5) {
    case 0:
      ParseRules(file, &t);
      for (const auto& list : t.rules) {
        for (const Rule& r : list) {
          // Checks the Head limits and that no rule with an empty match was kept.
          Check(!r.match.empty() && r.match.size() <= 5 && r.left.size() <= 5 &&
                r.right.size() <= 5 && r.result.size() <= 20);
        }
      }
      break;
    case 1:
      ParseExceptions(file, &t, &m);
      Check(t.exceptions.size() <= kMaxExceptions);
      // Adjacent pairs must be in order, which checks the sort after truncation and upper-casing.
      for (size_t i = 1; i < t.exceptions.size(); ++i) {
        Check(t.exceptions[i - 1].word <= t.exceptions[i].word);
      }
      break;
    case 2:
      ParseAbbreviations(file, &t, &m);
      Check(t.abbreviations.size() <= kMaxAbbreviations);
      break;
    case 3:
      ParseProsody(file, &t, &m);
      Check(t.durations.size() <= kMaxDurations && t.keys.size() <= kMaxKeys &&
            t.patterns.size() <= kMaxPatterns);
      // The duration phoneme and key code are cut to two bytes.
      for (const Duration& d : t.durations) Check(d.phoneme.size() <= 2);
      for (const TChave& k : t.keys) Check(k.klass.size() <= 2);
      break;
    case 4:
      ParseDiphones(file, &t);
      // Each stored name must be found by the search, which checks that the sort and the lookup
      // agree on the order.
      for (const std::string& d : t.diphones) Check(HasDiphone(t, d));
      break;
  }
  return 0;
}
