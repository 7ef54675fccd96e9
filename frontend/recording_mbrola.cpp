/*
 * Answers each MbrolaLibrary call by appending the call's name, and any argument, to calls, and
 * then returning the public field the test set. A test can then compare the exact order of calls
 * that a caller made.
 */
#include "frontend/recording_mbrola.h"

#include <algorithm>

namespace tessaron::frontend {

bool RecordingMbrola::Bind() {
  calls.push_back("Bind");
  return bind_result;
}
void RecordingMbrola::Release() { calls.push_back("Release"); }
int RecordingMbrola::Init(const std::string& database) {
  calls.push_back("Init " + database);
  return init_result;
}
void RecordingMbrola::SetNoError(int no_error) {
  calls.push_back("SetNoError " + std::to_string(no_error));
}
int RecordingMbrola::Write(const std::string& line) {
  calls.push_back("Write " + line);
  return 1;
}
void RecordingMbrola::Flush() { calls.push_back("Flush"); }
// Each Read takes the next queued count, capped at capacity. Queue {5} with capacity 3 fills three
// samples with 1 and logs "Read 3". An empty queue answers 0, and a negative count is returned
// without touching samples.
int RecordingMbrola::Read(int16_t* samples, int capacity) {
  int n = 0;
  if (!read_counts.empty()) {
    n = std::min(read_counts.front(), capacity);
    read_counts.pop_front();
  }
  if (n > 0) std::fill(samples, samples + n, int16_t{1});
  calls.push_back("Read " + std::to_string(n));
  return n;
}
void RecordingMbrola::Close() { calls.push_back("Close"); }
void RecordingMbrola::Reset() { calls.push_back("Reset"); }
int RecordingMbrola::LastError() {
  calls.push_back("LastError");
  return last_error;
}

}  // namespace tessaron::frontend
