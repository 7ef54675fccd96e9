// The MBROLA synthesizer library as the front end uses it: bound at run time by name,
// then driven through the few entry points the front end calls. The real binding loads
// the shared library; tests use a recording double.
#ifndef TESSARON_FRONTEND_MBROLA_LIBRARY_H_
#define TESSARON_FRONTEND_MBROLA_LIBRARY_H_

#include <cstdint>
#include <string>

namespace tessaron::frontend {

class MbrolaLibrary {
 public:
  virtual ~MbrolaLibrary() = default;

  // Loads the library and resolves all 23 entry points by name. When any is missing the
  // library is released again and nothing stays bound.
  virtual bool Bind() = 0;
  // Unloads the library. Only after a successful Bind.
  virtual void Release() = 0;

  // The entry points the front end calls; valid only while bound.
  virtual int Init(const std::string& database) = 0;     // init_MBR: negative on failure
  virtual void SetNoError(int no_error) = 0;             // setNoError_MBR
  virtual int Write(const std::string& line) = 0;        // write_MBR: one line with CR LF
  virtual void Flush() = 0;                              // flush_MBR
  virtual int Read(int16_t* samples, int capacity) = 0;  // read_MBR: samples placed
  virtual void Close() = 0;                              // close_MBR
  virtual void Reset() = 0;                              // reset_MBR
  virtual int LastError() = 0;                           // lastError_MBR: 0 when none
};

}  // namespace tessaron::frontend

#endif  // TESSARON_FRONTEND_MBROLA_LIBRARY_H_
