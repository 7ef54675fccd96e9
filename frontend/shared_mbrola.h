// The MBROLA library as a shared object loaded at run time: ours (built from mbrola/) or any
// library with the same 23 entry points. It is looked for beside the program first, then in
// the installed library folder, then by bare name through the system's library search.
#ifndef TESSARON_FRONTEND_SHARED_MBROLA_H_
#define TESSARON_FRONTEND_SHARED_MBROLA_H_

#include <memory>
#include <string>
#include <vector>

#include "frontend/mbrola_library.h"

namespace tessaron::frontend {

// "libmbrola.so" (on Windows "mbrola.dll").
std::string MbrolaLibraryName();

// <program folder>/libmbrola.so, <program folder>/../lib/tessaron/libmbrola.so, and the
// bare name, in that order.
std::vector<std::string> MbrolaLibraryCandidates();

class SharedMbrola final : public MbrolaLibrary {
 public:
  // Bind loads the first candidate that opens; a path with a "/" is opened as it is, a bare
  // name through the system's search.
  explicit SharedMbrola(std::vector<std::string> candidates = MbrolaLibraryCandidates());
  ~SharedMbrola() override;
  SharedMbrola(const SharedMbrola&) = delete;
  SharedMbrola& operator=(const SharedMbrola&) = delete;

  // The first candidate that opens is the library: when it lacks any of the 23 entry points
  // it is unloaded and the binding fails, without trying the others.
  bool Bind() override;
  void Release() override;

  // While unbound these call nothing: Init and Read answer -1, LastError 1.
  int Init(const std::string& database) override;
  void SetNoError(int no_error) override;
  int Write(const std::string& line) override;
  void Flush() override;
  int Read(int16_t* samples, int capacity) override;
  void Close() override;
  void Reset() override;
  int LastError() override;

  // The file bound, for diagnosis; empty while unbound.
  const std::string& path() const { return path_; }

 private:
  struct EntryPoints;

  std::vector<std::string> candidates_;
  void* handle_ = nullptr;
  std::string path_;
  std::unique_ptr<EntryPoints> entry_;  // set only while bound
};

}  // namespace tessaron::frontend

#endif  // TESSARON_FRONTEND_SHARED_MBROLA_H_
