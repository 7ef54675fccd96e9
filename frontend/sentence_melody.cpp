/*
 * Measures the pitch at the end of an utterance against the usual pitch before its last word.
 * MeasureEndingPitch walks the phoneme lines while keeping a running time. Each pitch pair becomes
 * a timed point, and each phoneme that carries the melody becomes a nucleus tagged with its word
 * number. PitchAt reads the joined points and Median sums up the body.
 */
#include "frontend/sentence_melody.h"

#include <algorithm>
#include <sstream>

#include "frontend/phoneme_lines.h"

namespace tessaron::frontend {
namespace {

struct Point {
  double ms, hz;
};

struct Nucleus {
  double begin_ms, end_ms;
  int word;
};

// Needs points that are non-empty and sorted by time. When two points share a time, the later
// one's pitch is answered.
double PitchAt(const std::vector<Point>& points, double ms) {
  if (ms <= points.front().ms) return points.front().hz;
  for (size_t i = 1; i < points.size(); ++i) {
    const Point& a = points[i - 1];
    const Point& b = points[i];
    if (ms <= b.ms) {
      return b.ms > a.ms ? a.hz + (b.hz - a.hz) * (ms - a.ms) / (b.ms - a.ms) : b.hz;
    }
  }
  return points.back().hz;
}

// Takes a copy so it can sort. With an even count it averages the two middle values: {100, 200,
// 300, 400} gives 250.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

bool MeasureEndingPitch(const std::vector<std::string>& lines, EndingPitch* out) {
  std::vector<Point> points;
  std::vector<Nucleus> nuclei;
  // words[0] names the phonemes that come before any ";" line, so a word number indexes words
  // directly.
  std::vector<std::string> words = {""};
  double now = 0;
  int word = 0;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    if (line[0] == ';') {
      words.push_back(line.substr(1));
      ++word;
      continue;
    }
    std::istringstream fields(line);
    std::string name;
    double duration = 0;
    if (!(fields >> name >> duration) || duration < 0) continue;
    double position, hz;
    while (fields >> position >> hz) points.push_back({now + duration * position / 100, hz});
    if (CarriesMelody(name)) nuclei.push_back({now, now + duration, word});
    now += duration;
  }
  if (points.empty() || nuclei.empty()) return false;
  // A stable sort keeps points with equal times in line order.
  std::stable_sort(points.begin(), points.end(),
                   [](const Point& a, const Point& b) { return a.ms < b.ms; });
  const Nucleus& last = nuclei.back();
  std::vector<double> body;
  for (const Nucleus& n : nuclei) {
    if (n.word < last.word) body.push_back(PitchAt(points, (n.begin_ms + n.end_ms) / 2));
  }
  if (body.empty()) {
    for (size_t i = 0; i + 1 < nuclei.size(); ++i) {
      body.push_back(PitchAt(points, (nuclei[i].begin_ms + nuclei[i].end_ms) / 2));
    }
  }
  if (body.empty()) body.push_back(PitchAt(points, (last.begin_ms + last.end_ms) / 2));
  out->end_hz = PitchAt(points, last.end_ms);
  out->body_median_hz = Median(std::move(body));
  out->last_word = words[last.word];
  return true;
}

}  // namespace tessaron::frontend
