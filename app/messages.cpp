#include "app/messages.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "braille_display/focus.h"
#include "console/console.h"

namespace tessaron {
namespace {

struct Message {
  std::string_view key;
  std::string_view text;  // cp1252
};

// Texts as cp1252 bytes; leading and trailing blanks belong to them.
constexpr Message kCatalogue[] = {
    {"TRINIC", "TESSARON - Orvale - vers\xe3o "},
    // What translates: the local service (Apertium) or the server the settings name.
    {"TRGOOGLE", "Tradu\xe7\xe3o pelo Apertium ou pelo servidor indicado na configura\xe7\xe3o"},
    {"TRFIM", "Fim do Tessaron"},
    {"TRUSO1", "Uso: tessaron linguaorig linguadest arqorigem arqdestino"},
    {"TRUSO2",
     "Os c\xf3"
     "digos usados para as l\xednguas s\xe3o os do servi\xe7o de tradu\xe7\xe3o (Apertium)"},
    {"TRUSO3", "PT = Portugu\xeas  EN = Ingl\xeas  SP = espanhol etc..."},
    {"TRENTER", "Tecle enter"},
    {"TRLINORG", "Selecione a l\xedngua original com as setas: "},
    {"TRLINDST", "Selecione a l\xedngua destino com as setas: "},
    {"TRDESIST", "Desistiu..."},
    {"TRTIPORI", "Escolha com as setas o objeto a traduzir: "},
    {"TREDICAO", "L - Linha de edi\xe7\xe3o"},
    {"TREDITAV", "L - Linhas na tela"},
    {"TRTRARQ", "A - Arquivo"},
    {"TRAREATR", "T - \xc1rea de transfer\xeancia"},
    {"TRTIPDST", "Escolha com as setas o destino: "},
    {"TRINFARQ", "Informe o nome do arquivo a traduzir:"},
    {"TRINFGER", "Informe o nome do arquivo a gerar:"},
    {"TRARQEXI", "Arquivo j\xe1 existe, quer remover ou adicionar ao final? "},
    {"TRPOSPAR", "Posso paragrafar automaticamente? "},
    {"TRINITRD", "Iniciando a tradu\xe7\xe3o"},
    {"TRTECFR1", "Tecle cada frase a traduzir."},
    {"TRTECFR2", "ESC termina."},
    {"TRTECFR3", "Use as setas para obter os detalhes da tradu\xe7\xe3o."},
    {"TRTECFRA", "Tecle a frase:"},
    {"TREDIT", "Editore a resposta."},
    // The service is Apertium or the server the settings name, never Google's: these texts
    // say "the translation service" (their keys keep their old names, which recordings use).
    {"TRNOGOOG", "O servi\xe7o de tradu\xe7\xe3o est\xe1 inacess\xedvel."},
    {"TRMAIS",
     "Deseja fazer mais tradu\xe7\xf5"
     "es? "},
    {"TRARQVAD", "Arquivado."},
    {"TRTRANSF", "Ok, transferido."},
    {"TRSUBADI", "Substitui ou adiciona?"},
    {"TRERRARQ", "Erro de arquivamento!"},
    {"TRARQNAO", "Arquivo n\xe3o existe"},
    {"TRERRABR", "Erro ao abrir o arquivo!"},
    {"TRLIMIT", "Muito grande! A \xe1rea de transfer\xeancia excedeu 64000 letras."},
    {"TRERRO",
     "Erro no servi\xe7o de tradu\xe7\xe3o, c\xf3"
     "digo:"},
    {"TRERTRAB", "Erro ao criar o arquivo de trabalho"},
    {"TRPARAG", "Par\xe1grafo do erro:"},
    {"TRSELEC", "Tradu\xe7\xe3o escolhida: "},
    {"TRPARA", " para "},
    {"TRTECENT", "Tecle enter "},
    // Said when the service's answer was cut short (a time bound, or a closed connection).
    {"TRINCOMP", "Resposta incompleta do servi\xe7o de tradu\xe7\xe3o."},
    // Said at start-up when the program could not start its own translation service.
    {"TRSRVNAO", "N\xe3o foi poss\xedvel iniciar o servi\xe7o de tradu\xe7\xe3o."},
    // Said at start-up when the configuration could not be installed in the user's home:
    // the installation's settings are used for this run.
    {"TRCFGNAO",
     "N\xe3o foi poss\xedvel gravar a configura\xe7\xe3o; usando a da instala\xe7\xe3o."},
    // The file job: its start, the question a key asks, its end, and the sources it refuses.
    {"TRTRADUZ", "Traduzindo "},
    {"TRLINHAS", " linhas."},
    {"TRLINHA", " linha."},
    {"TRINTERR", "Interromper a tradu\xe7\xe3o? "},
    {"TRSEMSRV", "O tradutor n\xe3o responde; as demais linhas ficam sem tradu\xe7\xe3o."},
    {"TRLINTRD", "Linhas traduzidas: "},
    {"TRLINFAL", "Linhas com falha: "},
    {"TRFALLIN", "Falharam as linhas "},
    {"TRARQGRD", "Arquivo grande demais para traduzir: o limite \xe9 de 16 megabytes."},
    {"TRARQBIN", "Este arquivo n\xe3o \xe9 de texto."},
    // Said when the file to translate is named as the file to generate (or to remove): the
    // user's text would be lost.
    {"TRMESMOA", "O arquivo a gerar n\xe3o pode ser o arquivo a traduzir."},
    // Said instead of "Ok, transferido." when the clipboard would not take the text.
    {"TRERRAT", "Erro na \xe1rea de transfer\xeancia!"},
};

}  // namespace

std::string MessageText(std::string_view key) {
  for (const Message& m : kCatalogue) {
    if (m.key == key) return std::string(m.text);
  }
  return "--> Mensagem inv\xe1lida: " + std::string(key);
}

std::vector<std::string_view> MessageKeys() {
  std::vector<std::string_view> keys;
  for (const Message& m : kCatalogue) keys.push_back(m.key);
  return keys;
}

void SayMessage(std::string_view key, int count) {
  const std::string text = MessageText(key);
  // On the screen before anything is heard.
  WriteString(text);
  for (int64_t i = std::abs(static_cast<int64_t>(count)); i > 0; --i) WriteString("\r\n");
  if (count < 0) return;
  MessageVoice& message_voice = Current<MessageVoice>::Required("message voice");
  ShowSpokenOnBraille(text);  // also when a recording says it
  if (message_voice.RecordingExists(key)) {
    message_voice.PlaySoundFile(key);
  } else {
    message_voice.SpeakText(text);
  }
}

}  // namespace tessaron
