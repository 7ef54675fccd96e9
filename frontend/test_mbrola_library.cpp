// A small shared library with the MBROLA library's 23 entry points, for the loader's tests:
// each called entry point answers something that shows the call arrived with its arguments.
//   init_MBR: the length of the database path (-1 for an empty one);
//   write_MBR: keeps the line; a line starting with "?" is an error (5) unless no-error is
//   on; read_MBR: the kept line's bytes as samples, once; reset_MBR: forgets line and error.
// Built with TEST_MBROLA_WITHOUT_APPENDF0 it lacks appendf0_Phone.
// The entry points are found by name (dlsym), as in the real library; no header declares them.
#pragma GCC diagnostic ignored "-Wmissing-declarations"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

std::string pending;
int error = 0;
int no_error = 0;

}  // namespace

extern "C" {

int init_MBR(const char* database) {
  const int length = static_cast<int>(std::strlen(database));
  return length == 0 ? -1 : length;
}
int init_rename_MBR(const char*, void*, void*) { return 0; }
int write_MBR(const char* line) {
  pending = line;
  if (pending.starts_with("?") && no_error == 0) error = 5;
  return 1;
}
int flush_MBR() { return 1; }
int read_MBR(int16_t* samples, int capacity) {
  const int n = std::min(static_cast<int>(pending.size()), capacity);
  for (int i = 0; i < n; ++i) samples[i] = static_cast<int16_t>(pending[i]);
  pending.clear();
  return n;
}
int readtype_MBR(void*, int, int) { return 0; }
void close_MBR() {}
int reset_MBR() {
  pending.clear();
  error = 0;
  return 0;
}
int lastError_MBR() { return error; }
int lastErrorStr_MBR(char* buffer, int size) {
  if (size > 0) buffer[0] = '\0';
  return 0;
}
void setNoError_MBR(int on) { no_error = on; }
int getNoError_MBR() { return no_error; }
void setFreq_MBR(int) {}
int getFreq_MBR() { return 16000; }
void setVolumeRatio_MBR(float) {}
float getVolumeRatio_MBR() { return 1.0f; }
int getVersion_MBR(char* buffer, int size) {
  if (size > 0) buffer[0] = '\0';
  return 0;
}
int getDatabaseInfo_MBR(char* buffer, int size, int) {
  if (size > 0) buffer[0] = '\0';
  return 0;
}
void setParser_MBR(void*) {}
void* init_Phone(const char*, float) { return nullptr; }
void reset_Phone(void*) {}
void close_Phone(void*) {}
#ifndef TEST_MBROLA_WITHOUT_APPENDF0
void appendf0_Phone(void*, float, float) {}
#endif

}  // extern "C"
