// One line of the library's input: a phoneme with its duration and pitch points, a comment,
// or the flush mark that ends an utterance.
//
//   a 120              phoneme "a" lasting 120 ms
//   a 120 50 230       ... with a pitch of 230 Hz at 50 % of its duration
//   ; text             a comment; ";" also ends the useful part of any line
//   #                  flush: the utterance ends here
//
// Fields are separated by spaces or tabs; numbers may have a fraction.
#ifndef TESSARON_MBROLA_PHONEME_LINE_H_
#define TESSARON_MBROLA_PHONEME_LINE_H_

#include <string>
#include <string_view>
#include <vector>

namespace tessaron::mbrola {

// A phoneme longer than this is refused: no speech needs it, and the output it asks for
// must stay bounded.
constexpr double kMaxDurationMs = 30000;

struct PitchPoint {
  double percent = 0;  // of the phoneme's duration, 0 to 100
  double hz = 0;
};

struct Phone {
  std::string name;
  double duration_ms = 0;
  std::vector<PitchPoint> points;  // in order of position
};

enum class LineKind { kEmpty, kComment, kFlush, kPhone, kError };

struct ParsedLine {
  LineKind kind = LineKind::kEmpty;
  Phone phone;        // kPhone only
  std::string error;  // kError only: why the line was refused
};

// `line` without its end-of-line characters (a trailing CR is ignored). A phoneme line needs
// a name and a duration from 0 to kMaxDurationMs, then whole pairs of position and pitch;
// pitches must be above 0 and positions outside 0 to 100 are brought to the nearer end.
ParsedLine ParsePhonemeLine(std::string_view line);

}  // namespace tessaron::mbrola

#endif  // TESSARON_MBROLA_PHONEME_LINE_H_
