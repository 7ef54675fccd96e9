/*
 * Checks the message catalogue against a separate UTF-8 copy, the rules keys follow, and the text
 * given for unknown keys. It also checks how SayMessage writes, speaks and shows messages. The
 * SayMessage fixture holds a RecordingVoice through a MessageVoiceScope for its whole life, so
 * calls reach the recorder and not speech. A headless console captures what is written, and a
 * Braille mirror receives what is shown. The death test drops the scope to show that a message
 * meant to be heard stops the process.
 */
#include "app/messages.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "base/cp1252.h"
#include "braille_display/braille_mirror.h"
#include "braille_display/fake_display.h"
#include "console/console.h"
#include "console/headless.h"

namespace tessaron {
namespace {

// The catalogue as the program's users know it, written here in UTF-8 so that the cp1252
// bytes of the program are checked against an independent copy.
TEST(MessageTextTest, EveryEntryExactly) {
  static const struct {
    const char* key;
    const char* text;
  } kCatalogue[] = {
      {"TRINIC", "TESSARON - Orvale - versão "},
      {"TRGOOGLE", "Tradução pelo Apertium ou pelo servidor indicado na configuração"},
      {"TRFIM", "Fim do Tessaron"},
      {"TRUSO1", "Uso: tessaron linguaorig linguadest arqorigem arqdestino"},
      {"TRUSO2", "Os códigos usados para as línguas são os do serviço de tradução (Apertium)"},
      {"TRUSO3", "PT = Português  EN = Inglês  SP = espanhol etc..."},
      {"TRENTER", "Tecle enter"},
      {"TRLINORG", "Selecione a língua original com as setas: "},
      {"TRLINDST", "Selecione a língua destino com as setas: "},
      {"TRDESIST", "Desistiu..."},
      {"TRTIPORI", "Escolha com as setas o objeto a traduzir: "},
      {"TREDICAO", "L - Linha de edição"},
      {"TREDITAV", "L - Linhas na tela"},
      {"TRTRARQ", "A - Arquivo"},
      {"TRAREATR", "T - Área de transferência"},
      {"TRTIPDST", "Escolha com as setas o destino: "},
      {"TRINFARQ", "Informe o nome do arquivo a traduzir:"},
      {"TRINFGER", "Informe o nome do arquivo a gerar:"},
      {"TRARQEXI", "Arquivo já existe, quer remover ou adicionar ao final? "},
      {"TRPOSPAR", "Posso paragrafar automaticamente? "},
      {"TRINITRD", "Iniciando a tradução"},
      {"TRTECFR1", "Tecle cada frase a traduzir."},
      {"TRTECFR2", "ESC termina."},
      {"TRTECFR3", "Use as setas para obter os detalhes da tradução."},
      {"TRTECFRA", "Tecle a frase:"},
      {"TREDIT", "Editore a resposta."},
      {"TRNOGOOG", "O serviço de tradução está inacessível."},
      {"TRMAIS", "Deseja fazer mais traduções? "},
      {"TRARQVAD", "Arquivado."},
      {"TRTRANSF", "Ok, transferido."},
      {"TRSUBADI", "Substitui ou adiciona?"},
      {"TRERRARQ", "Erro de arquivamento!"},
      {"TRARQNAO", "Arquivo não existe"},
      {"TRERRABR", "Erro ao abrir o arquivo!"},
      {"TRLIMIT", "Muito grande! A área de transferência excedeu 64000 letras."},
      {"TRERRO", "Erro no serviço de tradução, código:"},
      {"TRERTRAB", "Erro ao criar o arquivo de trabalho"},
      {"TRPARAG", "Parágrafo do erro:"},
      {"TRSELEC", "Tradução escolhida: "},
      {"TRPARA", " para "},
      {"TRTECENT", "Tecle enter "},
      {"TRINCOMP", "Resposta incompleta do serviço de tradução."},
      {"TRSRVNAO", "Não foi possível iniciar o serviço de tradução."},
      {"TRCFGNAO", "Não foi possível gravar a configuração; usando a da instalação."},
      {"TRTRADUZ", "Traduzindo "},
      {"TRLINHAS", " linhas."},
      {"TRLINHA", " linha."},
      {"TRINTERR", "Interromper a tradução? "},
      {"TRSEMSRV", "O tradutor não responde; as demais linhas ficam sem tradução."},
      {"TRLINTRD", "Linhas traduzidas: "},
      {"TRLINFAL", "Linhas com falha: "},
      {"TRFALLIN", "Falharam as linhas "},
      {"TRARQGRD", "Arquivo grande demais para traduzir: o limite é de 16 megabytes."},
      {"TRARQBIN", "Este arquivo não é de texto."},
      {"TRMESMOA", "O arquivo a gerar não pode ser o arquivo a traduzir."},
      {"TRERRAT", "Erro na área de transferência!"},
  };
  // Adding or removing a catalogue entry means updating this count and the table together.
  EXPECT_EQ(std::size(kCatalogue), 56u);
  // Utf8ToCp1252 turns each expected text into cp1252 bytes, so every byte of MessageText is
  // compared against the copy.
  for (const auto& m : kCatalogue) EXPECT_EQ(MessageText(m.key), Utf8ToCp1252(m.text)) << m.key;

  // MessageKeys lists the same keys, in the same order.
  std::vector<std::string_view> expected;
  for (const auto& m : kCatalogue) expected.push_back(m.key);
  // Order matters as well: MessageKeys must follow the catalogue's order, not merely list the same
  // keys.
  EXPECT_EQ(MessageKeys(), expected);
}

// A key names its recording (KEY.wav), so every key is a name of eight characters or fewer:
// "TR" and upper-case letters or digits.
TEST(MessageTextTest, EveryKeyIsARecordingName) {
  for (std::string_view key : MessageKeys()) {
    EXPECT_LE(key.size(), 8u) << key;
    EXPECT_TRUE(key.starts_with("TR")) << key;
    // Any character other than an upper-case ASCII letter or digit makes find_first_not_of return
    // a position instead of npos.
    EXPECT_EQ(key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), std::string::npos)
        << key;
  }
}

TEST(MessageTextTest, UnknownKeysAreNamed) {
  // MessageText compares bytes exactly, so a lower-case key, a trailing blank, the bare prefix,
  // the empty key and a longer name all miss. Each gives the invalid-message text followed by the
  // key as passed.
  for (const char* key : {"trfim", "TRFIM ", "TR", "", "TRINGLES"}) {
    EXPECT_EQ(MessageText(key), Utf8ToCp1252("--> Mensagem inválida: ") + key);
  }
}

// Records what SayMessage makes heard; `recordings` are the keys that have a wave file.
class RecordingVoice : public MessageVoice {
 public:
  bool RecordingExists(std::string_view name) override {
    // Every lookup is logged before the answer is given, so tests can count how often SayMessage
    // asks.
    looked_up.emplace_back(name);
    return recordings.count(std::string(name)) > 0;
  }
  void PlaySoundFile(std::string_view name) override {
    heard.push_back("play " + std::string(name));
  }
  void SpeakText(std::string_view text) override { heard.push_back("say " + std::string(text)); }

