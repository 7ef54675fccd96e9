// A private Speech Dispatcher for tests: started on its own socket in a temporary directory,
// with one output module that runs espeak-ng into /dev/null (so no sound card is needed)
// and writes every text it is given, one per line, to spoken.txt. SPEECHD_ADDRESS points at
// it while it runs; the destructor stops it.
#ifndef TESSARON_ENGINES_PRIVATE_SPEECHD_H_
#define TESSARON_ENGINES_PRIVATE_SPEECHD_H_

#include <sys/types.h>

#include <string>
#include <vector>

namespace tessaron {

class PrivateSpeechd {
 public:
  PrivateSpeechd();
  ~PrivateSpeechd();
  PrivateSpeechd(const PrivateSpeechd&) = delete;
  PrivateSpeechd& operator=(const PrivateSpeechd&) = delete;

  // Starts the dispatcher and waits (up to 10 s) until its socket takes connections. False,
  // with *error set, when it cannot be had.
  bool Start(std::string* error);
  void Stop();

  // The texts the output module has been given so far, one per message.
  std::vector<std::string> Spoken() const;
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
  pid_t pid_ = -1;
};

}  // namespace tessaron

#endif  // TESSARON_ENGINES_PRIVATE_SPEECHD_H_
