/* Loaded into the program by bench/program_latency (LD_PRELOAD). SDL's disk audio driver
 * writes its file through stdio, whose 4096-byte buffer holds back each piece of sound until
 * the buffer is full: at 11 025 bytes a second that alone is 371 ms, which a sound card does
 * not add. Opened without a buffer, the capture file gets each device buffer when SDL hands
 * it over, so the bench times the program and not the capture. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef FILE* (*OpenFunction)(const char*, const char*);

static FILE* Unbuffered(FILE* file, const char* path) {
  const char* capture = getenv("SDL_DISKAUDIOFILE");
  if (file != NULL && capture != NULL && strcmp(path, capture) == 0) {
    setvbuf(file, NULL, _IONBF, 0);
  }
  return file;
}

FILE* fopen(const char* path, const char* mode) {
  OpenFunction real = (OpenFunction)dlsym(RTLD_NEXT, "fopen");
  return Unbuffered(real(path, mode), path);
}

FILE* fopen64(const char* path, const char* mode) {
  OpenFunction real = (OpenFunction)dlsym(RTLD_NEXT, "fopen64");
  return Unbuffered(real(path, mode), path);
}
