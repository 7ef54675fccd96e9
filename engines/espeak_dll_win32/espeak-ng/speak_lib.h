// Our own declarations of the few espeak-ng entry points the espeak-ng adapter
// (engines/espeak_adapter.cpp) calls, written from the library's documentation for a Windows
// build, which has no espeak-ng headers. It stands where the adapter includes the library's
// header, so the adapter compiles unchanged; the calls go to libespeak-ng.dll beside the
// program, loaded at run time (engines/espeak_dll_win32.cpp).
#ifndef TESSARON_ENGINES_ESPEAK_DLL_WIN32_ESPEAK_NG_SPEAK_LIB_H_
#define TESSARON_ENGINES_ESPEAK_DLL_WIN32_ESPEAK_NG_SPEAK_LIB_H_

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// One voice as the library lists it: `languages` is a priority byte, then a language name,
// a zero, and so on (the adapter reads the first); gender 1 is male, 2 female.
typedef struct {
  const char* name;
  const char* languages;
  const char* identifier;
  unsigned char gender;
  unsigned char age;
  unsigned char variant;
  unsigned char xx1;
  int score;
  void* spare;
} espeak_VOICE;

// What a synthesis callback is handed besides the samples; the adapter never reads it.
typedef struct espeak_EVENT espeak_EVENT;

typedef enum {
  AUDIO_OUTPUT_PLAYBACK,
  AUDIO_OUTPUT_RETRIEVAL,
  AUDIO_OUTPUT_SYNCHRONOUS,
  AUDIO_OUTPUT_SYNCH_PLAYBACK
} espeak_AUDIO_OUTPUT;

typedef enum {
  EE_OK = 0,
  EE_INTERNAL_ERROR = -1,
  EE_BUFFER_FULL = 1,
  EE_NOT_FOUND = 2
} espeak_ERROR;

typedef enum {
  espeakSILENCE = 0,
  espeakRATE = 1,
  espeakVOLUME = 2,
  espeakPITCH = 3
} espeak_PARAMETER;

typedef enum { POS_CHARACTER = 1, POS_WORD, POS_SENTENCE } espeak_POSITION_TYPE;

#define espeakRATE_NORMAL 175
#define espeakINITIALIZE_DONT_EXIT 0x8000
#define espeakCHARS_UTF8 1

// Samples (count of them, or a null pointer at the end); answering 1 ends the synthesis.
typedef int(t_espeak_callback)(short* wav, int count, espeak_EVENT* events);

// The sample rate, or -1 when the library cannot start (here also when no DLL is found).
int espeak_Initialize(espeak_AUDIO_OUTPUT output, int buffer_ms, const char* path, int options);
const espeak_VOICE** espeak_ListVoices(espeak_VOICE* wanted);
espeak_ERROR espeak_SetVoiceByName(const char* name);
void espeak_SetSynthCallback(t_espeak_callback* callback);
espeak_ERROR espeak_SetParameter(espeak_PARAMETER parameter, int value, int relative);
int espeak_GetParameter(espeak_PARAMETER parameter, int current);
const char* espeak_Info(const char** path_data);
espeak_ERROR espeak_Synth(const void* text, size_t size, unsigned int position,
                          espeak_POSITION_TYPE position_type, unsigned int end_position,
                          unsigned int flags, unsigned int* unique_identifier, void* user_data);

#ifdef __cplusplus
}
#endif

#endif  // TESSARON_ENGINES_ESPEAK_DLL_WIN32_ESPEAK_NG_SPEAK_LIB_H_
