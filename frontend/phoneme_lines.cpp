#include "frontend/phoneme_lines.h"

#include <charconv>
#include <cmath>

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

class LineBuilder {
 public:
  LineBuilder(const Tables& tables, double duration_factor, double pitch_factor, size_t lines)
      : tables_(tables), duration_factor_(duration_factor), pitch_factor_(pitch_factor) {
    out_.reserve(lines + lines / 8);
  }

  void Add(const std::vector<std::string>& in, size_t i) {
    const std::string& raw = in[i];
    bool last_of_word = i + 1 == in.size() || in[i + 1].empty();
    if (raw.empty()) {
      lengthening_ = 100;
      current_.clear();
      out_.push_back("");
      return;
    }
    if (raw[0] == ';' && raw.size() >= 5 && raw[4] == '|') {
      code_ = raw.substr(1, 3);
      std::string header = ";" + raw.substr(5);
      word_length_ = static_cast<int>(header.size());
      melody_ = 0;
      Emit(std::move(header));
      return;
    }
    std::string_view line = raw;
    if (line[0] == '>') {
      line.remove_prefix(1);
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
        std::string_view rest = TrimText(line.substr(2));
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
    AddPitchPoint(&out, last_of_word);
    Emit(std::move(out));
  }

  std::vector<std::string> Take() { return std::move(out_); }

 private:
  void AddPitchPoint(std::string* line, bool last_of_word) {
    int digit_index;
    int position;
    if (melody_ == 0) {
      digit_index = 0;
      position = 50;
      melody_ = 1;
    } else if (melody_ == 2) {
      digit_index = 1;
      position = 80;
      melody_ = 3;
    } else if (melody_ == 3 && last_of_word) {
      digit_index = 2;
      position = 50;
    } else {
      return;
    }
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
  std::string previous_ = "_";
  std::string current_;
  std::string pair_;  // reused for diphone look-ups
  std::vector<std::string> out_;
};

}  // namespace

std::vector<std::string> BuildPhonemeLines(const std::vector<std::string>& phonemes,
                                           const Tables& tables, double duration_factor,
                                           double pitch_factor) {
  LineBuilder builder(tables, duration_factor, pitch_factor, phonemes.size());
  for (size_t i = 0; i < phonemes.size(); ++i) builder.Add(phonemes, i);
  return builder.Take();
}

}  // namespace tessaron::frontend
