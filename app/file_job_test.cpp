// The file job against a fake translation service on 127.0.0.1, on the headless console
// with the capture audio device and a scripted engine that records every text spoken.
#include "app/file_job.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "app/fake_translator.h"
#include "app/file_job_testing.h"
#include "app/file_size_limit_testing.h"
#include "app/interactive.h"
#include "app/message_voice.h"
#include "app/messages.h"
#include "app/result_delivery.h"
#include "app/sentence_pieces.h"
#include "app/translate_file.h"
#include "app/translation_request.h"
#include "app/translation_state.h"
#include "app/working_click.h"
#include "base/files.h"
#include "console_ui/widget_testing.h"
#include "net/socket.h"

namespace tessaron {
namespace {

TEST_F(FileJobTest, TranslatesEveryLineInOrder) {
  EXPECT_TRUE(Run("Bom dia.\r\n\r\nA\xc3\xa7\xc3\xa3o  \r\n\t \n"));
  // Empty and blank lines are kept as they are, without a request.
  EXPECT_EQ(service_.phrases(), (Lines{"Bom dia.", "A\xe7\xe3o  "}));
  EXPECT_EQ(destination_.lines, (Lines{"EN Bom dia.", "", "EN A\xe7\xe3o  ", "\t "}));
  EXPECT_EQ(destination_.finished, 1);
  EXPECT_EQ(Heard(), Join({{Say("Traduzindo 4 linhas.")}, Clicks(4), End(4, 0)}));
  // What was said was also written.
  EXPECT_EQ(console_.ScreenText(),
            "Traduzindo 4 linhas.\nLinhas traduzidas: 4. Linhas com falha: 0.");
}

TEST_F(FileJobTest, OneLineAndNone) {
  EXPECT_TRUE(Run("s\xf3"));
  EXPECT_EQ(destination_.lines, (Lines{"EN s\xf3"}));
  EXPECT_TRUE(Run(""));
  EXPECT_EQ(destination_.lines, (Lines{"EN s\xf3"}));
  EXPECT_EQ(destination_.finished, 2);
  EXPECT_EQ(Heard(), Join({{Say("Traduzindo 1 linha.")},
                           Clicks(1),
                           End(1, 0),
                           {Say("Traduzindo 0 linhas.")},
                           End(0, 0)}));
}

TEST_F(FileJobTest, AFailedLineKeepsItsOriginal) {
  service_.answer = [](const std::string& phrase, size_t) {
    if (phrase == "dois")
      return FakeTranslator::Answer{.status_line = "HTTP/1.1 302 Found", .translation = ""};
    return FakeTranslator::Answer{.translation = "EN " + phrase};
  };
  EXPECT_FALSE(Run("um\ndois\ntr\xeas\n"));
  EXPECT_EQ(destination_.lines, (Lines{"EN um", "dois", "EN tr\xeas"}));
  EXPECT_EQ(Heard(), Join({{Say("Traduzindo 3 linhas.")},
                           Clicks(2),
                           {SayKey("TRERRO"), Say("302 Found")},
                           Clicks(1),
                           End(2, 1, "2.")}));
}

// The service goes away after two lines: three lines fail with their own message, then the
// rest are kept as they are without asking, and the target still has every line.
TEST_F(FileJobTest, ServiceDyingInTheMiddle) {
  service_.answer = [this](const std::string& phrase, size_t n) {
    if (n == 1) console_.clock().AddAlarm(Now() + 1, [this] { service_.Die(); });
    return FakeTranslator::Answer{.translation = "EN " + phrase};
  };
  EXPECT_FALSE(Run("l1\nl2\nl3\nl4\nl5\nl6\nl7\n"));
  EXPECT_EQ(service_.phrases(), (Lines{"l1", "l2"}));
  EXPECT_EQ(destination_.lines, (Lines{"EN l1", "EN l2", "l3", "l4", "l5", "l6", "l7"}));
  const Names unreachable = {"click", SayKey("TRNOGOOG")};
  EXPECT_EQ(Heard(), Join({{Say("Traduzindo 7 linhas.")},
                           Clicks(2),
                           unreachable,
                           unreachable,
                           unreachable,
                           {SayKey("TRSEMSRV")},
                           End(2, 5, "3, 4, 5, 6, 7.")}));
}

TEST_F(FileJobTest, TheFinalCountNamesTheFirstTenFailedLines) {
  service_.answer = [](const std::string&, size_t) {
    return FakeTranslator::Answer{.status_line = "HTTP/1.0 500 Erro", .translation = ""};
  };
  std::string source;
  for (int i = 1; i <= 24; ++i) source += (i % 2 ? "" : "linha") + std::string("\n");
  EXPECT_FALSE(Run(source));
  EXPECT_EQ(destination_.lines.size(), 24u);
  EXPECT_EQ(Heard().back(), Say("Falharam as linhas 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, ..."));
}

// Lines beyond a piece's bounds go in pieces, whose translations make one target line.
TEST_F(FileJobTest, LongLinesGoInPieces) {
  std::string sentence = "Uma frase comum de teste que termina aqui. ";
  std::string long_line;
  while (long_line.size() < 5000) long_line += sentence;
  EXPECT_TRUE(Run("curta\n" + long_line + "\nfim\n"));
  ASSERT_EQ(service_.phrases().size(), 5u);
  std::string joined;
  for (size_t i = 1; i <= 3; ++i) {
    const std::string& piece = service_.phrases()[i];
    EXPECT_LE(piece.size(), kMaxPieceCharacters);
    EXPECT_EQ(piece.back(), '.');
    joined += (i > 1 ? " EN " : "EN ") + piece;
  }
  EXPECT_EQ(destination_.lines, (Lines{"EN curta", joined, "EN fim"}));
}

// A megabyte on one line: translated piece by piece into one target line.
TEST_F(FileJobTest, AMegabyteLine) {
  std::string line;
  for (int i = 0; line.size() < (1 << 20); ++i)
    line += "Frase n\xfamero " + std::to_string(i) + ". ";
  EXPECT_TRUE(Run(line));
  const Lines& phrases = service_.phrases();
  EXPECT_GE(phrases.size(), (1u << 20) / kMaxPieceCharacters);
  std::string expected;
  for (const std::string& p : phrases) {
    ASSERT_LE(p.size(), kMaxPieceCharacters);
    expected += (expected.empty() ? "EN " : " EN ") + p;
  }
  ASSERT_EQ(destination_.lines.size(), 1u);
  EXPECT_EQ(destination_.lines[0].size(), expected.size());
  EXPECT_TRUE(destination_.lines[0] == expected);
  EXPECT_EQ(Heard(), Join({{Say("Traduzindo 1 linha.")}, Clicks(1), End(1, 0)}));
}

// A key during the job: interactively it asks whether to stop; in batch mode it only
// silences the speech.
TEST_F(FileJobTest, AKeyAsksWhetherToStop) {
  const struct {
    const char* name;
    bool interactive;
    const char* answer;
    bool result;
    Lines lines;
    Names heard_after_two_lines;
  } kCases[] = {
      {"S stops",
       true,
       "s",
       false,
       {"EN 1", "EN 2"},
       Join({{SayKey("TRINTERR"), L('s'), SayKey("TRDESIST")}, End(2, 0)})},
      {"another key goes on",
       true,
       "n",
       true,
       {"EN 1", "EN 2", "EN 3", "EN 4"},
       Join({{SayKey("TRINTERR"), L('n')}, Clicks(2), End(4, 0)})},
      {"batch mode asks nothing",
       false,
       "s",
       true,
       {"EN 1", "EN 2", "EN 3", "EN 4"},
       Join({Clicks(2), End(4, 0)})},
  };
  for (const auto& c : kCases) {
    destination_ = RecordingDestination();
    options_.interactive = c.interactive;
    AnswerAfter(500);
    Forget();
    TypeAt(700, "x");  // while the second line waits for the service
    TypeAt(3000, c.answer);
    EXPECT_EQ(Run("1\n2\n3\n4\n"), c.result) << c.name;
    EXPECT_EQ(destination_.lines, c.lines) << c.name;
    EXPECT_EQ(destination_.finished, 1) << c.name;
    EXPECT_EQ(Heard(), Join({{Say("Traduzindo 4 linhas.")}, Clicks(2), c.heard_after_two_lines}))
        << c.name;
    console_.clock().Advance(5000);
    while (KeyPressed()) ReadKey();
  }
}

// Inside a long line the question comes between two pieces, and stopping there leaves the
// line undelivered.
TEST_F(FileJobTest, AKeyStopsALongLineBetweenItsPieces) {
  AnswerAfter(100);
  TypeAt(1000, "x");
  TypeAt(2000, "s");
  EXPECT_FALSE(Run("antes\n" + std::string(1 << 20, 'x') + "\ndepois\n"));
  // (Sizes first: a failure does not print a megabyte.)
  ASSERT_EQ(destination_.lines.size(), 1u);
  EXPECT_EQ(destination_.lines[0], "EN antes");
  EXPECT_LT(service_.phrases().size(), 20u);
  EXPECT_EQ(Heard(), Join({{Say("Traduzindo 3 linhas.")},
                           Clicks(2),
                           {SayKey("TRINTERR"), L('s'), SayKey("TRDESIST")},
                           End(1, 0)}));
}

// Esc gives up the request at hand. Interactively the user is asked, and going on asks the
// service for that line again; in batch mode the line is kept as it is.
TEST_F(FileJobTest, EscGivesUpTheRequestAtHand) {
  const struct {
    const char* name;
    bool interactive;
    bool result;
    Lines phrases, lines;
    Names heard;
  } kCases[] = {
      {"interactive",
       true,
       true,
       {"um", "um", "dois"},
       {"EN um", "EN dois"},
       Join({Clicks(3), {SayKey("TRDESIST"), SayKey("TRINTERR"), L('n')}, Clicks(1), End(2, 0)})},
      {"batch",
       false,
       false,
       {"um", "dois"},
       {"um", "EN dois"},
       Join({Clicks(3), {SayKey("TRDESIST")}, Clicks(1), End(1, 1, "1.")})},
  };
  for (const auto& c : kCases) {
    const size_t first = service_.phrases().size();
    service_.answer = [first](const std::string& phrase, size_t n) {
      return FakeTranslator::Answer{.translation = "EN " + phrase,
                                    .delay_ms = n == first ? 5000 : 0};
    };
    destination_ = RecordingDestination();
    options_.interactive = c.interactive;
    Forget();
    console_.PressKeyAt(Now() + 2500, kVkEscape);
    TypeAt(4000, "n");
    EXPECT_EQ(Run("um\ndois\n"), c.result) << c.name;
    EXPECT_EQ(Lines(service_.phrases().begin() + first, service_.phrases().end()), c.phrases)
        << c.name;
    EXPECT_EQ(destination_.lines, c.lines) << c.name;
    EXPECT_EQ(Heard(), Join({{Say("Traduzindo 2 linhas.")}, c.heard})) << c.name;
    console_.clock().Advance(5000);
    while (KeyPressed()) ReadKey();
  }
}

// Keys typed while a request waits are no answer to the question its Esc brings. (Pending,
// they silence what comes before the question, as any key silences the program.)
TEST_F(FileJobTest, KeysTypedAheadAreNoAnswer) {
  service_.answer = [](const std::string& phrase, size_t n) {
    return FakeTranslator::Answer{.translation = "EN " + phrase, .delay_ms = n == 0 ? 5000 : 0};
  };
  TypeAt(1500, "s");
  console_.PressKeyAt(Now() + 2500, kVkEscape);
  TypeAt(4000, "n");
  EXPECT_TRUE(Run("um\ndois\n"));
  EXPECT_EQ(destination_.lines, (Lines{"EN um", "EN dois"}));
  EXPECT_EQ(Heard(), Join({{Say("Traduzindo 2 linhas.")},
                           Clicks(2),
                           {SayKey("TRINTERR"), L('n')},
                           Clicks(1),
                           End(2, 0)}));
}

// With a slow service the user hears a click each second of each request and the number of
// the line at hand every ten seconds.
TEST_F(FileJobTest, ClicksEachSecondAndTheLineNumberEveryTenSeconds) {
  AnswerAfter(2500);
  EXPECT_TRUE(Run("1\n2\n3\n4\n5\n6\n7\n8\n9\n"));
  Names expected = {Say("Traduzindo 9 linhas.")};
  for (int line = 1; line <= 9; ++line) {
    if (line == 5 || line == 9) expected.push_back(Say(std::to_string(line)));
    expected.insert(expected.end(), {"click", "click", "click"});
  }
  expected.push_back(End(9, 0)[0]);
  EXPECT_EQ(Heard(), expected);
}

TEST_F(FileJobTest, RefusedSources) {
  const std::string big = Source("x", "big.txt");
  ASSERT_EQ(truncate(big.c_str(), off_t{100} << 20), 0);
  const struct {
    const char* name;
    std::string path;
    const char* key;
  } kCases[] = {
      {"missing", root_ + "/nada.txt", "TRARQNAO"},
      {"a directory", root_, "TRERRABR"},
      {"binary", Source(std::string("MZ\x90\0\x03\0", 6), "prog.exe"), "TRARQBIN"},
      {"100 MB", big, "TRARQGRD"},
  };
  for (const auto& c : kCases) {
    Forget();
    const int64_t before = Now();
    EXPECT_FALSE(RunFileJob(c.path, options_, destination_)) << c.name;
    EXPECT_EQ(Heard(), Names{SayKey(c.key)}) << c.name;
    EXPECT_LT(Now() - before, 100) << c.name;
  }
  EXPECT_TRUE(destination_.lines.empty());
  EXPECT_EQ(destination_.finished, 0);
  EXPECT_TRUE(service_.phrases().empty());
}

// A destination that cannot take a line stops the job; what it took stays.
TEST_F(FileJobTest, ADestinationThatFailsStopsTheJob) {
  destination_.refuse_from = 1;
  EXPECT_FALSE(Run("um\ndois\ntr\xeas\n"));
  EXPECT_EQ(service_.phrases(), (Lines{"um", "dois"}));
  EXPECT_EQ(destination_.lines, (Lines{"EN um"}));
  EXPECT_EQ(destination_.finished, 1);
  EXPECT_EQ(Heard(), Join({{Say("Traduzindo 3 linhas.")}, Clicks(2), End(1, 0)}));
}

// While one request waits for the service, a working click each whole second.
TEST_F(FileJobTest, WaitingRequestsClickEverySecond) {
  const struct {
    const char* name;
    int64_t answer_ms;
    int64_t escape_ms;  // 0: none
    FetchResult result;
    int clicks;
  } kCases[] = {
      {"answered within a second", 900, 0, FetchResult::kAnswered, 0},
      {"answered after 3.5 s", 3500, 0, FetchResult::kAnswered, 3},
      {"Esc after 2.5 s", 10000, 2500, FetchResult::kAbandoned, 2},
  };
  for (const auto& c : kCases) {
    AnswerAfter(c.answer_ms);
    Forget();
    const size_t first_block = audio_->blocks.size();
    const int64_t start = Now();
    if (c.escape_ms > 0) console_.PressKeyAt(start + c.escape_ms, kVkEscape);
    std::string translation, status;
    EXPECT_EQ(FetchTranslation("casa", "pt", "en", &translation, &status), c.result) << c.name;
    Names expected = Clicks(c.clicks);
    if (c.escape_ms > 0) expected.push_back(SayKey("TRDESIST"));
    EXPECT_EQ(Heard(), expected) << c.name;
    ASSERT_EQ(audio_->blocks.size() - first_block, static_cast<size_t>(c.clicks)) << c.name;
    for (int i = 0; i < c.clicks; ++i) {
      const CapturedBlock& block = audio_->blocks[first_block + i];
      EXPECT_EQ(block.bytes, WorkingClickSamples()) << c.name;
      EXPECT_GE(block.queued_ms - start, 1000 * (i + 1)) << c.name;
      EXPECT_LE(block.queued_ms - start, 1000 * (i + 1) + 20) << c.name;
    }
    console_.clock().Advance(10000);
  }
}

// One CR LF line per source line, appended: a failed line as it stands, an empty line empty.
TEST_F(TranslateFileTest, AppendsOneLinePerSourceLine) {
  const std::string target = root_ + "/out.txt";
  EXPECT_FALSE(TranslateFile(Source("um\r\n\r\ndois\ntr\xeas"), 'A', target));
  EXPECT_EQ(Read(target), "EN um\r\n\r\ndois\r\nEN tr\xeas\r\n");
  EXPECT_TRUE(TranslateFile(Source("quatro\n"), 'A', target));
  EXPECT_EQ(Read(target), "EN um\r\n\r\ndois\r\nEN tr\xeas\r\nEN quatro\r\n");
}

// Objects A and T through interactive mode, the keys typed at moments of the fake clock: a
// file into a file whose earlier text R removed, then the clipboard's first line added to
// that file; then a key during a file job, which asks "Interromper a tradução? " and stops
// on S after the lines already delivered.
TEST_F(TranslateFileTest, FileAndClipboardObjectsThroughInteractiveMode) {
  Translation().Interactive = true;  // as start-up sets it without arguments
  AnswerAfter(500);
  const std::string source = Source("um\ntr\xeas\n"), target = root_ + "/alvo.txt";
  std::ofstream(target, std::ios::binary) << "velho\r\n";
  console_.SetClipboard("gato\r\nrato");
  int64_t at = 0;
  // Each key 100 ms after the one before; `pause` more before it.
  auto keys = [&](std::initializer_list<std::string> texts, int64_t pause = 0) {
    at += pause;
    for (const std::string& text : texts) {
      at += 100;
      if (text == "Down") {
        console_.clock().AddAlarm(Now() + at, [this] { console_.PressKeyNow(kVkDown); });
      } else {
        TypeAt(at, text);
      }
    }
  };
  // Português para Inglês; a file to a file; R; two lines of 500 ms each; s for more.
  keys({"Down", "\r", "\r", "Down", "\r", "Down", "\r", source + "\r", target + "\r", "R"});
  keys({"s"}, 3000);
  // The clipboard to the same file, added to it (a), then no more.
  keys({"Down", "\r", "\r", "Down", "Down", "\r", "Down", "\r", target + "\r", "a"});
  keys({"n"}, 3000);
  RunInteractive();
  EXPECT_EQ(Read(target), "EN um\r\nEN tr\xeas\r\nEN gato\r\n");
  EXPECT_EQ(service_.phrases(), (Lines{"um", "tr\xeas", "gato"}));

  // A file to the screen (the kept target file is only added to: a); x while its second
  // line waits; S stops the job there.
  const std::string three = Source("um\ntr\xeas\nquatro\n", "tres.txt");
  at = 0;
  Forget();
  keys({"Down", "\r", "\r", "Down", "\r", "\r", three + "\r", "a"});
  keys({"x"}, 600);
  keys({"s"}, 1000);
  keys({"n"}, 3000);
  RunInteractive();
  const Names heard = Heard();
  const Names said(std::find(heard.begin(), heard.end(), SayKey("TRINTERR")), heard.end());
  ASSERT_FALSE(said.empty()) << "no question";
  EXPECT_EQ(said[1], L('s'));
  EXPECT_EQ(said[2], SayKey("TRDESIST"));
  EXPECT_EQ(service_.phrases().size(), 5u);  // "um" and "três" again, not "quatro"
}

// A target that fails in the middle of a line: that line is taken back, the user hears
// "Erro de arquivamento!", and the job stops with what was written before.
TEST_F(TranslateFileTest, AFailedWriteLosesNothingWritten) {
  const std::string target = root_ + "/out.txt";
  std::ofstream(target, std::ios::binary) << "antes\r\n";
  const std::string source = Source("um\ntr\xeas\nquatro\n");
  {
    FileSizeLimit limit(target, 7 + 7 + 3);  // "antes", "EN um" and three of the next line
    EXPECT_FALSE(TranslateFile(source, 'A', target));
  }
  EXPECT_EQ(Read(target), "antes\r\nEN um\r\n");
  EXPECT_EQ(service_.phrases(), (Lines{"um", "tr\xeas"}));
  EXPECT_EQ(Heard(),
            Join({{Say("Traduzindo 3 linhas.")}, Clicks(2), {SayKey("TRERRARQ")}, End(1, 0)}));

  // A target that cannot be created at all: nothing is made, the job stops at once.
  Forget();
  EXPECT_FALSE(TranslateFile(source, 'A', root_ + "/nada/out.txt"));
  EXPECT_FALSE(FileExists(root_ + "/nada"));
  EXPECT_EQ(Heard(),
            Join({{Say("Traduzindo 3 linhas.")}, Clicks(1), {SayKey("TRERRARQ")}, End(0, 0)}));
}

TEST_F(TranslateFileTest, ScreenLinesAreWrittenAndSpoken) {
  EXPECT_FALSE(TranslateFile(Source("um\ndois\n"), 'L', ""));
  EXPECT_EQ(Heard(), Join({{Say("Traduzindo 2 linhas.")},
                           Clicks(1),
                           {Say("EN um")},
                           Clicks(1),
                           {SayKey("TRERRO"), Say("500 Erro"), Say("dois")},
                           End(1, 1, "2.")}));
  EXPECT_EQ(console_.ScreenText(),
            "Traduzindo 2 linhas.\nEN um\n" + MessageText("TRERRO") +
                "\n500 Erro\ndois\nLinhas traduzidas: 1. Linhas com falha: 1.\n"
                "Falharam as linhas 2.");
}

TEST_F(TranslateFileTest, ClipboardGetsTheLinesAtTheEnd) {
  std::vector<std::string> handed;
  EXPECT_TRUE(TranslateFile(Source("um\n\ntr\xeas\n"), 'T', "", [&](std::string_view text) {
    handed.emplace_back(text);
    return true;
  }));
  EXPECT_EQ(handed, (Lines{"EN um\r\n\r\nEN tr\xeas"}));

  // Without a writer the lines replace the clipboard text.
  console_.SetClipboard("velho");
  Forget();
  EXPECT_TRUE(TranslateFile(Source("cinco\n"), 'T', ""));
  EXPECT_EQ(console_.Clipboard(), "EN cinco");
  EXPECT_EQ(Heard(),
            Join({{Say("Traduzindo 1 linha.")}, Clicks(1), {SayKey("TRTRANSF")}, End(1, 0)}));
}

// More than the clipboard can hold: the lines that fit go, and the user hears why the rest
// did not.
TEST_F(TranslateFileTest, ClipboardFullStopsTheJob) {
  std::string source;
  for (int i = 0; i < 70; ++i) source += std::string(997, 'a' + i % 26) + "\n";
  std::string handed;
  EXPECT_FALSE(TranslateFile(Source(source), 'T', "", [&](std::string_view text) {
    handed = text;
    return true;
  }));
  EXPECT_EQ(handed.size(), 64 * 1000 + 63 * 2u);  // 64 lines of "EN " and 997 letters
  EXPECT_LE(handed.size(), kMaxClipboardText);
  EXPECT_EQ(service_.phrases().size(), 65u);
  EXPECT_EQ(Heard().end()[-2], SayKey("TRLIMIT"));
}

TEST_F(TranslateFileTest, AnUnknownDestinationTranslatesNothing) {
  EXPECT_FALSE(TranslateFile(Source("um\n"), 'X', root_ + "/out.txt"));
  EXPECT_TRUE(service_.phrases().empty());
  EXPECT_FALSE(FileExists(root_ + "/out.txt"));
}

}  // namespace
}  // namespace tessaron
