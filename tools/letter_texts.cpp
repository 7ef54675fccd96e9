#include "tools/letter_texts.h"

#include <set>

#include "base/cp1252.h"

namespace tessaron {
namespace {

// Names of the letters as a Brazilian reads them out; accents keep espeak-ng on the
// open vowels the names have ("éle", not "ele").
const char* const kLetterNames[26] = {
    "a",   "bê", "cê", "dê",  "e",    "éfe",  "gê", "agá", "i",  "jota",   "cá",  "éle",     "eme",
    "ene", "o",  "pê", "quê", "érre", "ésse", "tê", "u",   "vê", "dáblio", "xis", "ípsilon", "zê"};

// A word for each letter, to tell apart letters that sound alike.
const char* const kSpellingWords[26] = {
    "amor",   "bola",  "casa", "dado", "elefante", "faca",   "gato", "hotel",  "igreja",
    "janela", "quilo", "lua",  "mala", "navio",    "ovo",    "pato", "queijo", "rato",
    "sapo",   "tatu",  "uva",  "vaca", "uísque",   "xícara", "iate", "zebra"};

struct Named {
  int code;
  const char* text;
};

// Everything printable that is not a letter of A to Z.
const Named kSymbols[] = {
    {32, "espaço"},
    {33, "exclamação"},
    {34, "aspas"},
    {35, "cerquilha"},
    {36, "cifrão"},
    {37, "por cento"},
    {38, "e comercial"},
    {39, "apóstrofo"},
    {40, "abre parênteses"},
    {41, "fecha parênteses"},
    {42, "asterisco"},
    {43, "mais"},
    {44, "vírgula"},
    {45, "hífen"},
    {46, "ponto"},
    {47, "barra"},
    {48, "zero"},
    {49, "um"},
    {50, "dois"},
    {51, "três"},
    {52, "quatro"},
    {53, "cinco"},
    {54, "seis"},
    {55, "sete"},
    {56, "oito"},
    {57, "nove"},
    {58, "dois pontos"},
    {59, "ponto e vírgula"},
    {60, "menor que"},
    {61, "igual"},
    {62, "maior que"},
    {63, "interrogação"},
    {64, "arroba"},
    {91, "abre colchetes"},
    {92, "barra invertida"},
    {93, "fecha colchetes"},
    {94, "circunflexo"},
    {95, "sublinhado"},
    {96, "crase"},
    {123, "abre chaves"},
    {124, "barra vertical"},
    {125, "fecha chaves"},
    {126, "til"},
    {128, "euro"},
    {130, "vírgula baixa"},
    {131, "florim"},
    {132, "aspas baixas"},
    {133, "reticências"},
    {134, "adaga"},
    {135, "adaga dupla"},
    {136, "circunflexo"},
    {137, "por mil"},
    {138, "ésse com caron"},
    {139, "menor angular"},
    {140, "ó e ligados"},
    {142, "zê com caron"},
    {145, "abre aspas simples"},
    {146, "fecha aspas simples"},
    {147, "abre aspas"},
    {148, "fecha aspas"},
    {149, "marcador"},
    {150, "traço"},
    {151, "travessão"},
    {152, "til"},
    {153, "marca comercial"},
    {154, "ésse com caron"},
    {155, "maior angular"},
    {156, "ó e ligados"},
    {158, "zê com caron"},
    {159, "ípsilon com trema"},
    {160, "espaço"},
    {161, "exclamação invertida"},
    {162, "centavo"},
    {163, "libra"},
    {164, "moeda"},
    {165, "iene"},
    {166, "barra partida"},
    {167, "parágrafo"},
    {168, "trema"},
    {169, "copyright"},
    {170, "ordinal feminino"},
    {171, "abre aspas angulares"},
    {172, "negação"},
    {173, "hífen"},
    {174, "marca registrada"},
    {175, "mácron"},
    {176, "grau"},
    {177, "mais ou menos"},
    {178, "ao quadrado"},
    {179, "ao cubo"},
    {180, "acento agudo"},
    {181, "micro"},
    {182, "fim de parágrafo"},
    {183, "ponto médio"},
    {184, "cedilha"},
    {185, "um sobrescrito"},
    {186, "ordinal masculino"},
    {187, "fecha aspas angulares"},
    {188, "um quarto"},
    {189, "um meio"},
    {190, "três quartos"},
    {191, "interrogação invertida"},
    {198, "á e ligados"},
    {208, "éth"},
    {215, "vezes"},
    {216, "ó cortado"},
    {222, "thorn"},
    {223, "ésse alemão"},
    {230, "á e ligados"},
    {240, "éth"},
    {247, "dividido por"},
    {248, "ó cortado"},
    {254, "thorn"},
    // Keys that are spoken when typed, and the sign for a character that has no reading.
    {1, "símbolo"},
    {8, "retrocesso"},
    {9, "tab"},
    {13, "enter"},
    {27, "esc"},
};

// The accented letters 192 to 255 not named above: the plain letter and its accent.
const char* AccentName(char32_t c) {
  switch (c) {
    case U'À':
    case U'È':
    case U'Ì':
    case U'Ò':
    case U'Ù':
    case U'à':
    case U'è':
    case U'ì':
    case U'ò':
    case U'ù':
      return "grave";
    case U'Á':
    case U'É':
    case U'Í':
    case U'Ó':
    case U'Ú':
    case U'Ý':
    case U'á':
    case U'é':
    case U'í':
    case U'ó':
    case U'ú':
    case U'ý':
      return "agudo";
    case U'Â':
    case U'Ê':
    case U'Î':
    case U'Ô':
    case U'Û':
    case U'â':
    case U'ê':
    case U'î':
    case U'ô':
    case U'û':
      return "circunflexo";
    case U'Ã':
    case U'Ñ':
    case U'Õ':
    case U'ã':
    case U'ñ':
    case U'õ':
      return "til";
    case U'Ä':
    case U'Ë':
    case U'Ï':
    case U'Ö':
    case U'Ü':
    case U'ä':
    case U'ë':
    case U'ï':
    case U'ö':
    case U'ü':
    case U'ÿ':
      return "trema";
    case U'Å':
    case U'å':
      return "com anel";
    case U'Ç':
    case U'ç':
      return "cedilha";
    default:
      return nullptr;
  }
}

char BaseLetter(char32_t c) {
  static const std::u32string kFrom = U"ÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝàáâãäåçèéêëìíîïñòóôõöùúûüýÿ";
  static const std::string kTo = "aaaaaaceeeeiiiinooooouuuuyaaaaaaceeeeiiiinooooouuuuyy";
  size_t at = kFrom.find(c);
  return at == std::u32string::npos ? '\0' : kTo[at];
}

// "á agudo", "cê cedilha": the text for a letter with a diacritic.
std::string AccentedLetterText(unsigned char code) {
  char32_t c = Cp1252ToCodePoint(code);
  const char* accent = AccentName(c);
  char base = BaseLetter(c);
  if (accent == nullptr || base == '\0') return "";
  // Before the accent's name a lone vowel would be read as an article or a conjunction.
  std::string letter = base == 'a'   ? "á"
                       : base == 'e' ? "é"
                       : base == 'o' ? "ó"
                                     : kLetterNames[base - 'a'];
  return letter + " " + accent;
}

// The words of numbers, time and date, and the fixed phrases of speech routing and the line
// editor, by recording name.
struct Word {
  const char* name;
  const char* text;
};
constexpr Word kWords[] = {
    // Number words, named "_" + the word without accents, cut to eight characters.
    {"_zero", "zero"},
    {"_um", "um"},
    {"_uma", "uma"},
    {"_dois", "dois"},
    {"_duas", "duas"},
    {"_tres", "três"},
    {"_quatro", "quatro"},
    {"_cinco", "cinco"},
    {"_seis", "seis"},
    {"_sete", "sete"},
    {"_oito", "oito"},
    {"_nove", "nove"},
    {"_dez", "dez"},
    {"_onze", "onze"},
    {"_doze", "doze"},
    {"_treze", "treze"},
    {"_quatorz", "quatorze"},
    {"_quinze", "quinze"},
    {"_dezesse", "dezesseis"},
    {"_dezeset", "dezessete"},
    {"_dezoito", "dezoito"},
    {"_dezenov", "dezenove"},
    {"_vinte", "vinte"},
    {"_trinta", "trinta"},
    {"_quarent", "quarenta"},
    {"_cinquen", "cinquenta"},
    {"_sessent", "sessenta"},
    {"_setenta", "setenta"},
    {"_oitenta", "oitenta"},
    {"_noventa", "noventa"},
    {"_cem", "cem"},
    {"_cento", "cento"},
    {"_duzento", "duzentos"},
    {"_trezent", "trezentos"},
    {"_quatroc", "quatrocentos"},
    {"_quinhen", "quinhentos"},
    {"_seiscen", "seiscentos"},
    {"_setecen", "setecentos"},
    {"_oitocen", "oitocentos"},
    {"_novecen", "novecentos"},
    {"_mil", "mil"},
    {"_milhao", "milhão"},
    {"_milhoes", "milhões"},
    {"_bilhao", "bilhão"},
    {"_bilhoes", "bilhões"},
    {"_trilhao", "trilhão"},
    {"_trilhoe", "trilhões"},
    // The joining "e" of numbers and dates is said [i].
    {"_e", "i"},
    // Time and date.
    {"_hora", "hora"},
    {"_horas", "horas"},
    {"_minuto", "minuto"},
    {"_minutos", "minutos"},
    {"_primeir", "primeiro"},
    {"_de", "de"},
    {"_Domingo", "domingo"},
    {"_Segunda", "segunda-feira"},
    {"_Terca", "terça-feira"},
    {"_Quarta", "quarta-feira"},
    {"_Quinta", "quinta-feira"},
    {"_Sexta", "sexta-feira"},
    {"_Sabado", "sábado"},
    {"_Janeiro", "janeiro"},
    {"_Feverei", "fevereiro"},
    {"_Marco", "março"},
    {"_Abril", "abril"},
    {"_Maio", "maio"},
    {"_Junho", "junho"},
    {"_Julho", "julho"},
    {"_Agosto", "agosto"},
    {"_Setembr", "setembro"},
    {"_Outubro", "outubro"},
    {"_Novembr", "novembro"},
    {"_Dezembr", "dezembro"},
    // Speech routing and the line editor.
    {"_MENOS", "menos"},
    {"_DEL", "apagado"},
    {"_VELOC", "velocidade"},
    {"_FALACI", "fala acionada"},
    {"_FALDLG", "fala desligada"},
    {"_APFCPO", "apagado até o fim do campo"},
    {"_APICPO", "apagado o início do campo"},
    {"_CPOAPA", "campo apagado"},
};

// The symbols, each under "_" and its code; the codes they take.
std::set<int> AddSymbols(std::vector<RecordingText>* out) {
  std::set<int> named;
  for (const Named& s : kSymbols) {
    out->push_back({"_" + std::to_string(s.code), s.text});
    named.insert(s.code);
  }
  return named;
}

// Each letter, capital and small, by its name, and spelt out ("_FON": the name and a word
// that begins with it).
void AddLetters(std::vector<RecordingText>* out) {
  for (int i = 0; i < 26; ++i) {
    out->push_back({"_" + std::to_string('A' + i), kLetterNames[i]});
    out->push_back({"_" + std::to_string('a' + i), kLetterNames[i]});
    std::string spelling = std::string(kLetterNames[i]) + ", de " + kSpellingWords[i];
    out->push_back({"_FON" + std::to_string('A' + i), spelling});
    out->push_back({"_FON" + std::to_string('a' + i), spelling});
  }
}

// The accented letters of cp1252 that no symbol has taken, said and spelt alike.
void AddAccentedLetters(const std::set<int>& named, std::vector<RecordingText>* out) {
  for (int code = 192; code <= 255; ++code) {
    if (named.count(code) != 0) continue;
    std::string text = AccentedLetterText(static_cast<unsigned char>(code));
    if (text.empty()) continue;
    out->push_back({"_" + std::to_string(code), text});
    out->push_back({"_FON" + std::to_string(code), text});
  }
}

}  // namespace

std::vector<RecordingText> LetterDirectoryTexts() {
  std::vector<RecordingText> out;
  const std::set<int> named = AddSymbols(&out);
  AddLetters(&out);
  AddAccentedLetters(named, &out);
  for (const Word& w : kWords) out.push_back({w.name, w.text});
  return out;
}

std::vector<ToneName> ToneNames() {
  std::vector<ToneName> out;
  for (char c = '0'; c <= '9'; ++c) out.push_back({std::string("dtmf_") + c, c});
  out.push_back({"dtmf_X", '*'});
  out.push_back({"dtmf_#", '#'});
  return out;
}

}  // namespace tessaron
