// Turns phones into speech with the units of a diphone database, by pitch-synchronous
// overlap-add: every output period takes one two-period slice of a recorded unit, centred on
// the unit's pitch mark nearest to where the phone has got to (or, where the unit is not
// voiced there, on that very point, so that a burst is not repeated), and adds it in at the
// new period. Durations come from how fast the phone moves through its two half-units; pitch from
// how far apart the slices are laid.
//
// A phone is made of the second half of the unit (previous, phone) and the first half of
// (phone, next), so it can be spoken once the next phone is known or the utterance ends,
// where a pause "_" stands on either side. The pitch between two points is interpolated
// linearly, and held before an utterance's first point and after its last; with no point at
// all the recordings' own pitch is used. Where the two half-units of a phone meet, their
// slices overlap and their levels are brought gradually together, so the join does not click. So
// that later points can still shape it, a phone is held back until a point at or after its end is
// known, its utterance ends, or more than kMaxWaitingPhones wait. Samples come out as soon as no
// later slice can change them.
#ifndef TESSARON_MBROLA_SYNTHESIZER_H_
#define TESSARON_MBROLA_SYNTHESIZER_H_

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "mbrola/database.h"
#include "mbrola/phoneme_line.h"

namespace tessaron::mbrola {

constexpr double kMinPitchHz = 40;
constexpr double kMaxPitchHz = 1000;
constexpr size_t kMaxWaitingPhones = 64;

// What a phone or the end of an utterance lacked in the database.
enum class Lack { kNothing, kUnknownPhoneme, kMissingDiphone };

class Synthesizer final {
 public:
  // Both must outlive this object.
  Synthesizer(const Database* db, const UnitIndex* index);
  Synthesizer(const Synthesizer&) = delete;
  Synthesizer& operator=(const Synthesizer&) = delete;

  // Queues a phone. Says, with *error set, when it names a phoneme the database lacks or forms
  // with the previous one a diphone the database lacks (a phoneme already found unknown is
  // not reported again). Either way the phone keeps its place and its length; what is missing
  // is silent.
  Lack Add(const Phone& phone, std::string* error);
  // Ends the utterance: its last phone is followed by a pause. Says, with *error set, when
  // that diphone is missing.
  Lack Flush(std::string* error);
  // Up to `capacity` samples, synthesising as much as that needs; 0 when none is ready.
  size_t Read(int16_t* out, size_t capacity);
  // Forgets every phone and sample not yet read.
  void Reset();

  void set_volume(double ratio) { volume_ = ratio; }
  double volume() const { return volume_; }

 private:
  struct Pending {
    int phoneme = -1;
    int64_t begin = 0, end = 0;  // output samples
    int left_unit = kNoUnit;     // (previous, this)
    int right_unit = kNoUnit;    // (this, next)
    bool right_known = false;
    uint64_t utterance = 0;
  };
  struct Point {
    double time;
    double hz;
    uint64_t utterance;
  };

  Lack PairUnit(int second, const std::string& second_name, int* unit, std::string* error) const;
  bool Ready(const Pending& p) const;
  void Synthesize(const Pending& p);
  // How a phone is made: its two half-units, how its time is shared between them, and the
  // gains that bring their levels together where they meet.
  struct PhonePlan {
    const Unit* left = nullptr;
    const Unit* right = nullptr;
    double l1 = 1, l2 = 1;  // lengths of the two halves in their units
    double split = 0;       // output position where the halves meet
    double left_gain = 1, right_gain = 1;
  };
  PhonePlan Plan(const Pending& p) const;
  void AddSlice(const PhonePlan& plan, const Pending& p, double t, double period);
  double PitchAt(double t, uint64_t utterance);
  // The Hann window of a slice reaching `half` samples either side of its centre, indexed
  // from -half to half. Slices of one width follow each other for many periods, so each
  // width's window is computed once.
  const float* Window(int64_t half);

  const Database* db_;
  const UnitIndex* index_;
  int pause_;
  double volume_ = 1.0;

  std::deque<Pending> pending_;
  std::deque<Point> contour_;
  int last_phoneme_ = -1;  // of the last phone added in the open utterance
  std::string last_name_;
  bool utterance_open_ = false;
  uint64_t utterance_ = 0;  // the open one; every lower one has ended
  double end_ms_ = 0;       // where the phones added so far end
  double next_mark_ = 0;    // output position of the next slice
  // Output samples [emitted_, final_) are ready; acc_ holds the sums from emitted_ on.
  int64_t emitted_ = 0;
  int64_t final_ = 0;
  std::vector<float> acc_;
  size_t acc_head_ = 0;                      // acc_[acc_head_] is sample emitted_
  std::vector<std::vector<float>> windows_;  // by half width; at most rate / kMinPitchHz
};

}  // namespace tessaron::mbrola

#endif  // TESSARON_MBROLA_SYNTHESIZER_H_
