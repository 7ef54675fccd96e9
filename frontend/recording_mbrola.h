// A stand-in for the MBROLA library that logs every call, in order, as text
// ("Bind", "Init br4", "Write a 100", ...) and answers what the test sets.
#ifndef TESSARON_FRONTEND_RECORDING_MBROLA_H_
#define TESSARON_FRONTEND_RECORDING_MBROLA_H_

#include <deque>
#include <string>
#include <vector>

#include "frontend/mbrola_library.h"

namespace tessaron::frontend {

class RecordingMbrola final : public MbrolaLibrary {
 public:
  bool Bind() override;
  void Release() override;
  int Init(const std::string& database) override;
  void SetNoError(int no_error) override;
  int Write(const std::string& line) override;
  void Flush() override;
  int Read(int16_t* samples, int capacity) override;
  void Close() override;
  void Reset() override;
  int LastError() override;

  // What the next calls answer.
  bool bind_result = true;
  int init_result = 0;
  int last_error = 0;
  // Samples each Read delivers (each sample is 1; a negative count is a failed read); 0
  // once empty.
  std::deque<int> read_counts;

  std::vector<std::string> calls;
};

}  // namespace tessaron::frontend

#endif  // TESSARON_FRONTEND_RECORDING_MBROLA_H_
