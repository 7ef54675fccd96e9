#include "mbrola/synthesizer.h"

#include <algorithm>
#include <cmath>

namespace tessaron::mbrola {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The inner loop of every slice, kept apart so that it stays a plain loop the compiler can
// vectorise: acc[i] += gain * window[i] * samples[i].
void AddWindowed(float* acc, const float* window, const int16_t* samples, size_t n, float gain) {
  for (size_t i = 0; i < n; ++i) acc[i] += gain * window[i] * static_cast<float>(samples[i]);
}

// Halves quieter than this (of 32 767) are not levelled: there is nothing to match.
constexpr double kQuietLevel = 100;

int16_t ToSample(double v) {
  return static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
}

void ToSamples(const float* acc, size_t n, double volume, int16_t* out) {
  for (size_t i = 0; i < n; ++i) out[i] = ToSample(acc[i] * volume);
}

}  // namespace

Synthesizer::Synthesizer(const Database* db, const UnitIndex* index)
    : db_(db), index_(index), pause_(index->Phoneme("_")) {}

Lack Synthesizer::PairUnit(int second, const std::string& second_name, int* unit,
                           std::string* error) const {
  *unit = kNoUnit;
  if (second < 0) {
    *error = "unknown phoneme " + second_name;
    return Lack::kUnknownPhoneme;
  }
  if (last_phoneme_ < 0) return Lack::kNothing;  // reported when it came
  *unit = index_->Find(last_phoneme_, second);
  if (*unit != kNoUnit) return Lack::kNothing;
  *error = "missing diphone " + last_name_ + "-" + second_name;
  return Lack::kMissingDiphone;
}

Lack Synthesizer::Add(const Phone& phone, std::string* error) {
  if (!utterance_open_) {
    utterance_open_ = true;
    last_phoneme_ = pause_;
    last_name_.assign(1, '_');  // not = "_": GCC 12 warns wrongly of overlap there
  }
  const int phoneme = index_->Phoneme(phone.name);
  int unit;
  Lack lack = PairUnit(phoneme, phone.name, &unit, error);
  if (!pending_.empty() && pending_.back().utterance == utterance_) {
    pending_.back().right_unit = unit;
    pending_.back().right_known = true;
  }
  const double rate = db_->sample_rate;
  Pending p;
  p.phoneme = phoneme;
  p.left_unit = unit;
  p.utterance = utterance_;
  p.begin = std::llround(end_ms_ * rate / 1000);
  end_ms_ += phone.duration_ms;
  p.end = std::llround(end_ms_ * rate / 1000);
  for (const PitchPoint& point : phone.points) {
    double time = p.begin + point.percent / 100 * static_cast<double>(p.end - p.begin);
    contour_.push_back({time, point.hz, utterance_});
  }
  pending_.push_back(p);
  last_phoneme_ = phoneme;
  last_name_ = phone.name;
  return lack;
}

Lack Synthesizer::Flush(std::string* error) {
  if (!utterance_open_) return Lack::kNothing;
  int unit;
  Lack lack = PairUnit(pause_, "_", &unit, error);
  if (lack == Lack::kUnknownPhoneme) {  // a database without a pause
    lack = Lack::kMissingDiphone;
    *error = "missing diphone " + last_name_ + "-_";
  }
  Pending& last = pending_.back();  // an open utterance has a phone not yet spoken
  last.right_unit = unit;
  last.right_known = true;
  utterance_open_ = false;
  ++utterance_;
  return lack;
}

void Synthesizer::Reset() {
  pending_.clear();
  contour_.clear();
  utterance_open_ = false;
  ++utterance_;
  end_ms_ = 0;
  next_mark_ = 0;
  emitted_ = final_ = 0;
  acc_.clear();
  acc_head_ = 0;
}

bool Synthesizer::Ready(const Pending& p) const {
  if (!p.right_known) return false;
  if (p.utterance < utterance_ || pending_.size() > kMaxWaitingPhones) return true;
  return !contour_.empty() && contour_.back().utterance == p.utterance &&
         contour_.back().time >= static_cast<double>(p.end);
}

double Synthesizer::PitchAt(double t, uint64_t utterance) {
  while (!contour_.empty() && contour_.front().utterance < utterance) contour_.pop_front();
  while (contour_.size() >= 2 && contour_[1].utterance == utterance && contour_[1].time <= t) {
    contour_.pop_front();
  }
  double hz = db_->pitch_hz;
  if (!contour_.empty() && contour_.front().utterance == utterance) {
    const Point& a = contour_.front();
    hz = a.hz;
    if (t > a.time && contour_.size() >= 2 && contour_[1].utterance == utterance) {
      const Point& b = contour_[1];
      hz = a.hz + (b.hz - a.hz) * (t - a.time) / (b.time - a.time);
    }
  }
  return std::clamp(hz, kMinPitchHz, kMaxPitchHz);
}

