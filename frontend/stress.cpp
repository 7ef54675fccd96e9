#include "frontend/stress.h"

#include <string>

#include "frontend/letters.h"

namespace tessaron::frontend {
namespace {

bool In(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

constexpr std::string_view kAccentedStress = "\xE0\xE1\xE2\xE3\xE9\xEA\xED\xF3\xF4\xF5\xFA";
constexpr std::string_view kVowelsWy = "aeiouwy\xFC";

}  // namespace

bool IsUnstressedWord(std::string_view w) {
  return w.size() <= 2 || w == "POR" || w == "DAS" || w == "DOS" || w == "COM" || w == "N\xC3O" ||
         w == "SIM";
}

int StressedPosition(std::string_view word) {
  std::string w = LowerText(word);
  const int n = static_cast<int>(w.size());
  for (int i = n; i >= 1; --i) {
    if (In(kAccentedStress, w[i - 1])) return i;
  }
  if (w.find_first_of(kVowelsWy) == std::string::npos) return 0;
  int state = 0;
  int result = 0;
  for (int i = n; i >= 1; --i) {
    char c = w[i - 1];
    bool stop = false;
    switch (state) {
      case 0:
        if (In("aeo", c)) {
          result = i;
          state = 1;
        } else if (c == 'u') {
          result = i;
          state = 10;
        } else if (c == 'i') {
          result = i;
          state = 20;
        } else if (c == 's') {
          state = 0;
        } else if (c == 'm') {
          state = 40;
        } else {
          state = 30;
        }
        break;
      case 1:
        if (c == 'u') {
          state = 4;
        } else if (In(kVowelsWy, c) || c == 'a' || c == 'e' || c == 'o') {
          result = i;
          stop = true;
        } else {
          state = 2;
        }
        break;
      case 2:
        if (In("aeo", c)) {
          result = i;
          stop = true;
        } else if (c == 'i' || c == 'u') {
          result = i;
          state = 3;
        }
        break;
      case 3:
        if (In("aeo", c)) {
          result = i;
          stop = true;
        } else if (c == 'u') {
          state = 5;
        } else {
          stop = true;
        }
        break;
      case 4:
        if (c == 'g' || c == 'q') {
          result = i + 2;
          state = 2;
        } else {
          result = i + 1;
          stop = true;
        }
        break;
      case 5:
      case 21:
        result = (c == 'g' || c == 'q') ? i + 2 : i + 1;
        stop = true;
        break;
      case 10:
        if (In("aeio", c)) result = i;
        stop = true;
        break;
      case 20:
        if (In("aeo", c)) {
          result = i;
        } else if (c == 'u') {
          state = 21;
        } else {
          stop = true;
        }
        break;
      case 30:
        if (In(kVowelsWy, c)) {
          result = i;
          stop = true;
        }
        break;
      case 40:
        if (In("iou", c)) {
          result = i;
          stop = true;
        } else if (c == 'a' || c == 'e') {
          result = i;
          state = 1;
        } else {
          state = 0;
        }
        break;
    }
    if (stop) break;
  }
  return result;
}

}  // namespace tessaron::frontend
