/*
 * Builds a 256-entry table of cp1252 character names on first use, then answers lookups by byte.
 * Three UTF-8 lists feed it: the ASCII names for 32 to 126, a sparse list of signs between 128 and
 * 159, and the high names for 161 to 220. Codes 224 to 252 copy the entry 32 codes below them, so
 * small accented letters share their capital's name. Every other entry stays empty.
 */
#include "frontend/char_names.h"

#include <array>

#include "base/cp1252.h"

namespace tessaron::frontend {
namespace {

// Codes 32 to 126, written in UTF-8 here and turned into cp1252 once.
constexpr const char* kAscii[] = {
    "espaço",
    "exclamação",
    "aspas",
    "sustenido",
    "cifrão",
    "porcento",
    "é comercial",
    "apóstrofo",
    "abre parênteses",
    "fecha parênteses",
    "asterisco",
    "mais",
    "vírgula",
    "traço",
    "ponto",
    "barra",
    "zéro",
    "um",
    "dois",
    "três",
    "quatro",
    "cinco",
    "seis",
    "séte",
    "oito",
    "nóve",
    "dois pontos",
    "ponto e vírgula",
    "menor que",
    "igual",
    "maior que",
    "interrogação",
    "arrôba",
    "a",
    "bê",
    " sê",
    " dê",
    "é",
    "éfe",
    "jê",
    "agá",
    "i",
    "jóta",
    "cá",
    "éle",
    "ême",
    "êne",
    "ó",
    "pê",
    "quê",
    "érre",
    "ésse",
    "tê",
    "u",
    "vê",
    "dábliu",
    "xis",
    "ípsilon",
    "zê",
    "abre colchete",
    "barra invertida",
    "fecha colchete",
    "circunflexo",
    "sublinhado",
    "crase",
    "a",
    "bê",
    " sê",
    " dê",
    "é",
    "éfe",
    "jê",
    "agá",
    "i",
    "jota",
    "cá",
    "éle",
    "ême",
    "ene",
    "ó",
    "pê",
    "quê",
    "érre",
    "ésse",
    "tê",
    "u",
    "vê",
    "dábliu",
    "xis",
    "ípsilon",
    "zê",
    "abre chave",
    "barra vertical",
    "fecha chave",
    "til",
};
// Names are indexed by code minus 32, so the list must hold exactly 95 entries; one missing or
// extra name would shift every name after it.
static_assert(std::size(kAscii) == 126 - 32 + 1);

// Codes 161 to 220.
constexpr const char* kHigh[] = {
    "exclamação reversa",
    "centavos de dólar",
    "libras",
    "símbolo de moeda",
    "iene",
    "barra interrompida",
    "parágrafo",
    "trema",
    "copyright",
    "ordinal feminino",
    "Aspas esquerdas",
    "negação",
    "hífen",
    "Marca registrada",
    "mácron",
    "grau",
    "mais ou menos",
    "elevado ao quadrado",
    "elevado ao cubo",
    "acento agudo",
    "mi",
    "pi",
    "ponto no meio",
    "cedilha",
    "expoente um",
    "ordinal masculino",
    "aspas direitas",
    "um quarto",
    "um meio",
    "três quartos",
    "interrogação reversa",
    "A grave",
    "A agudo",
    "A circunflexo",
    "A com til",
    "A com trema",
    "A bola",
    "A É",
    "Cê cedilha",
    "É grave",
    "É agudo",
    "É circunflexo",
    "É com trema",
    "I grave",
    "I agudo",
    "I circunflexo",
    "I com trema",
    "Dê cortado",
    "N com til",
    "Ó grave",
    "Ó agudo",
    "Ó circunflexo",
    "Ó com til",
    "Ó tremado",
    "vezes",
    "Ó cortado",
    "U grave",
    "U agudo",
    "U circunflexo",
    "U com trema",
};
// Indexed by code minus 161, so exactly 60 entries, the last being code 220.
static_assert(std::size(kHigh) == 220 - 161 + 1);

// The signs cp1252 has from 128 to 159; its letters and marks there are read as plain
// letters and marks before they could be named.
constexpr struct {
  // A cp1252 byte; every value listed here lies between 128 and 159.
  int code;
  const char* name;
} kSigns[] = {
    {128, "euro"},    {134, "adaga"},    {135, "adaga dupla"}, {136, "circunflexo"},
    {137, "por mil"}, {149, "marcador"}, {152, "til"},         {153, "marca comercial"},
};

// The copy loop must run last: it reads codes 192 to 220, which the high-list loop fills. For
// example, 233 takes the name of 201, "É agudo".
std::array<std::string, 256> BuildNames() {
  std::array<std::string, 256> names;
  // Each name is converted to cp1252 once, here, so lookups never convert.
  for (int c = 32; c <= 126; ++c) names[c] = Utf8ToCp1252(kAscii[c - 32]);
  for (const auto& sign : kSigns) names[sign.code] = Utf8ToCp1252(sign.name);
  for (int c = 161; c <= 220; ++c) names[c] = Utf8ToCp1252(kHigh[c - 161]);
  for (int c = 224; c <= 252; ++c) names[c] = names[c - 32];
  return names;
}

}  // namespace

const std::string& CharName(unsigned char c) {
  // A function-local static, so it is built on the first call with thread-safe initialisation and
  // shared afterwards; the returned reference stays valid until the program ends.
  static const std::array<std::string, 256> names = BuildNames();
  return names[c];
}

}  // namespace tessaron::frontend
