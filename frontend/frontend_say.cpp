// frontend-say: prints what the front end makes of a text, to check rules and prosody by
// eye: the normalised text, the coded word list and the MBROLA phoneme lines.
//
//   frontend-say [--data DIR] TEXT...     (TEXT in UTF-8; DIR holds portug.nrl, .exc, .abr,
//                                          .pro and .dfn)
#include <cstdio>
#include <string>

#include "base/cp1252.h"
#include "frontend/loaders.h"
#include "frontend/normalise.h"
#include "frontend/phoneme_lines.h"
#include "frontend/prosody.h"
#include "frontend/transcribe.h"

using namespace tessaron;
using namespace tessaron::frontend;

int main(int argc, char** argv) {
  std::string data = TESSARON_FRONTEND_SOURCE_DATA;
  std::string dfn = TESSARON_FRONTEND_DFN;
  std::string text;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help") {
      std::puts("usage: frontend-say [--data DIR] TEXT...");
      return 0;
    }
    if (a == "--data" && i + 1 < argc) {
      data = argv[++i];
      dfn = data + "/portug.dfn";
    } else {
      text += (text.empty() ? "" : " ") + a;
    }
  }
  Tables t;
  StderrMessageBox messages;
  if (!LoadRules(data + "/portug.nrl", &t) ||
      !LoadExceptions(data + "/portug.exc", &t, &messages) ||
      !LoadAbbreviations(data + "/portug.abr", &t, &messages) ||
      !LoadProsody(data + "/portug.pro", &t, &messages) || !LoadDiphones(dfn, &t)) {
    std::fprintf(stderr, "frontend-say: cannot load the data in %s\n", data.c_str());
    return 1;
  }
  std::string normalised = NormaliseText(Utf8ToCp1252(text), t.abbreviations);
  std::printf("%s\n", Cp1252ToUtf8(normalised).c_str());
  auto coded = AssignProsodyCodes(BuildWordList(normalised, t.keys), t.patterns, true);
  for (const auto& l : coded) std::printf("%s  ", Cp1252ToUtf8(l).c_str());
  std::printf("\n");
  std::vector<std::string> phonemes = Transcribe(coded, t);
  std::string compact;
  for (const auto& l : phonemes) {
    if (l.empty() || l[0] == ';' || l == "__") continue;
    compact += (compact.empty() ? "" : " ") + Cp1252ToUtf8(l);
  }
  std::printf("%s\n", compact.c_str());
  for (const auto& l : BuildPhonemeLines(phonemes, t, 0.8, 1.0)) {
    std::printf("%s\n", Cp1252ToUtf8(l).c_str());
  }
  return 0;
}
