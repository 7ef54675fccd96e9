/*
 * Pure builders for spoken numbers, times and dates in Portuguese. NumberToWords writes a number
 * as words group by group. NumberWordRecordings turns those words into recording names. TimeSteps
 * and DateSteps mix number steps with fixed recordings, with DayOfWeek choosing the weekday
 * recording. GatherSamples packs the recordings' samples into bounded buffers.
 */
#include "speech/number_recordings.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "speech/numbers.h"
#include "speech/recording_names.h"

namespace tessaron {
namespace {

constexpr std::array<const char*, 10> kUnits = {"zero",  "um",   "dois", "tres", "quatro",
                                                "cinco", "seis", "sete", "oito", "nove"};
constexpr std::array<const char*, 10> kTeens = {"dez",      "onze",    "doze",      "treze",
                                                "quatorze", "quinze",  "dezesseis", "dezessete",
                                                "dezoito",  "dezenove"};
// Entries 0 and 1 are empty: a zero tens digit adds nothing, and a tens digit of 1 is spoken
// through kTeens.
constexpr std::array<const char*, 10> kTens = {"",         "",          "vinte",    "trinta",
                                               "quarenta", "cinquenta", "sessenta", "setenta",
                                               "oitenta",  "noventa"};
constexpr std::array<const char*, 10> kHundreds = {
    "",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
    "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};

// Scale words for a group: the singular is used only when the group is exactly 1.
struct Scale {
  const char* singular;
  const char* plural;
};
// From the 10^12 group down to the units (cp1252: \343 is ã, \365 is õ).
constexpr std::array<Scale, 5> kScales = {{
    {"trilh\343o ", "trilh\365es "},
    {"bilh\343o ", "bilh\365es "},
    {"milh\343o ", "milh\365es "},
    {"mil ", "mil "},
    {"", ""},
}};

// Words for 0..999. Example 474: a=4, b=7, c=4 gives "quatrocentos e setenta e quatro". Only
// exactly 100 is "cem"; 110 gives "cento e " followed by kTeens[0], "dez".
std::string GroupWords(int group) {
  if (group == 0) return "";
  if (group == 100) return "cem";
  const int a = group / 100, b = group / 10 % 10, c = group % 10;
  std::string out;
  if (a != 0) {
    out += kHundreds[a];
    if (b == 0 && c == 0) return out;
    out += " e ";
  }
  // The teens word stands for both the tens and the units digit.
  if (b == 1) return out + kTeens[c];
  if (b != 0) {
    out += kTens[b];
    if (c == 0) return out;
    out += " e ";
  }
  if (c != 0) out += kUnits[c];
  return out;
}

}  // namespace

std::string NumberToWords(uint64_t n) {
  if (n == 0) return "zero";
  // Only the last fifteen digits are spoken, so 10^15 + 7 reads "sete".
  n %= 1000000000000000ULL;
  std::array<std::string, 5> groups;
  uint64_t rest = n;
  // Fills groups[4] (units) up to groups[0] (trillions); each scale word already ends in a blank.
  // Example 2000: groups[3] is "dois" + " " + "mil ", giving "dois mil ".
  for (int i = 4; i >= 0; --i) {
    const int group = static_cast<int>(rest % 1000);
    rest /= 1000;
    groups[i] = GroupWords(group);
    if (!groups[i].empty() && kScales[i].singular[0] != '\0') {
      groups[i] += ' ';
      groups[i] += group == 1 ? kScales[i].singular : kScales[i].plural;
    }
  }
  // Only the last group with words is joined by "e ". Example 1001: "um mil " + "e " + "um".
  int last = 4;
  while (groups[last].empty()) --last;  // n != 0, so some group has words
  std::string out;
  for (int i = 0; i < 5; ++i) {
    if (i == last && !out.empty()) out += "e ";
    out += groups[i];
  }
  // Drops a leading "um " before "mil" but not before "milhão", so 1001 becomes "mil e um" while
  // 1000000 stays "um milhão ".
  if (out.starts_with("um mil") && !out.starts_with("um milh")) out.erase(0, 3);
  return out;
}

std::vector<std::string> NumberWordRecordings(std::string_view words, bool feminine) {
  std::vector<std::string> names;
  size_t at = 0;
  while (at < words.size()) {
    size_t end = words.find(' ', at);
    if (end == std::string_view::npos) end = words.size();
    std::string word(words.substr(at, end - at));
    // Past the last blank this skips beyond the end, which ends the loop.
    at = end + 1;
    if (word.empty()) continue;
    for (char& c : word) {
      // Replaces the cp1252 bytes for ã and õ with their plain letters.
      if (c == '\xE3') c = 'a';
      if (c == '\xF5') c = 'o';
    }
    // Cut to 8 characters, "dezessete" would give "_dezesse", the same name as dezesseis.
    if (word == "dezessete") word = "dezeset";
    // The 8 characters include the underscore, so at most seven letters of a word remain.
    names.push_back(("_" + word).substr(0, 8));
  }
  // Only a word that ends the text is made feminine: "vinte e dois" but not "dois mil ".
  const bool ends_in_word = !words.empty() && words.back() != ' ';
  // Only the names "_um" and "_dois" have feminine forms here; "tres" and others stay as they are.
  if (feminine && ends_in_word && !names.empty()) {
    if (names.back() == "_um") names.back() = "_uma";
    if (names.back() == "_dois") names.back() = "_duas";
  }
  return names;
}

// Hours are said in the feminine. Hours 0 and 1 take the singular recording, and negative values
// are spoken as zero. With zero minutes, no minute steps follow.
std::vector<SpokenStep> TimeSteps(int hours, int minutes) {
  std::vector<SpokenStep> steps;
  steps.push_back({SpokenStep::kNumber, NumberToWords(hours < 0 ? 0 : hours), true});
  steps.push_back({SpokenStep::kRecording, hours < 2 ? recording::kHour : recording::kHours});
  if (minutes != 0) {
    steps.push_back({SpokenStep::kNumber, NumberToWords(minutes < 0 ? 0 : minutes), false});
    steps.push_back(
        {SpokenStep::kRecording, minutes < 2 ? recording::kMinute : recording::kMinutes});
  }
  return steps;
}

// January and February count in the previous year, so a leap day falls at the year's end. Example
// 1/3/2009: 2009 + 502 - 20 + 5 + 2 + 1 = 2499, and 2499 % 7 = 0, Sunday.
int DayOfWeek(int day, int month, int year) {
  if (month < 1 || month > 12 || day < 1 || day > 31) return -1;
  static constexpr int kMonthOffset[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // Floor division keeps the count right for years before year 1 as well.
  auto floor_div = [](int64_t a, int64_t b) { return a / b - ((a % b != 0) && (a < 0)); };
  // 64-bit arithmetic keeps INT_MIN and INT_MAX years from overflowing.
  int64_t y = year;
  if (month < 3) y -= 1;
  const int64_t sum =
      y + floor_div(y, 4) - floor_div(y, 100) + floor_div(y, 400) + kMonthOffset[month - 1] + day;
  // A negative sum for years before 1 still lands in 0..6.
  return static_cast<int>(((sum % 7) + 7) % 7);
}

std::vector<SpokenStep> DateSteps(int day, int month, int year) {
  std::vector<SpokenStep> steps;
  const int weekday = DayOfWeek(day, month, year);
  if (weekday >= 0) steps.push_back({SpokenStep::kRecording, recording::kWeekdays[weekday]});
  // Day 1 plays the first-of-month recording instead of a number.
  if (day == 1) {
    steps.push_back({SpokenStep::kRecording, recording::kFirstOfMonth});
  } else {
    steps.push_back({SpokenStep::kNumber, NumberToWords(day < 0 ? 0 : day), false});
  }
  steps.push_back({SpokenStep::kRecording, recording::kOf});
  if (month >= 1 && month <= 12) {
    steps.push_back({SpokenStep::kRecording, recording::kMonths[month - 1]});
  }
  // Both "de" recordings are pushed even when the month is out of range.
  steps.push_back({SpokenStep::kRecording, recording::kOf});
  // Years from 2000 say 2000, then "e" when above 2000, then year % 100 when that is not zero;
  // earlier years say only year % 100. Example 1999 gives "noventa e nove".
  if (year >= 2000) steps.push_back({SpokenStep::kNumber, NumberToWords(2000), false});
  if (year > 2000) steps.push_back({SpokenStep::kRecording, recording::kAnd});
  const int last_two = year % 100;
  if (last_two > 0) steps.push_back({SpokenStep::kNumber, NumberToWords(last_two), false});
  return steps;
}

// Since a buffer is flushed only when something is already in it and the next count would
// overflow, no empty buffer is ever pushed.
std::vector<std::string> GatherSamples(const std::vector<std::string>& recordings,
                                       size_t capacity) {
  std::vector<std::string> buffers;
  std::string collected;
  for (const std::string& samples : recordings) {
    const size_t count = std::min(samples.size(), capacity);
    if (count == 0) continue;
    if (collected.size() + count > capacity) {
      buffers.push_back(std::move(collected));
      collected.clear();
    }
    // A recording longer than capacity keeps only its first capacity samples.
    collected.append(samples, 0, count);
  }
  if (!collected.empty()) buffers.push_back(std::move(collected));
  return buffers;
}

}  // namespace tessaron
