/*
 * Runs a private Speech Dispatcher for tests. The constructor makes a unique temporary folder, and
 * Start writes a configuration with one generic module into it. Start then spawns the dispatcher
 * on a socket in that folder, polls until the socket takes connections and exports its address.
 * Stop ends the process and removes the address variable, and the destructor stops it and deletes
 * the folder. Spoken reads back the texts the module logged.
 */
#include "engines/private_speechd.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

// posix_spawnp receives the program's own environment, so the child searches the same PATH.
extern char** environ;

namespace tessaron {
namespace {

// A successful connect is the readiness test; the connection is closed straight away.
bool SocketAnswers(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // At most the buffer size minus one is copied, and the zeroed address keeps the path terminated.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return ok;
}

}  // namespace

PrivateSpeechd::PrivateSpeechd() {
  char pattern[] = "/tmp/tessaron-speechd-XXXXXX";
  // mkdtemp fills in the X's in place; on failure dir_ stays empty and Start reports it.
  if (mkdtemp(pattern) != nullptr) dir_ = pattern;
}

PrivateSpeechd::~PrivateSpeechd() {
  Stop();
  if (!dir_.empty()) {
    std::error_code ignored;
    // The error-code form makes a failed removal return an error instead of throwing from the
    // destructor.
    std::filesystem::remove_all(dir_, ignored);
  }
}

bool PrivateSpeechd::Start(std::string* error) {
  if (dir_.empty()) {
    *error = "no temporary directory";
    return false;
  }
  std::filesystem::create_directories(dir_ + "/conf/modules");
  std::filesystem::create_directories(dir_ + "/log");
  {
    std::ofstream conf(dir_ + "/conf/speechd.conf");
    conf << "LogLevel 3\n"
         << "AddModule \"test-voices\" \"sd_generic\" \"test-voices.conf\"\n"
         << "DefaultModule test-voices\n"
         // The module opens the audio output at start; ALSA's null device needs no card.
         << "AudioOutputMethod \"alsa\"\n"
         << "AudioALSADevice \"null\"\n";
    std::ofstream module(dir_ + "/conf/modules/test-voices.conf");
    // Each text is first appended as one line to spoken.txt, then spoken by espeak-ng into
    // /dev/null with the voice and rate the dispatcher substitutes.
    module << "GenericExecuteSynth \"printf '%s\\\\n' \\'$DATA\\' >> " << dir_
           << "/spoken.txt; printf %s \\'$DATA\\' | espeak-ng -v $VOICE -s $RATE --stdin -w "
              "/dev/null\"\n"
           << "GenericRateAdd 175\nGenericRateMultiply 1\nGenericRateForceInteger 1\n"
           << "AddVoice \"pt-BR\" \"FEMALE1\" \"pt-br\"\n"
           << "AddVoice \"pt-BR\" \"FEMALE2\" \"pt-br+f2\"\n"
           << "AddVoice \"en-US\" \"MALE1\" \"en-us\"\n"
           << "AddVoice \"de\" \"CHILD_MALE\" \"de\"\n"
           << "DefaultVoice \"pt-br\"\n";
  }
  const std::string socket_path = dir_ + "/socket";
  const std::string conf_dir = dir_ + "/conf";
  const std::string log_dir = dir_ + "/log";
  std::vector<std::string> args = {
      "speech-dispatcher", "-s", "-t",        "0",  "-C",   conf_dir, "-c",
      "unix_socket",       "-S", socket_path, "-L", log_dir};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must outlive the spawn call.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output goes to log/stdout, and standard error is duplicated onto it.
  posix_spawn_file_actions_addopen(&actions, 1, (log_dir + "/stdout").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const int spawned =
      posix_spawnp(&pid_, "speech-dispatcher", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    // Back to -1, so Stop does nothing for a process that was never started.
    pid_ = -1;
    *error = std::string("speech-dispatcher could not be started: ") + std::strerror(spawned);
    return false;
  }
  // 200 tries 50 ms apart give the 10 s limit that the error message names.
  for (int i = 0; i < 200; ++i) {
    if (SocketAnswers(socket_path)) {
      setenv("SPEECHD_ADDRESS", ("unix_socket:" + socket_path).c_str(), 1);
      return true;
    }
    int status;
    // A child that has already exited is reaped and reported here, instead of waiting out the
    // whole limit.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      *error = "speech-dispatcher ended at start; see " + log_dir;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  *error = "speech-dispatcher did not open its socket within 10 s";
  // Ends the dispatcher that never opened its socket.
  Stop();
  return false;
}

void PrivateSpeechd::Stop() {
  if (pid_ <= 0) return;
  // SIGTERM is sent first, then up to 100 polls 20 ms apart, about 2 s, before SIGKILL and a
  // blocking wait.
  kill(pid_, SIGTERM);
  int status;
  for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // If the loop already reaped the child, this call finds no such child and returns -1, not 0, so
  // no kill follows.
  if (waitpid(pid_, &status, WNOHANG) == 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
  pid_ = -1;
  unsetenv("SPEECHD_ADDRESS");
}

std::vector<std::string> PrivateSpeechd::Spoken() const {
  std::vector<std::string> lines;
  std::ifstream in(dir_ + "/spoken.txt");
  // A missing file gives an empty list, since the stream fails on its first read.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace tessaron
