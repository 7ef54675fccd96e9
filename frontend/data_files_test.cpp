// The front end's own data files: they load cleanly, agree with the phoneme set, and make
// sensible Portuguese of real sentences.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "frontend/front_end.h"
#include "frontend/normalise.h"
#include "frontend/prosody.h"
#include "frontend/recording_mbrola.h"
#include "frontend/text_testing.h"
#include "frontend/text_to_phoneme_lines.h"
#include "frontend/transcribe.h"

namespace tessaron::frontend {
namespace {

// Records every message a loader shows, converted to UTF-8, so a test can check that loading said
// nothing.
class RecordingMessages final : public MessageBox {
 public:
  void Show(const std::string& text) override { shown.push_back(U(text)); }
  std::vector<std::string> shown;
};

// Blank lines and lines starting with ';' are skipped, and each name is the text before the first
// space or tab. A file that cannot be opened gives an empty list.
std::vector<std::string> PhonemeSet() {
  std::ifstream in(TESSARON_FRONTEND_SOURCE_DATA "/phonemes.txt");
  std::vector<std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == ';') continue;
    names.push_back(line.substr(0, line.find_first_of(" \t")));
  }
  return names;
}

class DataFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string d = TESSARON_FRONTEND_SOURCE_DATA;
    // Loads the real data files from the source tree with the recording MBROLA library; on failure
    // the stored reason is printed with the assertion.
    ASSERT_TRUE(front_end_.FrontEndStart("br4", d + "/portug.nrl", d + "/portug.exc",
                                         d + "/portug.abr", d + "/portug.pro",
                                         TESSARON_FRONTEND_DFN))
        << U(front_end_.last_error());
  }
  const Tables& T() { return front_end_.tables(); }

  // The transcription of a text as "word: phonemes" groups, pauses as they stand.
  std::string Say(const char* utf8) {
    // Runs the passes in order: normalise with the abbreviations, build the word list with the
    // keys, assign prosody codes, then transcribe.
    std::string normalised = NormaliseText(C(utf8), T().abbreviations);
    auto coded = AssignProsodyCodes(BuildWordList(normalised, T().keys), T().patterns, true);
    std::string out;
    for (const std::string& line : Transcribe(coded, T())) {
      // Comment lines and the "__" pause are dropped, so the expected strings hold only phonemes,
      // stress marks and the other pauses.
      if (line.empty() || line[0] == ';' || line == "__") continue;
      if (!out.empty()) out += ' ';
      out += U(line);
    }
    return out;
  }

  RecordingMbrola mbrola_;
  RecordingMessages messages_;
  // Declared after mbrola_ and messages_, so it is built after them and destroyed before them; its
  // destructor calls FrontEndShutdown, which still calls into the library.
  FrontEnd front_end_{&mbrola_, &messages_};
};

TEST_F(DataFilesTest, LoadWithoutComplaint) {
  EXPECT_TRUE(messages_.shown.empty());
  size_t rules = 0;
  for (const auto& list : T().rules) rules += list.size();
  EXPECT_GT(rules, 100u);
  EXPECT_GT(T().exceptions.size(), 100u);
  EXPECT_GT(T().abbreviations.size(), 40u);
  EXPECT_GT(T().keys.size(), 80u);
  EXPECT_GT(T().patterns.size(), 10u);
  EXPECT_EQ(T().base_pitch, 210);
  size_t n = PhonemeSet().size();
  // One diphone entry is expected for each ordered pair of phonemes: n names give n*n entries.
  EXPECT_EQ(T().diphones.size(), n * n);
}

TEST_F(DataFilesTest, EveryPhonemeAndPauseHasADuration) {
  std::set<std::string> timed;
  for (const Duration& d : T().durations) timed.insert(d.phoneme);
  for (const std::string& name : PhonemeSet()) EXPECT_TRUE(timed.count(name)) << name;
  // Besides the phonemes, every pause symbol the transcription can emit needs a duration of its
  // own.
  for (const char* pause : {"_,", "_.", "_:", "_;", "_!", "_?", "_(", "_)", "__"}) {
    EXPECT_TRUE(timed.count(pause)) << pause;
  }
}

