// Every recording that speech routing and the spoken numbers, time and date ask for by name.
// The data generator makes one wave file (8-bit mono, 11 025 Hz, 44-byte header) for each
// of these names in the letters directory, spelled exactly as here: file names are
// case-sensitive on this system.
//
//   letters directory + name + ".wav"
//
// Not listed here because they are made from a rule rather than a fixed word:
//   - one recording per character code, "_" + decimal code ("_65" for A, "_97" for a,
//     "_46" for the full stop), used by SpeakLetter for letters, digits and symbols;
//   - the telephone tones "dtmf_0" .. "dtmf_9", "dtmf_X" (the star) and "dtmf_#".
#ifndef TESSARON_SPEECH_RECORDING_NAMES_H_
#define TESSARON_SPEECH_RECORDING_NAMES_H_

namespace tessaron::recording {

// Speech routing.
inline constexpr const char kLeadingZero[] = "_zero";
inline constexpr const char kMinus[] = "_MENOS";

// Time and date words.
inline constexpr const char kHour[] = "_hora";
inline constexpr const char kHours[] = "_horas";
inline constexpr const char kMinute[] = "_minuto";
inline constexpr const char kMinutes[] = "_minutos";
inline constexpr const char kFirstOfMonth[] = "_primeir";
inline constexpr const char kOf[] = "_de";
inline constexpr const char kAnd[] = "_e";

// Sunday first.
inline constexpr const char* kWeekdays[7] = {
    "_Domingo", "_Segunda", "_Terca", "_Quarta", "_Quinta", "_Sexta", "_Sabado",
};

// January first; "_" and the first seven letters of the month.
inline constexpr const char* kMonths[12] = {
    "_Janeiro", "_Feverei", "_Marco",   "_Abril",   "_Maio",    "_Junho",
    "_Julho",   "_Agosto",  "_Setembr", "_Outubro", "_Novembr", "_Dezembr",
};

// The number words, named "_" + the word without accents, cut to 8 characters in all;
// "dezessete" is recorded as "_dezeset" so that it does not share "_dezesse" with
// "dezesseis". "_uma" and "_duas" are the feminine forms used for hours.
inline constexpr const char* kNumberWords[] = {
    "_zero",    "_um",      "_uma",     "_dois",    "_duas",    "_tres",    "_quatro",  "_cinco",
    "_seis",    "_sete",    "_oito",    "_nove",    "_dez",     "_onze",    "_doze",    "_treze",
    "_quatorz", "_quinze",  "_dezesse", "_dezeset", "_dezoito", "_dezenov", "_vinte",   "_trinta",
    "_quarent", "_cinquen", "_sessent", "_setenta", "_oitenta", "_noventa", "_cem",     "_cento",
    "_duzento", "_trezent", "_quatroc", "_quinhen", "_seiscen", "_setecen", "_oitocen", "_novecen",
    "_mil",     "_milhao",  "_milhoes", "_bilhao",  "_bilhoes", "_trilhao", "_trilhoe", "_e",
};

}  // namespace tessaron::recording

#endif  // TESSARON_SPEECH_RECORDING_NAMES_H_
