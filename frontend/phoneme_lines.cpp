#include "frontend/phoneme_lines.h"

#include <charconv>
#include <cmath>

#include "base/text.h"
#include "frontend/letters.h"
#include "frontend/loaders.h"

namespace tessaron::frontend {
namespace {

constexpr int kMaxBaseDuration = 100000;  // ms before scaling
constexpr double kMaxScaled = 1e9;

int Clamp(long value, long low, long high) {
  return static_cast<int>(value < low ? low : value > high ? high : value);
}

int TableDuration(const Tables& tables, const std::string& name) {
  for (const Duration& d : tables.durations) {
    if (d.phoneme == name) return d.milliseconds;
  }
  return 100;
}

bool IsHeader(const std::string& line) {
  return line.size() >= 5 && line[0] == ';' && line[4] == '|';
}

// A header of a word rather than of a mark or a sentence boundary.
bool IsWordHeader(const std::string& line) {
  return IsHeader(line) && line.size() > 5 && IsLetter(static_cast<unsigned char>(line[5]));
}

// The phoneme name of a phoneme line, without the stress mark and the mark 0xA8.
std::string_view Bare(std::string_view line) {
  if (!line.empty() && line[0] == '>') line.remove_prefix(1);
  if (!line.empty() && line[0] == '\xA8') line.remove_prefix(1);
  return line;
}

// Whether a pause comes (or the utterance ends) before the next word, from line j on. A
// mark that makes no pause, such as the hyphen of a compound, does not end a phrase.
bool PauseFollows(const std::vector<std::string>& in, size_t j) {
  for (; j < in.size(); ++j) {
    if (in[j].empty()) continue;
    if (IsWordHeader(in[j])) return false;
    if (!IsHeader(in[j])) return true;
  }
  return true;
}

// Where a word's melody falls, found before its first phoneme is output.
struct WordPlan {
  static constexpr size_t kNone = static_cast<size_t>(-1);
  size_t stress = kNone;  // an unmarked phrase-final word's stressed phoneme
  size_t end = kNone;     // the phoneme that takes the word's end point
};

// The word whose phoneme lines start at `first` and run to an empty line or a header.
WordPlan PlanWord(const std::vector<std::string>& in, size_t first) {
  constexpr size_t kNone = WordPlan::kNone;
  size_t marked = kNone, first_vowel = kNone, last_vowel = kNone, last = kNone;
  size_t j = first;
  for (; j < in.size() && !in[j].empty() && !IsHeader(in[j]); ++j) {
    if (in[j][0] == '>' && marked == kNone) marked = j;
    std::string_view name = Bare(in[j]);
    if (name.empty()) continue;
    last = j;
    if (CarriesMelody(name)) {
      if (first_vowel == kNone) first_vowel = j;
      last_vowel = j;
    }
  }
  WordPlan plan;
  size_t stress = marked;
  if (stress == kNone && PauseFollows(in, j)) stress = plan.stress = first_vowel;
  if (stress != kNone && last != kNone) {
    plan.end = last_vowel != kNone && last_vowel >= stress ? last_vowel : last;
  }
  return plan;
}

class LineBuilder {
 public:
  LineBuilder(const Tables& tables, double duration_factor, double pitch_factor, size_t lines)
      : tables_(tables), duration_factor_(duration_factor), pitch_factor_(pitch_factor) {
    out_.reserve(lines + lines / 8);
  }