TEST_F(DataFilesTest, RulesAndExceptionsProduceOnlyThePhonemeSet) {
  std::vector<std::string> names = PhonemeSet();
  std::set<std::string> known(names.begin(), names.end());
  for (const auto& list : T().rules) {
    for (const Rule& rule : list) {
      std::stringstream parts(rule.result);
      std::string phoneme;
      // Rule results separate phonemes with '&'; an empty piece between two separators is
      // accepted.
      while (std::getline(parts, phoneme, '&')) {
        EXPECT_TRUE(phoneme.empty() || known.count(phoneme)) << rule.match << " " << phoneme;
      }
    }
  }
  std::vector<std::string> coded;
  // Each exception word is prefixed with "555|" so Transcribe takes it as a coded word; every
  // phoneme line it yields, once the stress mark '>' is removed, must be a known phoneme.
  for (const Exception& e : T().exceptions) coded.push_back("555|" + e.word);
  for (std::string line : Transcribe(coded, T())) {
    if (line.empty() || line[0] == ';' || line == "__") continue;
    if (line[0] == '>') line.erase(0, 1);
    EXPECT_TRUE(known.count(line)) << line;
  }
}

TEST_F(DataFilesTest, Sentences) {
  static const struct {
    const char* text;
    const char* phonemes;
  } kCases[] = {
      {"casa", "k >a z a"},
      {"O meu avô tem 85 anos.", "u m >e w a v >o t >en y o y t >en t a i s >in k u >a n u s2 _."},
      {"Às 10h30 o Dr. Silva chegou!",
       "a s2 d >eh z a g >a t r >in t a u d o w t >o r2 s >i w v a sh e g >o w _!"},
      {"Você quer café, chá ou leite?", "v o s >e k >eh r2 k a f >eh _, sh >a o w l >e y ch i _?"},
      {"mar azul", "m >a r a z >u w"},
      {"Os amigos chegaram.", "u z a m >i g u s2 sh e g >a r an w _."},
      {"A cidade de São Paulo é grande.",
       "a s i d >a dj i dj i s >an w p >a w l u eh g r >an dj i _."},
      {"O táxi parou perto da janela.",
       "u t >a k s i p a r >o w p >eh r t u d a zh a n >eh l a _."},
      {"Ele fez o exame hoje.", ">e l i f >e z u e z >a m i >o zh i _."},
      {"Quantos filhos você tem?", "k w >an t u s2 f >i lh u s2 v o s >e t >en y _?"},
      {"guerra e paz", "g >eh rr a i p >a s2"},
      {"Comprei pão, queijo e manteiga.",
       "k on p r >e y p >an w _, k >e y zh u i m an t >e y g a _."},
      {"O carro quebrou na estrada.", "u k >a rr u k e b r >o w n a e s t r >a d a _."},
      {"nasceu água lingüiça", "n a s >e w >a g u a l in g w >i s a"},
      {"muito obrigado", "m u >in t u o b r i g >a d u"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Say(c.text), c.phonemes) << c.text;
}

TEST_F(DataFilesTest, SentencesNeedNoMissingDiphone) {
  const char* texts[] = {"O meu avô tem 85 anos.", "Às 10h30 o Dr. Silva chegou!",
                         "Você quer café, chá ou leite?", "Ah... Olá, mundo."};
  for (const char* text : texts) {
    for (const std::string& line : TextToPhonemeLines(C(text), T(), 0.8, 1.0)) {
      EXPECT_NE(line, "y 50") << text;
      EXPECT_NE(line, "_ 50") << text;
    }
  }
}

// Every byte value, long digit runs, long punctuation runs, a megabyte of mixed text and one 100
// 000-letter word must each yield phoneme lines under 30 characters and a total under 200 bytes
// plus 300 per input byte, which for the megabyte text is about 315 MB.
TEST_F(DataFilesTest, HostileTextsGiveBoundedOutput) {
  std::string every_byte;
  for (int c = 0; c < 256; ++c) every_byte += static_cast<char>(c);
  std::string megabyte;
  while (megabyte.size() < (1u << 20)) megabyte += C("Olá, mundo! 1.234 casas às 10h30; ");
  const std::string texts[] = {
      every_byte,
      std::string(16, '9'),
      std::string(40, '7'),
      std::string(10000, '-'),
      std::string(10000, '.'),
      megabyte,
      std::string(100000, 'x'),
  };
  for (const std::string& text : texts) {
    size_t bytes = 0;
    for (const std::string& line : TextToPhonemeLines(text, T(), 0.8, 1.0)) {
      // Lines starting with ';' are exempt from the length bound; empty lines and phoneme lines
      // are not.
      if (line.empty() || line[0] != ';') {
        EXPECT_LT(line.size(), 30u) << line;
      }
      // The extra byte counts the line break each line would take when written out.
      bytes += line.size() + 1;
    }
    EXPECT_LT(bytes, 200 + text.size() * 300) << text.substr(0, 20);
  }
}

}  // namespace
}  // namespace tessaron::frontend