  std::set<std::string> recordings;
  std::vector<std::string> looked_up;
  std::vector<std::string> heard;
};

class SayMessageTest : public ::testing::Test {
 protected:
  // The scope is made in the constructor, so every test starts with a voice held. Because held_ is
  // declared after voice_, it is destroyed first, ending the scope before the voice it points to.
  SayMessageTest() : held_(std::make_unique<MessageVoiceScope>(&voice_)) {}
  HeadlessConsole console_;
  BrailleMirror braille_{nullptr};  // a message heard is shown there too
  RecordingVoice voice_;
  std::unique_ptr<MessageVoiceScope> held_;
};

TEST_F(SayMessageTest, CountZeroStaysOnTheLineAndSpeaks) {
  SayMessage("TRPARA", 0);
  EXPECT_EQ(console_.ScreenText(), " para");  // trailing blanks are not shown by ScreenText
  // " para " is six characters written from column 1, so the cursor stays on row 1 at column 7.
  // The trailing blank is still part of the spoken text.
  EXPECT_EQ(WhereX(), 7);
  EXPECT_EQ(WhereY(), 1);
  EXPECT_EQ(voice_.heard, std::vector<std::string>{"say  para "});
}

TEST_F(SayMessageTest, LineEndsFollowTheCount) {
  static const struct {
    int count;
    int row;
  } kCases[] = {{1, 2}, {2, 3}, {-1, 2}, {-2, 3}};
  for (const auto& c : kCases) {
    ClrScr();
    SayMessage("TRFIM", c.count);
    EXPECT_EQ(WhereY(), c.row) << c.count;
    EXPECT_EQ(WhereX(), 1) << c.count;
    EXPECT_EQ(console_.ScreenRow(1).substr(0, 15), "Fim do Tessaron");
  }
}

TEST_F(SayMessageTest, NegativeCountIsSilentEvenWithARecording) {
  voice_.recordings = {"TRGOOGLE"};
  // Even with the recording present, a negative count returns before the voice is consulted.
  SayMessage("TRGOOGLE", -2);
  EXPECT_EQ(console_.ScreenText(), MessageText("TRGOOGLE"));
  EXPECT_TRUE(voice_.heard.empty());
}

TEST_F(SayMessageTest, RecordingIsLookedUpOnEveryCall) {
  SayMessage("TRFIM", 0);
  // Three calls, with the recording absent, then present, then absent again, show that no answer
  // is kept between calls.
  voice_.recordings = {"TRFIM"};  // the installation drops TRFIM.wav in meanwhile
  SayMessage("TRFIM", 0);
  voice_.recordings.clear();
  SayMessage("TRFIM", 0);
  EXPECT_EQ(voice_.looked_up, (std::vector<std::string>{"TRFIM", "TRFIM", "TRFIM"}));
  EXPECT_EQ(voice_.heard,
            (std::vector<std::string>{"say Fim do Tessaron", "play TRFIM", "say Fim do Tessaron"}));
  EXPECT_EQ(console_.ScreenText(), "Fim do TessaronFim do TessaronFim do Tessaron");
}

// A message heard is on the Braille display, whole, also when its recording says it; one
// only written is not.
TEST_F(SayMessageTest, AMessageHeardIsShownOnTheBrailleDisplay) {
  // The mirror takes ownership of the display; the raw pointer is kept only to read its cells.
  auto* display = new FakeBrailleDisplay;
  BrailleMirror braille{std::unique_ptr<BrailleDisplay>(display)};
  display->Connect(16);
  PumpMessages();
  voice_.recordings = {"TRFIM"};
  SayMessage("TRFIM", 1);
  // The display is 16 cells wide, so the 15-character message is padded with one blank.
  EXPECT_EQ(display->Cells(), "Fim do Tessaron ");
  SayMessage("TRTECFRA", -1);
  // A message that is only written leaves the previous text on the display.
  EXPECT_EQ(display->Cells(), "Fim do Tessaron ");
  SayMessage("TRTECFRA", 0);
  // The 14-character prompt fills the 16 cells with two trailing blanks.
  EXPECT_EQ(display->Cells(), "Tecle a frase:  ");
}

TEST_F(SayMessageTest, UnknownKeyIsSaidLikeAnyMessage) {
  // An unknown key is still looked up as a recording, and with none found, its invalid-message
  // text is spoken.
  SayMessage("TRxyz", 1);
  const std::string text = Utf8ToCp1252("--> Mensagem inválida: TRxyz");
  EXPECT_EQ(console_.ScreenText(), text);
  EXPECT_EQ(voice_.looked_up, std::vector<std::string>{"TRxyz"});
  EXPECT_EQ(voice_.heard, std::vector<std::string>{"say " + text});
}

// A message only written needs no voice; one to be heard without a voice stops the program
// naming what is missing, instead of being written and never heard.
using SayMessageDeathTest = SayMessageTest;
TEST_F(SayMessageDeathTest, WithoutAVoiceOnlyAWrittenMessageGoesOn) {
  held_.reset();
  SayMessage("TRNOGOOG", -2);
  EXPECT_EQ(console_.ScreenText(), Utf8ToCp1252("O serviço de tradução está inacessível."));
  // Two line ends take the cursor from row 1 to row 3, showing that the written-only call ran to
  // its end without a voice.
  EXPECT_EQ(WhereY(), 3);
  EXPECT_DEATH(SayMessage("TRNOGOOG", 2), "no message voice is installed");
}

}  // namespace
}  // namespace tessaron
