// The 23 entry points of our MBROLA-compatible voice library, with C linkage, as a program
// that loads libmbrola.so by name finds them. The library holds one voice at a time.
//
// Return values: functions answering int give a negative number on failure and leave the
// reason in lastError_MBR / lastErrorStr_MBR. Errors stay until reset_MBR or init_MBR.
#ifndef TESSARON_MBROLA_ENTRY_POINTS_H_
#define TESSARON_MBROLA_ENTRY_POINTS_H_

#include <stdint.h>

#define TESSARON_MBROLA_EXPORT __attribute__((visibility("default")))

// Codes of lastError_MBR.
enum {
  kMbrNoError = 0,
  kMbrErrorDatabase = 1,        // the database cannot be read or is damaged
  kMbrErrorNotReady = 2,        // no database is open
  kMbrErrorUnknownPhoneme = 3,  // a phoneme the database does not have
  kMbrErrorMissingDiphone = 4,  // reported only while no-error mode is off
  kMbrErrorBadLine = 5,         // a phoneme line that cannot be read
  kMbrErrorBadArgument = 6,
};

// Sample formats of readtype_MBR.
enum {
  kMbrLinear16 = 0,  // signed 16-bit, as read_MBR
  kMbrLinear8 = 1,   // unsigned 8-bit, silence 128
  kMbrMuLaw = 2,     // 8-bit mu-law
  kMbrALaw = 3,      // 8-bit A-law
};

#ifdef __cplusplus
extern "C" {
#endif

// Opens the database file at `path` (closing any open one). 0, or negative on failure.
TESSARON_MBROLA_EXPORT int init_MBR(const char* path);
// The same, then `rename` ("old new old new ...") gives phonemes other names and `clone`
// ("existing copy ...") gives them second names. Negative when a name given is not known.
TESSARON_MBROLA_EXPORT int init_rename_MBR(const char* path, const char* rename, const char* clone);
TESSARON_MBROLA_EXPORT void close_MBR(void);
// Forgets every phoneme and sample not yet read, and the last error.
TESSARON_MBROLA_EXPORT int reset_MBR(void);
// Takes phoneme lines; a line is complete at its LF (a CR before it is ignored). 0 when all
// the lines were taken, negative when one of them had an error.
TESSARON_MBROLA_EXPORT int write_MBR(const char* text);
// Ends the utterance: an unfinished line is taken as complete and the last phoneme is
// followed by a pause. 0, or negative on an error.
TESSARON_MBROLA_EXPORT int flush_MBR(void);
// Up to `wanted` signed 16-bit mono samples at getFreq_MBR Hz; the number placed, 0 when
// none is ready, negative on failure.
TESSARON_MBROLA_EXPORT int read_MBR(int16_t* buffer, int wanted);
// The same in one of the formats above: `wanted` samples of 2 bytes (linear 16) or 1 byte.
TESSARON_MBROLA_EXPORT int readtype_MBR(void* buffer, int wanted, int type);
TESSARON_MBROLA_EXPORT int lastError_MBR(void);
// Copies the last error's text, cut to size - 1 characters and zero-terminated; answers the
// full text's length.
TESSARON_MBROLA_EXPORT int lastErrorStr_MBR(char* buffer, int size);
// With 1, a diphone missing from the database becomes silence of its length, unreported.
TESSARON_MBROLA_EXPORT void setNoError_MBR(int no_error);
TESSARON_MBROLA_EXPORT int getNoError_MBR(void);
// The rate the samples are declared at. The samples themselves are not changed: declared at
// another rate they play faster or slower, higher or lower.
TESSARON_MBROLA_EXPORT void setFreq_MBR(int frequency);
TESSARON_MBROLA_EXPORT int getFreq_MBR(void);
// Scales the samples; a ratio outside 0 to 100 is ignored.
TESSARON_MBROLA_EXPORT void setVolumeRatio_MBR(float ratio);
TESSARON_MBROLA_EXPORT float getVolumeRatio_MBR(void);
TESSARON_MBROLA_EXPORT void getVersion_MBR(char* buffer, int size);
// Line `index` (from 0) of the open database's description into `buffer` as
// lastErrorStr_MBR does; negative past the last line or with no database open.
TESSARON_MBROLA_EXPORT int getDatabaseInfo_MBR(char* buffer, int size, int index);
// Only the library's own phoneme-line reader exists: NULL selects it; anything else is
// refused with kMbrErrorBadArgument.
TESSARON_MBROLA_EXPORT int setParser_MBR(void* parser);
// A phone object: name, length in ms and pitch points, made and freed by the caller.
TESSARON_MBROLA_EXPORT void* init_Phone(const char* name, float length_ms);
// Removes its pitch points.
TESSARON_MBROLA_EXPORT void reset_Phone(void* phone);
TESSARON_MBROLA_EXPORT void close_Phone(void* phone);
// Adds a pitch point at `position` percent of the phone.
TESSARON_MBROLA_EXPORT void appendf0_Phone(void* phone, float position, float hz);

#ifdef __cplusplus
}
#endif

#endif  // TESSARON_MBROLA_ENTRY_POINTS_H_
