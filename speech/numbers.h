// Numbers, the time and the date, spoken from recordings of whole Portuguese words, which
// sound better than diphones. The recordings live in the letters directory; their names are
// in speech/recording_names.h.
#ifndef TESSARON_SPEECH_NUMBERS_H_
#define TESSARON_SPEECH_NUMBERS_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace tessaron {

// n in Portuguese words, lower case and without accents except in the scale words
// (milhão, milhões, ...): 21 is "vinte e um", 1 000 is "mil " (with its blank), 2 000 001 is
// "dois milhões e um". Only the last 15 decimal digits of n count.
std::string NumberToWords(uint64_t n);

// Plays the recording of each word of `words` (as NumberToWords writes them) joined without
// gaps, and waits until they have sounded or a key stopped them. With `feminine` a last word
// "um" or "dois" is said "uma" or "duas" (hours). Words without a recording are skipped.
void SpeakNumberWords(std::string_view words, bool feminine);

// "quatorze horas", "uma hora um minuto": hours feminine, minutes masculine, and no minutes
// when there are none.
void SpeakTimeOf(int hours, int minutes);
// The clock's current time.
void SpeakTime();

// "Domingo, primeiro de Março de dois mil e nove": weekday, day, month and year.
void SpeakDateOf(int day, int month, int year);
// The clock's current date.
void SpeakDate();

}  // namespace tessaron

#endif  // TESSARON_SPEECH_NUMBERS_H_