namespace {

// Root-mean-square level of samples[from, from + count) of a unit, within its bounds.
double Level(const Unit& u, int64_t from, int64_t count) {
  const int64_t size = static_cast<int64_t>(u.samples.size());
  from = std::clamp<int64_t>(from, 0, size);
  const int64_t to = std::clamp<int64_t>(from + count, 0, size);
  double sum = 0;
  for (int64_t i = from; i < to; ++i) sum += double(u.samples[i]) * u.samples[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

// Whether `period` samples from `a` and from `b` look alike: their normalised correlation
// reaches kVoicedLikeness. False where either leaves the unit or is silent.
constexpr double kVoicedLikeness = 0.8;
bool Alike(const Unit& u, int64_t a, int64_t b, int64_t period) {
  const int64_t size = static_cast<int64_t>(u.samples.size());
  if (period < 2 || a < 0 || b < 0 || a + period > size || b + period > size) return false;
  double xy = 0, xx = 0, yy = 0;
  for (int64_t i = 0; i < period; ++i) {
    const double x = u.samples[static_cast<size_t>(a + i)];
    const double y = u.samples[static_cast<size_t>(b + i)];
    xy += x * y;
    xx += x * x;
    yy += y * y;
  }
  return xx > 0 && yy > 0 && xy >= kVoicedLikeness * std::sqrt(xx * yy);
}

// Whether the sound at `mark` is voiced: the period after it repeats the one before, or
// (at the start of voicing) the next one. Silence, noise and a stop's burst are not.
bool Periodic(const Unit& u, int64_t mark, int64_t period) {
  return Alike(u, mark - period, mark, period) || Alike(u, mark, mark + period, period);
}

}  // namespace

Synthesizer::PhonePlan Synthesizer::Plan(const Pending& p) const {
  PhonePlan plan;
  plan.left = p.left_unit == kNoUnit ? nullptr : &db_->units[p.left_unit];
  plan.right = p.right_unit == kNoUnit ? nullptr : &db_->units[p.right_unit];
  // The phone's time is shared between its halves as their recordings share it; a missing
  // half (silent) counts as long as the other, so that it keeps its share.
  plan.l1 = plan.left != nullptr ? plan.left->cut_end - plan.left->boundary : -1;
  plan.l2 = plan.right != nullptr ? plan.right->boundary - plan.right->cut_begin : -1;
  if (plan.l1 < 0) plan.l1 = plan.l2;
  if (plan.l2 < 0) plan.l2 = plan.l1;
  if (plan.l1 + plan.l2 <= 0) plan.l1 = plan.l2 = 1;
  const double begin = static_cast<double>(p.begin), end = static_cast<double>(p.end);
  plan.split = begin + (end - begin) * plan.l1 / (plan.l1 + plan.l2);
  // The two halves were recorded apart and may differ in loudness where they meet, in the
  // middle of the phone: each is brought gradually to the level between the two.
  if (plan.left != nullptr && plan.right != nullptr) {
    const int64_t period = std::llround(db_->sample_rate / db_->pitch_hz);
    double a = Level(*plan.left, int64_t{plan.left->cut_end} - period, period);
    double b = Level(*plan.right, plan.right->cut_begin, period);
    if (a > kQuietLevel && b > kQuietLevel) {
      double meet = std::sqrt(a * b);
      plan.left_gain = std::clamp(meet / a, 0.5, 2.0);
      plan.right_gain = std::clamp(meet / b, 0.5, 2.0);
    }
  }
  return plan;
}

void Synthesizer::AddSlice(const PhonePlan& plan, const Pending& p, double t, double period) {
  const double begin = static_cast<double>(p.begin), end = static_cast<double>(p.end);
  const Unit* unit;
  double source, gain;
  if (t < plan.split) {
    const double part = (t - begin) / (plan.split - begin);
    unit = plan.left;
    source = unit == nullptr ? 0 : unit->boundary + part * plan.l1;
    gain = 1 + (plan.left_gain - 1) * part;
  } else {
    const double part = (t - plan.split) / (end - plan.split);
    unit = plan.right;
    source = unit == nullptr ? 0 : unit->cut_begin + part * plan.l2;
    gain = plan.right_gain + (1 - plan.right_gain) * part;
  }
  if (unit == nullptr || unit->marks.empty()) return;  // silence

  const std::vector<uint32_t>& marks = unit->marks;
  size_t k = std::lower_bound(marks.begin(), marks.end(), source) - marks.begin();
  if (k == marks.size() || (k > 0 && source - marks[k - 1] < marks[k] - source)) --k;
  double analysis = db_->sample_rate / db_->pitch_hz;
  if (marks.size() >= 2) {
    size_t lo = k > 0 ? k - 1 : k, hi = k + 1 < marks.size() ? k + 1 : k;
    analysis = static_cast<double>(marks[hi] - marks[lo]) / static_cast<double>(hi - lo);
  }
  // Slices as wide as the shorter of the two periods: lowering the pitch leaves a little
  // quiet between periods, raising it never piles more than two slices on a sample.
  const int64_t half = std::max<int64_t>(1, std::lround(std::min(analysis, period)));
  const int64_t center = std::llround(t);
  const int64_t needed = center + half + 1 - emitted_;
  if (needed > 0 && acc_.size() - acc_head_ < static_cast<size_t>(needed)) {
    acc_.resize(acc_head_ + static_cast<size_t>(needed), 0.0f);
  }
  const int64_t size = static_cast<int64_t>(unit->samples.size());
  // Voiced sound is cut at its pitch marks, so periods follow each other in step. Elsewhere
  // (noise, a stop's burst, silence) the marks are only a grid; taking the slice where the
  // phone has got to lays the sound down once, where snapping to the nearest mark would
  // repeat a burst in every period that picks the same mark.
  const int64_t mark = Periodic(*unit, marks[k], std::llround(analysis))
                           ? int64_t{marks[k]}
                           : std::clamp<int64_t>(std::llround(source), 0, size - 1);
  const int64_t from = std::max(-half, std::max(emitted_ - center, -mark));
  const int64_t to = std::min(half, size - 1 - mark);
  if (from > to) return;
  AddWindowed(&acc_[acc_head_ + static_cast<size_t>(center + from - emitted_)], Window(half) + from,
              &unit->samples[static_cast<size_t>(mark + from)], static_cast<size_t>(to - from + 1),
              static_cast<float>(gain));
}

const float* Synthesizer::Window(int64_t half) {
  const size_t h = static_cast<size_t>(half);
  if (h >= windows_.size()) windows_.resize(h + 1);
  std::vector<float>& w = windows_[h];
  if (w.empty()) {
    w.resize(2 * h + 1);
    for (int64_t j = -half; j <= half; ++j) {
      w[static_cast<size_t>(j + half)] = static_cast<float>(
          0.5 * (1 + std::cos(kPi * static_cast<double>(j) / static_cast<double>(half))));
    }
  }
  return w.data() + h;
}

void Synthesizer::Synthesize(const Pending& p) {
  const double rate = db_->sample_rate;
  next_mark_ = std::max(next_mark_, static_cast<double>(p.begin));
  const PhonePlan plan = Plan(p);
  while (next_mark_ < static_cast<double>(p.end)) {
    double period = rate / PitchAt(next_mark_, p.utterance);
    AddSlice(plan, p, next_mark_, period);
    next_mark_ += period;
  }
  const bool last =
      p.utterance < utterance_ && (pending_.size() == 1 || pending_[1].utterance != p.utterance);
  int64_t ready;
  if (last) {
    // The utterance ends exactly where its durations say; slices reaching past it are cut.
    ready = p.end;
    next_mark_ = static_cast<double>(p.end);
  } else {
    // The next slice reaches back at most one longest period.
    const int64_t reach = static_cast<int64_t>(std::ceil(rate / kMinPitchHz)) + 1;
    ready = std::min(p.end, static_cast<int64_t>(std::floor(next_mark_)) - reach);
  }
  final_ = std::max(final_, ready);
  const size_t wanted = acc_head_ + static_cast<size_t>(final_ - emitted_);
  if (last || acc_.size() < wanted) acc_.resize(wanted, 0.0f);
}

size_t Synthesizer::Read(int16_t* out, size_t capacity) {
  size_t done = 0;
  while (done < capacity) {
    if (emitted_ < final_) {
      size_t n = std::min(capacity - done, static_cast<size_t>(final_ - emitted_));
      ToSamples(&acc_[acc_head_], n, volume_, out + done);
      done += n;
      acc_head_ += n;
      emitted_ += static_cast<int64_t>(n);
      if (acc_head_ > 65536 && acc_head_ * 2 > acc_.size()) {
        acc_.erase(acc_.begin(), acc_.begin() + static_cast<long>(acc_head_));
        acc_head_ = 0;
      }
    } else if (!pending_.empty() && Ready(pending_.front())) {
      Synthesize(pending_.front());
      pending_.pop_front();
    } else {
      break;
    }
  }
  return done;
}

}  // namespace tessaron::mbrola