  void Add(const std::vector<std::string>& in, size_t i) {
    const std::string& raw = in[i];
    if (raw.empty()) {
      lengthening_ = 100;
      current_.clear();
      planned_ = false;
      out_.push_back("");
      return;
    }
    if (IsHeader(raw)) {
      code_ = raw.substr(1, 3);
      std::string header = ";" + raw.substr(5);
      word_length_ = static_cast<int>(header.size());
      melody_ = 0;
      planned_ = false;
      Emit(std::move(header));
      return;
    }
    if (!planned_) {
      plan_ = PlanWord(in, i);
      planned_ = true;
    }
    std::string_view line = raw;
    if (line[0] == '>' || i == plan_.stress) {
      if (line[0] == '>') line.remove_prefix(1);
      if (!line.empty() && line[0] == '\xA8') line.remove_prefix(1);
      lengthening_ = 145;
      melody_ = 2;
    } else if (line[0] == '\xA8') {
      line.remove_prefix(1);
      lengthening_ = 100;
    }
    if (line.empty()) return;  // a stress mark without a phoneme says nothing
    std::string name;
    long d;
    if (line[0] == '_') {
      if (line.size() == 1) {
        d = 100;
      } else if (line[1] == ' ') {
        std::string_view rest = Trim(line.substr(2));
        int value = 100;
        auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
        d = ec == std::errc() ? value : 100;
      } else {
        d = TableDuration(tables_, std::string(line));
      }
      name = "_";
    } else {
      name = std::string(line);
      d = TableDuration(tables_, name);
      if (melody_ < 2) {
        if (word_length_ > 13) {
          d = d * 80 / 100;
        } else if (word_length_ > 9) {
          d = d * 90 / 100;
        }
      }
    }
    d = Clamp(d, 0, kMaxBaseDuration);
    current_ = name;
    double scaled = std::trunc(static_cast<double>(d) * lengthening_ * duration_factor_);
    if (!(scaled >= 0)) scaled = 0;  // also catches NaN
    if (scaled > kMaxScaled) scaled = kMaxScaled;
    std::string out = name + " " + std::to_string(static_cast<long>(scaled) / 100);
    AddPitchPoints(&out, i == plan_.end);
    Emit(std::move(out));
  }

  std::vector<std::string> Take() { return std::move(out_); }

 private:
  // The word's first point, or its stress point, as the melody state says, and its end
  // point when this phoneme ends the word's melody; two points share the phoneme.
  void AddPitchPoints(std::string* line, bool word_end) {
    int digit_index = -1;
    int position = 50;
    if (melody_ == 0) {
      digit_index = 0;
      melody_ = 1;
    } else if (melody_ == 2) {
      digit_index = 1;
      position = 80;
      melody_ = 3;
    }
    if (digit_index >= 0 && word_end) {
      AddPoint(line, digit_index, 30);
      AddPoint(line, 2, 90);
    } else if (digit_index >= 0) {
      AddPoint(line, digit_index, position);
    } else if (word_end) {
      AddPoint(line, 2, 50);
    }
  }

  void AddPoint(std::string* line, int digit_index, int position) {
    char digit = code_.size() > static_cast<size_t>(digit_index) ? code_[digit_index] : '5';
    if (digit < '0' || digit > '9') return;
    int value = tables_.pitch_table[digit - '0'];
    if (value == 0) return;
    double pitch = std::trunc(value * pitch_factor_ * tables_.base_pitch);
    if (!(pitch >= -kMaxScaled)) pitch = 0;
    if (pitch > kMaxScaled) pitch = kMaxScaled;
    *line += " " + std::to_string(position) + " " + std::to_string(static_cast<long>(pitch) / 100);
  }

  // Puts a short pause or glide before the line when the voice has no diphone from the
  // previous phoneme to this one.
  void Emit(std::string line) {
    if (!current_.empty()) {
      pair_.assign(previous_).append("-").append(current_);
      if (!HasDiphone(tables_, pair_)) {
        pair_.assign(previous_).append("-y");
        if (previous_ == "r2" && HasDiphone(tables_, "r2-_")) {
          out_.push_back("_ 50");
        } else if (HasDiphone(tables_, pair_)) {
          out_.push_back("y 50");
        } else {
          out_.push_back("_ 50");
        }
      }
      previous_ = current_;
    }
    out_.push_back(std::move(line));
  }

  const Tables& tables_;
  const double duration_factor_;
  const double pitch_factor_;
  std::string code_ = "555";
  int lengthening_ = 100;
  int melody_ = 0;
  int word_length_ = 0;
  WordPlan plan_;
  bool planned_ = false;
  std::string previous_ = "_";
  std::string current_;
  std::string pair_;  // reused for diphone look-ups
  std::vector<std::string> out_;
};

}  // namespace

bool CarriesMelody(std::string_view phoneme) {
  return !phoneme.empty() && std::string_view("aeiouyw").find(phoneme[0]) != std::string_view::npos;
}

std::vector<std::string> BuildPhonemeLines(const std::vector<std::string>& phonemes,
                                           const Tables& tables, double duration_factor,
                                           double pitch_factor) {
  LineBuilder builder(tables, duration_factor, pitch_factor, phonemes.size());
  for (size_t i = 0; i < phonemes.size(); ++i) builder.Add(phonemes, i);
  return builder.Take();
}

}  // namespace tessaron::frontend
