// The tessaron program as users start it: the real binary in a pipe (plain lines out, key
// bytes in), its sound captured by SDL's disk audio driver, its configuration in a private
// family directory, and the real translation service on loopback (or none at all).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/paths.h"
#include "base/percent_decode.h"
#include "console/x_server_testing.h"
#include "service/service_process.h"
#include "service/service_testing.h"

extern char** environ;

namespace tessaron {
namespace {

using Clock = std::chrono::steady_clock;
// Every wait for the program is bounded by this, whatever it does.
constexpr auto kRunLimit = std::chrono::seconds(120);

// A stand-in for the translation service on loopback: it answers every request at once with
// "[phrase]" as the translation and keeps the phrases it was asked for, in order.
class EchoTranslator final {
 public:
  EchoTranslator() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(fd_, 16) != 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      return;
    }
    port_ = ntohs(addr.sin_port);
    server_ = std::thread([this] { Serve(); });
  }
  ~EchoTranslator() {
    stop_ = true;
    if (server_.joinable()) server_.join();
    if (fd_ >= 0) close(fd_);
  }
  uint16_t port() const { return port_; }
  std::vector<std::string> phrases() {
    std::lock_guard<std::mutex> lock(mutex_);
    return phrases_;
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd listening{fd_, POLLIN, 0};
      if (poll(&listening, 1, 50) <= 0) continue;
      int client = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      std::string request;
      char buffer[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd p{client, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0) break;
        ssize_t n = read(client, buffer, sizeof buffer);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
      }
      const size_t from = request.find("text=");
      std::string phrase;
      if (from != std::string::npos) {
        const size_t to = request.find('&', from);
        phrase = PercentDecode(request.substr(from + 5, to - from - 5)).value_or("");
        if (phrase.starts_with("@#@")) phrase.erase(0, 3);
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        phrases_.push_back(phrase);
      }
      const std::string answer =
          "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=UTF-8\r\n\r\n<span>@ # @ [" +
          phrase + "]</span>";
      (void)!send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
      close(client);
    }
  }

  int fd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::string> phrases_;
  std::thread server_;
};

// Where the program's standard input comes from.
enum class Input { kPipe, kDevNull, kClosed };

// One run of the program with its standard input and output on pipes.
class ProgramRun final {
 public:
  // SDL's notes on standard error go to dir/stderr.txt.
  ProgramRun(const std::string& dir, const std::vector<std::string>& args,
             const std::vector<std::string>& env_changes, Input input = Input::kPipe,
             const std::string& program = TESSARON_PROGRAM_BINARY) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      std::string var = *e;
      bool replaced = var.starts_with("DISPLAY=") || var.starts_with("WAYLAND_DISPLAY=");
      for (const std::string& change : env_changes) {
        replaced |= var.starts_with(change.substr(0, change.find('=') + 1));
      }
      if (!replaced) env.push_back(var);
    }
    env.insert(env.end(), env_changes.begin(), env_changes.end());
    std::vector<std::string> argv_s = {program};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (std::string& a : argv_s) argv.push_back(a.data());
    for (std::string& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      int err = open((dir + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (err >= 0) dup2(err, 2);
      if (input == Input::kPipe) dup2(in[0], 0);
      if (input == Input::kDevNull) dup2(open("/dev/null", O_RDONLY | O_CLOEXEC), 0);
      if (input == Input::kClosed) close(0);
      if (chdir(dir.c_str()) != 0) _exit(127);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_program_ = in[1];
    from_program_ = out[0];
    signal(SIGPIPE, SIG_IGN);
  }
  ~ProgramRun() {
    if (pid_ > 0 && exit_code_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (to_program_ >= 0) close(to_program_);
    if (from_program_ >= 0) close(from_program_);
  }

  bool started() const { return pid_ > 0; }
  const std::string& output() const { return output_; }

  // Reads the program's output until `text` has appeared after `from` (true), the output
  // ends or the run's time is up (false).
  bool WaitFor(const std::string& text, size_t from = 0) {
    while (output_.find(text, from) == std::string::npos) {
      if (!ReadSome()) return false;
    }
    return true;
  }
  // Writes all of `bytes`, reading the program's output meanwhile so neither side blocks.
  void Type(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size() && to_program_ >= 0) {
      pollfd fds[2] = {{to_program_, POLLOUT, 0}, {from_program_, POLLIN, 0}};
      if (poll(fds, from_program_ >= 0 ? 2 : 1, 1000) < 0) return;
      if (fds[0].revents & (POLLERR | POLLHUP)) return;
      if (fds[0].revents & POLLOUT) {
        const size_t chunk = std::min<size_t>(bytes.size() - done, 4096);
        ssize_t n = write(to_program_, bytes.data() + done, chunk);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
      }
      if (from_program_ >= 0 && (fds[1].revents & (POLLIN | POLLHUP))) ReadSome();
      if (Clock::now() > deadline_) return;
    }
  }
  // Closes the program's input, reads the rest of its output and waits for its end; the
  // exit code, or -1 when it had to be killed.
  int Finish() {
    close(to_program_);
    to_program_ = -1;
    while (ReadSome()) {
    }
    while (Clock::now() < deadline_) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return exit_code_;
      }
      usleep(20000);
    }
    return -1;
  }

 private:
  // False when the output has ended or the time is up.
  bool ReadSome() {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
    if (left.count() <= 0 || from_program_ < 0) return false;
    pollfd fd{from_program_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[4096];
    ssize_t n = read(from_program_, buffer, sizeof buffer);
    if (n <= 0) {
      close(from_program_);
      from_program_ = -1;
      return false;
    }
    output_.append(buffer, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int to_program_ = -1;
  int from_program_ = -1;
  int exit_code_ = -1;
  std::string output_;
  const Clock::time_point deadline_ = Clock::now() + kRunLimit;
};

// SDL's disk driver starts its file afresh each time the program opens the sound output,
// so the file is a FIFO that this reader drains, one opening after another, keeping all.
// The silence byte of the sound a piece of capture comes from when the piece holds a stretch
// of silence (0x80 for 8-bit sound, 0x00 for 16-bit), else -1. 64 bytes of either never
// occur inside the other format's speech.
int SilenceByte(const char* bytes, size_t n) {
  size_t run = 0;
  for (size_t i = 0; i < n; ++i) {
    run = i > 0 && bytes[i] == bytes[i - 1] ? run + 1 : 1;
    if (run >= 64 && (bytes[i] == '\x80' || bytes[i] == '\x00')) {
      return static_cast<unsigned char>(bytes[i]);
    }
  }
  return -1;
}

class SoundCapture final {
 public:
  explicit SoundCapture(std::string path) : path_(std::move(path)) {
    if (mkfifo(path_.c_str(), 0600) != 0) return;
    reader_ = std::thread([this] {
      while (!stop_) {
        int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);  // waits for the program
        if (fd < 0) return;
        {
          std::lock_guard<std::mutex> lock(mutex_);
          openings_.emplace_back();
        }
        int silence = -1;  // the silence byte of this opening's sound, once seen
        char buffer[4096];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
          std::lock_guard<std::mutex> lock(mutex_);
          bytes_.append(buffer, static_cast<size_t>(n));
          // The program keeps its output open between sounds and closes it just as it opens
          // one for another format, often too fast for this reader to see the pipe without a
          // writer: a stretch of the other format's silence starts a new opening too.
          const int now = SilenceByte(buffer, static_cast<size_t>(n));
          if (now >= 0 && silence >= 0 && now != silence) openings_.emplace_back();
          if (now >= 0) silence = now;
          openings_.back().append(buffer, static_cast<size_t>(n));
        }
        close(fd);
      }
    });
  }
  ~SoundCapture() {
    stop_ = true;
    // A reader waiting in open() is let go by a writer that comes and goes.
    int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) close(fd);
    if (reader_.joinable()) reader_.join();
  }
  bool ready() const { return reader_.joinable(); }
  // Samples (8-bit, silence 128) that are clearly not silence.
  size_t LoudSamples() {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t loud = 0;
    for (char c : bytes_) loud += std::abs(static_cast<unsigned char>(c) - 128) > 8;
    return loud;
  }
  // What each opening of the sound output received, in order.
  std::vector<std::string> Openings() {
    std::lock_guard<std::mutex> lock(mutex_);
    return openings_;
  }

 private:
  const std::string path_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string bytes_;
  std::vector<std::string> openings_;
  std::thread reader_;
};

class TessaronProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string config = DataRoot() + "/KORVAL.INI";
    if (!std::filesystem::exists(config) ||
        !std::filesystem::is_directory(DataRoot() + "/som/letras")) {
      GTEST_SKIP() << "no installation data under " << DataRoot() << " (target voice_data)";
    }
    char dir[] = "/tmp/tessaron_program_test.XXXXXX";
    dir_ = mkdtemp(dir);
    std::filesystem::create_directories(dir_ + "/xdg/korval");
    std::ifstream template_file(config, std::ios::binary);
    configuration_ << template_file.rdbuf();
    sound_ = std::make_unique<SoundCapture>(dir_ + "/sound.raw");
    ASSERT_TRUE(sound_->ready());
  }
  void TearDown() override {
    sound_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // Starts the program with the data's configuration and the translation service at `port`.
  // `extra_env` adds to the environment (DISPLAY=... for the window).
  std::unique_ptr<ProgramRun> Start(uint16_t port, const std::vector<std::string>& args = {},
                                    Input input = Input::kPipe,
                                    const std::vector<std::string>& extra_env = {}) {
    WriteConfiguration(port);
    std::vector<std::string> env = Environment();
    env.insert(env.end(), extra_env.begin(), extra_env.end());
    return std::make_unique<ProgramRun>(dir_, args, env, input, program_);
  }

  void WriteConfiguration(uint16_t port) {
    std::ofstream(dir_ + "/xdg/korval/KORVAL.INI", std::ios::binary)
        << Configuration() << "\r\n[TESSARON]\r\nSERVIDOR=127.0.0.1:" << port << "\r\n";
  }
  // The private configuration, the data and the captured sound. Unless real_time_sound_ is
  // set, the disk driver takes each buffer of sound in 1 ms instead of its real length
  // (23 ms), so speech that nobody hears holds up the run less; the program still waits for
  // every block as at a sound card.
  std::vector<std::string> Environment() const {
    return {"XDG_CONFIG_HOME=" + dir_ + "/xdg", "TESSARON_DATA_ROOT=" + DataRoot(),
            "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + dir_ + "/sound.raw",
            real_time_sound_ ? "SDL_DISKAUDIODELAY=23" : "SDL_DISKAUDIODELAY=1"};
  }

  // The data's configuration, with the diphone directory moved when diphones_ is set and
  // speech through engine type 3 when ondina_ is.
  std::string Configuration() const {
    std::string text = configuration_.str();
    const size_t at = text.find("\nDIRDIFONES=");
    if (!diphones_.empty() && at != std::string::npos) {
      const size_t end = text.find_first_of("\r\n", at + 1);
      text.replace(at + 1, end - at - 1, "DIRDIFONES=" + diphones_);
    }
    const size_t sapi = text.find("\nSAPI=N");
    if (ondina_ && sapi != std::string::npos) {
      text.replace(sapi, 7, "\nSAPI=S");
      text += "\r\n[SERVFALA]\r\nTIPOSAPI=3\r\nVOZ=1\r\n";
    }
    return text;
  }

  std::string dir_;
  std::string program_ = TESSARON_PROGRAM_BINARY;  // the binary Start runs
  std::string diphones_;
  bool ondina_ = false;
  bool real_time_sound_ = false;
  std::unique_ptr<SoundCapture> sound_;
  std::stringstream configuration_;
};

constexpr char kBanner[] = "TESSARON - Orvale - versão 2.0";
constexpr char kPrompt[] = "Tecle a frase:";
constexpr char kMore[] = "Deseja fazer mais traduções?";
// "a casa é grande" as the keyboard gives it: cp1252 bytes.
constexpr char kPhrase[] = "a casa \xe9 grande\n";
// The keys of the terminal: the Down arrow and Enter (from a pipe, a line end; a CR just
// before an LF would make one Enter of both).
constexpr char kDown[] = "\x1b[B";
constexpr char kEnter[] = "\n";

// Each answer is typed once the program has asked for it, so no key cuts the speech short.
void Answer(ProgramRun* run, size_t* from, const std::string& question, const std::string& keys) {
  ASSERT_TRUE(run->WaitFor(question, *from)) << run->output();
  *from = run->output().find(question, *from) + 1;
  run->Type(keys);
}

// From the start through the menus: Portuguese to English, a typed line, delivered to the
// screen (Enter on the first destination) or as `destination_keys` choose; `then` is typed
// right after the destination (a file name, ...).
void ToThePhrases(ProgramRun* run, size_t* from, const std::string& destination_keys = kEnter,
                  const std::string& then = "") {
  ASSERT_NO_FATAL_FAILURE(
      Answer(run, from, "Selecione a língua original", std::string(kDown) + kEnter));
  ASSERT_NO_FATAL_FAILURE(Answer(run, from, "Selecione a língua destino", kEnter));
  ASSERT_NO_FATAL_FAILURE(Answer(run, from, "Escolha com as setas o objeto", kEnter));
  ASSERT_NO_FATAL_FAILURE(
      Answer(run, from, "Escolha com as setas o destino", destination_keys + then));
}

// Types the phrase (its translation opens in the editor, where Enter leaves it), then the
// empty line that ends the loop, "n" to the question for more, and waits for the end.
void TranslateOnePhraseAndEnd(ProgramRun* run, bool opens_editor) {
  size_t from = 0;
  ASSERT_NO_FATAL_FAILURE(ToThePhrases(run, &from));
  ASSERT_NO_FATAL_FAILURE(Answer(run, &from, kPrompt, kPhrase));
  if (opens_editor) {
    ASSERT_NO_FATAL_FAILURE(Answer(run, &from, "Editore a resposta.", kEnter));
  }
  ASSERT_NO_FATAL_FAILURE(Answer(run, &from, kPrompt, "\n"));
  ASSERT_NO_FATAL_FAILURE(Answer(run, &from, kMore, "n"));
  EXPECT_EQ(run->Finish(), 0) << run->output();
}

TEST_F(TessaronProgramTest, TranslatesATypedPhraseAndSpeaks) {
  if (!std::filesystem::exists("/usr/share/apertium/modes/eng-spa.mode")) {
    GTEST_SKIP() << "Apertium is not installed";
  }
  ServiceProcess service(TESSARON_TRANSLATOR_BINARY);
  ASSERT_TRUE(service.running()) << service.first_line();
  auto run = Start(service.port());
  ASSERT_TRUE(run->started());

  ASSERT_NO_FATAL_FAILURE(TranslateOnePhraseAndEnd(run.get(), true));

  const std::string& out = run->output();
  EXPECT_NE(out.find(kBanner), std::string::npos) << out;
  EXPECT_NE(out.find("house"), std::string::npos) << out;
  EXPECT_EQ(out.find("Erro"), std::string::npos) << out;
  EXPECT_NE(out.find("Fim do Tessaron"), std::string::npos) << out;
  run.reset();
  // The banner, the prompts, the translation and the farewell: a few seconds of sound.
  EXPECT_GT(sound_->LoudSamples(), 11025u);
}

TEST_F(TessaronProgramTest, WithoutTheServiceItSaysSoAndEndsNormally) {
  auto run = Start(UnusedLoopbackPort());
  ASSERT_TRUE(run->started());
  ASSERT_NO_FATAL_FAILURE(TranslateOnePhraseAndEnd(run.get(), false));

  const std::string& out = run->output();
  EXPECT_NE(out.find("O serviço de tradução está inacessível."), std::string::npos) << out;
  EXPECT_NE(out.find("Erro no serviço de tradução, código:"), std::string::npos) << out;
  EXPECT_NE(out.find("Fim do Tessaron"), std::string::npos) << out;
}

// A service that takes the connection and never answers: Esc gives the request up at once,
// the user hears so, and the phrase loop goes on.
TEST_F(TessaronProgramTest, EscAbandonsARequestToASilentService) {
  const int silent = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(silent, 4), 0);
  ASSERT_EQ(getsockname(silent, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  auto run = Start(ntohs(addr.sin_port));
  ASSERT_TRUE(run->started());

  size_t asked = 0;
  ASSERT_NO_FATAL_FAILURE(ToThePhrases(run.get(), &asked));
  ASSERT_NO_FATAL_FAILURE(Answer(run.get(), &asked, kPrompt, kPhrase));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the request is waiting
  const auto pressed = Clock::now();
  run->Type("\x1b");
  ASSERT_TRUE(run->WaitFor("Desistiu...", asked)) << run->output();
  const auto took = Clock::now() - pressed;
  RecordProperty(
      "esc_answered_ms",
      std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
  // The fake-clock tests hold the exact bound (100 ms); a loaded machine gets a margin here.
  // Without Esc the request would wait 15 s for the status line.
  EXPECT_LT(took, std::chrono::seconds(3));
  size_t from = run->output().find("Desistiu...");
  ASSERT_NO_FATAL_FAILURE(Answer(run.get(), &from, kPrompt, "\n"));
  ASSERT_NO_FATAL_FAILURE(Answer(run.get(), &from, kMore, "n"));
  EXPECT_EQ(run->Finish(), 0) << run->output();
  EXPECT_EQ(run->output().find("Erro no servi"), std::string::npos) << run->output();
  close(silent);
}

// Sound of 16-bit samples that is clearly not silent: its samples average about zero, where
// 8-bit sound read as 16-bit pairs sits near -32 640.
bool IsSixteenBitSpeech(const std::string& bytes) {
  const size_t n = bytes.size() / 2;
  if (n == 0) return false;
  double sum = 0, squares = 0;
  for (size_t i = 0; i < n; ++i) {
    const auto sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                             static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    sum += sample;
    squares += static_cast<double>(sample) * sample;
  }
  return std::abs(sum / n) < 1500 && std::sqrt(squares / n) > 500;
}

// With engine type 3 chosen the banner is spoken by the MBROLA-based voice: 16-bit sound.
TEST_F(TessaronProgramTest, TheMbrolaVoiceSpeaksWhenItIsTheChosenEngine) {
  const std::string program = TESSARON_PROGRAM_BINARY;
  if (!std::filesystem::exists(program.substr(0, program.rfind('/')) + "/libmbrola.so") ||
      !std::filesystem::exists(DataRoot() + "/mbrola/br4/br4") ||
      configuration_.str().find("[ONDINATTS]") == std::string::npos) {
    GTEST_SKIP() << "no MBROLA library beside the program or no voice under " << DataRoot();
  }
  ondina_ = true;
  auto run = Start(UnusedLoopbackPort());
  ASSERT_TRUE(run->started());
  ASSERT_NO_FATAL_FAILURE(TranslateOnePhraseAndEnd(run.get(), false));
  EXPECT_NE(run->output().find(kBanner), std::string::npos) << run->output();
  run.reset();
  size_t speech = 0;
  for (const std::string& opening : sound_->Openings()) {
    if (IsSixteenBitSpeech(opening)) speech += opening.size();
  }
  EXPECT_GT(speech, 16000u);  // half a second at least
}

// Without the synthesizer's data the program shows the error, waits for a line so it can
// be read, and ends with exit code 1.
TEST_F(TessaronProgramTest, MissingSynthesizerDataEndsWithExitCode1) {
  diphones_ = dir_ + "/no-such-directory";
  auto run = Start(UnusedLoopbackPort());
  ASSERT_TRUE(run->started());
  ASSERT_TRUE(run->WaitFor("Banco de dados de voz: BRASIL")) << run->output();
  run->Type("\n");
  EXPECT_EQ(run->Finish(), 1) << run->output();
  const std::string& out = run->output();
  EXPECT_NE(out.find("Erro de inicialização: 1"), std::string::npos) << out;
  EXPECT_EQ(out.find(kBanner), std::string::npos) << out;
}

// One or two arguments, or a source file that does not exist: the usage texts, a wait for
// Enter, and the end with exit code 2, without the farewell. Language codes are passed to the
// service as given.
TEST_F(TessaronProgramTest, AnUnusableCommandLineGivesTheUsage) {
  static const struct {
    std::vector<std::string> args;
    bool missing_file;
  } kCases[] = {
      {{"pt"}, false},
      {{"pt", "xx"}, false},
      {{"pt", "en", "nao-existe.txt", "out.txt"}, true},
  };
  for (const auto& c : kCases) {
    auto run = Start(UnusedLoopbackPort(), c.args);
    ASSERT_TRUE(run->started());
    ASSERT_TRUE(run->WaitFor("Tecle enter")) << run->output();
    run->Type("\n");
    EXPECT_EQ(run->Finish(), 2) << run->output();

    const std::string& out = run->output();
    EXPECT_NE(out.find("Uso: tessaron linguaorig linguadest arqorigem arqdestino"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("Arquivo não existe") != std::string::npos, c.missing_file) << out;
    EXPECT_EQ(out.find("Selecione"), std::string::npos) << out;
    EXPECT_EQ(out.find("Fim do Tessaron"), std::string::npos) << out;
  }
}

// The menus' keys and then every phrase piped in at once, then the end of the input: each
// line is translated into the target file, none is cut at the key queue, and the end of the
// input ends the program normally once every line has been read.
TEST_F(TessaronProgramTest, PipedLinesAreAllTranslatedAndTheEndOfInputEndsNormally) {
  std::string lines;
  std::vector<std::string> want;
  for (int i = 1; i <= 1000; ++i) {
    want.push_back("frase " + std::to_string(i));
    lines += want.back() + "\n";
  }
  // The line editor takes 255 characters of a line; each key past them sounds the limit.
  // Keys piped ahead are not thrown away: the line's first 255 characters are translated,
  // and so is the next line.
  std::string long_line;
  while (long_line.size() < 5000) long_line += "palavra" + std::to_string(long_line.size() % 7);
  long_line.resize(5000);
  static const struct {
    const char* what;
    std::string input;
    std::vector<std::string> phrases;
  } kCases[] = {
      {"1000 lines", lines, want},
      {"a 5000-byte line", long_line + "\na casa\n", {long_line.substr(0, 255), "a casa"}},
      {"a phrase, then the end", "a casa\n", {"a casa"}},
      {"a phrase without its line end", "a casa", {"a casa"}},
  };
  for (const auto& c : kCases) {
    EchoTranslator translator;
    ASSERT_NE(translator.port(), 0);
    auto run = Start(translator.port());
    ASSERT_TRUE(run->started());
    std::filesystem::remove(dir_ + "/out.txt");
    // Destination: the file (the second entry), named before the phrases.
    const std::string menus =
        std::string(kDown) + kEnter + kEnter + kEnter + kDown + kEnter + "out.txt" + kEnter;
    run->Type(menus + c.input);
    EXPECT_EQ(run->Finish(), 0) << c.what << "\n" << run->output().substr(0, 2000);
    const std::vector<std::string> got = translator.phrases();
    EXPECT_EQ(got.size(), c.phrases.size()) << c.what;
    EXPECT_TRUE(got == c.phrases) << c.what;
    std::ifstream out(dir_ + "/out.txt", std::ios::binary);
    std::stringstream written;
    written << out.rdbuf();
    std::string expected;
    for (const std::string& phrase : c.phrases) expected += "[" + phrase + "]\r\n";
    EXPECT_TRUE(written.str() == expected) << c.what;
  }
}

// A whole pass piped at once, as a script or a reader's shell gives it: the menus chosen
// with the arrows or with their letters, a phrase of 223 characters, Enter in the editor that
// shows its translation, the empty line and "n". The phrase is translated whole, and the
// output reads as lines: each menu's options once, then each move, the phrase and its
// translation each once and without blanks.
TEST_F(TessaronProgramTest, AWholePassPipedAtOnceReadsAsLines) {
  std::string phrase;
  for (int i = 0; phrase.size() < 223; ++i) phrase += "palavra" + std::to_string(i) + " ";
  phrase.resize(222);
  phrase += "z";  // no blank at its end, which the editor would take off
  static const struct {
    const char* what;
    std::string menus;
  } kCases[] = {
      {"arrows", std::string(kDown) + kEnter + kEnter + kEnter + kEnter},
      {"letters", std::string(kDown) + kEnter + kEnter + "L" + kEnter + "L" + kEnter},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    EchoTranslator translator;
    ASSERT_NE(translator.port(), 0);
    auto run = Start(translator.port());
    ASSERT_TRUE(run->started());
    run->Type(c.menus + phrase + "\n\n\nn");
    EXPECT_EQ(run->Finish(), 0) << run->output();
    EXPECT_EQ(translator.phrases(), std::vector<std::string>{phrase});
    const std::string& out = run->output();
    const std::string kLanguageLines =
        "\nIngl\xc3\xaas\nPortugu\xc3\xaas\nEspanhol\nFranc\xc3\xaas\nItaliano\nAlem\xc3\xa3o\n";
    EXPECT_NE(out.find("original com as setas: " + kLanguageLines + "Portugu\xc3\xaas\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("destino com as setas: " + kLanguageLines + "Ingl\xc3\xaas\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("o destino: \nL - Linhas na tela\nA - Arquivo\nT - \xc3\x81rea de "
                       "transfer\xc3\xaancia\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Tecle a frase:\n" + phrase + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Editore a resposta.\n[" + phrase + "]\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("  "), std::string::npos) << out;  // no padding anywhere
    EXPECT_EQ(out.find("Desistiu"), std::string::npos) << out;
    EXPECT_NE(out.find("Fim do Tessaron"), std::string::npos) << out;
  }
}

// Waiting for Enter after the usage or after the voice data's error, with standard input at
// its end or not open: the program ends as if its window were closed, with the exit status of
// what failed.
TEST_F(TessaronProgramTest, AFailedStartKeepsItsExitStatusAtTheEndOfInput) {
  for (Input input : {Input::kDevNull, Input::kClosed}) {
    SCOPED_TRACE(input == Input::kDevNull ? "/dev/null" : "closed");
    diphones_.clear();
    auto usage = Start(UnusedLoopbackPort(), {"pt"}, input);
    ASSERT_TRUE(usage->started());
    EXPECT_EQ(usage->Finish(), 2) << usage->output();
    EXPECT_NE(usage->output().find("Tecle enter"), std::string::npos) << usage->output();

    diphones_ = dir_ + "/no-such-directory";
    auto no_voice = Start(UnusedLoopbackPort(), {}, input);
    ASSERT_TRUE(no_voice->started());
    EXPECT_EQ(no_voice->Finish(), 1) << no_voice->output();
    EXPECT_NE(no_voice->output().find("Erro de inicializa\xc3\xa7\xc3\xa3o: 1"), std::string::npos)
        << no_voice->output();
  }
}

// Settings that name the local service's default address, where nothing answers: the program
// starts the service beside it. A copy of the program in a folder of its own, beside no
// service, a service that ends at once, or one that never listens: the user hears that the
// translation service could not be started, and the program goes on to its menus.
TEST_F(TessaronProgramTest, AnOwnServiceThatDoesNotStartIsHeard) {
  const uint16_t kDefaultPort = 7654;
  {
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(kDefaultPort);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool in_use = connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(probe);
    if (in_use) GTEST_SKIP() << "something listens on 127.0.0.1:7654";
  }
  std::filesystem::create_directories(dir_ + "/bin");
  program_ = dir_ + "/bin/tessaron";
  std::filesystem::copy_file(TESSARON_PROGRAM_BINARY, program_);
  const std::string service = dir_ + "/bin/tessaron-translator";
  static const struct {
    const char* what;
    const char* script;  // nullptr: no service program at all
  } kCases[] = {
      {"missing", nullptr},
      {"ends at once", "#!/bin/sh\nexit 1\n"},
      {"never listens", "#!/bin/sh\nexec sleep 60\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(service);
    if (c.script != nullptr) {
      std::ofstream(service) << c.script;
      std::filesystem::permissions(service, std::filesystem::perms::owner_all);
    }
    auto run = Start(kDefaultPort, {}, Input::kDevNull);
    ASSERT_TRUE(run->started());
    EXPECT_EQ(run->Finish(), 0) << run->output();
    const std::string& out = run->output();
    const size_t heard = out.find("Não foi possível iniciar o serviço de tradução.");
    EXPECT_NE(heard, std::string::npos) << out;
    EXPECT_LT(heard, out.find("Selecione a língua original")) << out;
  }
}

// The file job reads no key: with standard input at its end, or not open at all, it runs to
// its end and says goodbye. Without the service no line is translated: exit code 1.
TEST_F(TessaronProgramTest, TheFileJobRunsWithStandardInputClosed) {
  std::ofstream(dir_ + "/in.txt") << "a casa\n";
  for (Input input : {Input::kDevNull, Input::kClosed}) {
    auto run = Start(UnusedLoopbackPort(), {"pt", "en", "in.txt", "out.txt"}, input);
    ASSERT_TRUE(run->started());
    EXPECT_EQ(run->Finish(), 1) << run->output();
    const std::string& out = run->output();
    EXPECT_NE(out.find("Fim do Tessaron"), std::string::npos) << out;
    EXPECT_EQ(out.find("Uso:"), std::string::npos) << out;
    // The line that could not be translated keeps its place with its original text.
    std::ifstream target(dir_ + "/out.txt", std::ios::binary);
    std::stringstream written;
    written << target.rdbuf();
    EXPECT_EQ(written.str(), "a casa\r\n");
    std::filesystem::remove(dir_ + "/out.txt");
  }
}

// tessaron pt en in.txt out.txt on a three-line file: three CR LF lines of translations and
// exit code 0.
TEST_F(TessaronProgramTest, BatchModeTranslatesEveryLineOfTheFile) {
  EchoTranslator translator;
  ASSERT_NE(translator.port(), 0);
  std::ofstream(dir_ + "/in.txt") << "um\ndois\ntr\xc3\xaas\n";
  auto run = Start(translator.port(), {"pt", "en", "in.txt", "out.txt"}, Input::kDevNull);
  ASSERT_TRUE(run->started());
  EXPECT_EQ(run->Finish(), 0) << run->output();
  std::ifstream target(dir_ + "/out.txt", std::ios::binary);
  std::stringstream written;
  written << target.rdbuf();
  EXPECT_EQ(written.str(), "[um]\r\n[dois]\r\n[tr\xeas]\r\n");
  EXPECT_NE(run->output().find("Fim do Tessaron"), std::string::npos) << run->output();
}

bool ApertiumInstalled() {
  return std::filesystem::exists("/usr/share/apertium/modes/eng-spa.mode") &&
         std::filesystem::exists("/usr/share/apertium/modes/pt-es.mode");
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t from = 0, end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2) {
    lines.push_back(text.substr(from, end - from));
  }
  return lines;
}

// Batch mode with the real service: English lines for a three-line Portuguese file, and
// with the service stopped the three original lines and exit status 1.
TEST_F(TessaronProgramTest, BatchModeWithTheRealServiceOrWithoutIt) {
  if (!ApertiumInstalled()) GTEST_SKIP() << "Apertium is not installed";
  std::ofstream(dir_ + "/in.txt") << "a casa \xc3\xa9 grande\nbom dia\no gato dorme\n";
  {
    ServiceProcess service(TESSARON_TRANSLATOR_BINARY);
    ASSERT_TRUE(service.running()) << service.first_line();
    auto run = Start(service.port(), {"pt", "en", "in.txt", "out.txt"}, Input::kDevNull);
    EXPECT_EQ(run->Finish(), 0) << run->output();
  }
  const std::string written = FileText(dir_ + "/out.txt");
  const std::vector<std::string> lines = CrLfLines(written);
  ASSERT_EQ(lines.size(), 3u) << written;
  EXPECT_EQ(written.size(), lines[0].size() + lines[1].size() + lines[2].size() + 6) << written;
  EXPECT_NE(lines[0].find("house"), std::string::npos) << written;
  EXPECT_NE(lines[2].find("cat"), std::string::npos) << written;

  auto run = Start(UnusedLoopbackPort(), {"pt", "en", "in.txt", "kept.txt"}, Input::kDevNull);
  EXPECT_EQ(run->Finish(), 1) << run->output();
  EXPECT_EQ(FileText(dir_ + "/kept.txt"), "a casa \xe9 grande\r\nbom dia\r\no gato dorme\r\n");
  EXPECT_NE(run->output().find("Fim do Tessaron"), std::string::npos) << run->output();
}

// A tmux session of 80 x 25 running the program in its terminal mode: keys sent as a user
// types them, the screen read back as the user's screen reader would.
class TmuxSession final {
 public:
  explicit TmuxSession(std::string socket) : socket_(std::move(socket)) {}
  ~TmuxSession() { Tmux({"kill-server"}); }

  bool Start(const std::string& dir, const std::string& script) {
    return Tmux({"-f", "/dev/null", "new-session", "-d", "-s", "t", "-x", "80", "-y", "25", "-c",
                 dir, "sh " + script}) == 0;
  }
  void Keys(const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"send-keys", "-t", "t"};
    args.insert(args.end(), keys.begin(), keys.end());
    Tmux(args);
  }
  void Text(const std::string& text) { Tmux({"send-keys", "-t", "t", "-l", text}); }
  std::string Screen() {
    std::string out;
    FILE* pipe = popen(("tmux -L " + socket_ + " capture-pane -p -t t 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
    return out;
  }
  // The screen's last line that is not blank.
  std::string LastLine() {
    const std::string screen = Screen();
    std::string last;
    size_t from = 0;
    while (from < screen.size()) {
      size_t end = screen.find('\n', from);
      if (end == std::string::npos) end = screen.size();
      const std::string line = screen.substr(from, end - from);
      if (line.find_first_not_of(' ') != std::string::npos) last = line;
      from = end + 1;
    }
    return last;
  }
  // Waits (at most 30 s) until the last line holds `text`.
  bool WaitForLastLine(const std::string& text) {
    return WaitUntil([&] { return LastLine().find(text) != std::string::npos; });
  }
  bool WaitForScreen(const std::string& text) {
    return WaitUntil([&] { return Screen().find(text) != std::string::npos; });
  }

 private:
  template <typename Ready>
  static bool WaitUntil(Ready ready) {
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline) {
      if (ready()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  int Tmux(const std::vector<std::string>& args) {
    std::vector<std::string> command = {"tmux", "-L", socket_};
    command.insert(command.end(), args.begin(), args.end());
    return RunProgram(command);
  }
  const std::string socket_;
};

// Two interactive passes in a terminal: from the language menus with the arrow keys through
// one typed Portuguese phrase to its English translation shown in the editor; then a pass
// with destination A into a file; then "n" and the farewell.
TEST_F(TessaronProgramTest, InATerminalTwoPassesToTheScreenAndToAFile) {
  if (!ApertiumInstalled()) GTEST_SKIP() << "Apertium is not installed";
  if (FindProgram("tmux").empty()) GTEST_FAIL() << "tmux is not installed (scripts/packages.txt)";
  ServiceProcess service(TESSARON_TRANSLATOR_BINARY);
  ASSERT_TRUE(service.running()) << service.first_line();
  WriteConfiguration(service.port());
  // The farewell is on the screen only while it is spoken, and the screen is looked at every
  // 100 ms: spoken 23 times too fast it can come and go between two looks.
  real_time_sound_ = true;
  std::ofstream script(dir_ + "/run.sh");
  script << "unset DISPLAY WAYLAND_DISPLAY\n";
  for (const std::string& var : Environment()) script << "export '" << var << "'\n";
  script << "'" << TESSARON_PROGRAM_BINARY << "' 2>stderr.txt\necho $? > exit.txt\n";
  script.close();
  TmuxSession tmux("tessaron-e2e-" + std::to_string(getpid()));
  ASSERT_TRUE(tmux.Start(dir_, dir_ + "/run.sh"));

  // First pass: Portuguese (one Down) to English, a typed line, to the screen.
  ASSERT_TRUE(tmux.WaitForLastLine("ngua original com as setas")) << tmux.Screen();
  tmux.Keys({"Down", "Enter"});
  ASSERT_TRUE(tmux.WaitForLastLine("ngua destino com as setas")) << tmux.Screen();
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitForLastLine("o objeto a traduzir")) << tmux.Screen();
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitForLastLine("com as setas o destino")) << tmux.Screen();
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitForLastLine("Tecle a frase:")) << tmux.Screen();
  tmux.Text("a casa grande");
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitForScreen("Editore a resposta.")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitForLastLine("house")) << tmux.Screen();
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitForLastLine("Tecle a frase:")) << tmux.Screen();
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitForLastLine("Deseja fazer mais")) << tmux.Screen();
  tmux.Text("s");

  // Second pass: the same languages, a typed line, into a file.
  ASSERT_TRUE(tmux.WaitForLastLine("ngua original com as setas")) << tmux.Screen();
  tmux.Keys({"Down", "Enter"});
  ASSERT_TRUE(tmux.WaitForLastLine("ngua destino com as setas")) << tmux.Screen();
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitForLastLine("o objeto a traduzir")) << tmux.Screen();
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitForLastLine("com as setas o destino")) << tmux.Screen();
  tmux.Keys({"Down", "Enter"});
  ASSERT_TRUE(tmux.WaitForLastLine("arquivo a gerar")) << tmux.Screen();
  tmux.Text("saida.txt");
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitForLastLine("Tecle a frase:")) << tmux.Screen();
  tmux.Text("o gato dorme");
  tmux.Keys({"Enter"});
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (FileText(dir_ + "/saida.txt").empty() && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(tmux.WaitForLastLine("Tecle a frase:")) << tmux.Screen();
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitForLastLine("Deseja fazer mais")) << tmux.Screen();
  tmux.Text("n");
  EXPECT_TRUE(tmux.WaitForScreen("Fim do Tessaron")) << tmux.Screen();
  while (FileText(dir_ + "/exit.txt").empty() &&
         Clock::now() < deadline + std::chrono::seconds(30)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(FileText(dir_ + "/exit.txt"), "0\n") << FileText(dir_ + "/stderr.txt");
  const std::vector<std::string> lines = CrLfLines(FileText(dir_ + "/saida.txt"));
  ASSERT_EQ(lines.size(), 1u) << FileText(dir_ + "/saida.txt");
  EXPECT_NE(lines[0].find("cat"), std::string::npos) << lines[0];
}

// Whether captured sound is 16-bit: its high bytes sit at 0x00 and 0xFF wherever it is
// quiet. The native voice plays 8-bit sound, whose quiet is 0x80 and which reaches 0x00 or
// 0xFF only where it clips; espeak-ng's samples are 16-bit.
bool LooksSixteenBit(const std::string& sound) {
  if (sound.size() < 1000) return false;
  size_t extreme = 0;
  for (char c : sound) extreme += c == '\x00' || c == '\xff';
  return extreme * 4 > sound.size();
}

// Waits until an opening of the sound output after the first `openings` satisfies `wanted`
// (the output is opened afresh for each change of format, SoundCapture); true when one does.
bool OpeningAfter(SoundCapture* sound, size_t openings,
                  const std::function<bool(const std::string&)>& wanted) {
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (Clock::now() < deadline) {
    const std::vector<std::string> now = sound->Openings();
    for (size_t i = openings; i < now.size(); ++i) {
      if (wanted(now[i])) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// A configuration with no language voice keys: start-up gives each language its voice in the
// family copy (Portuguese the native voice, the others espeak-ng's preferred variants), the
// English translation is heard in espeak-ng's 16-bit sound, and the native voice says the
// next prompt.
TEST_F(TessaronProgramTest, TheTranslationIsHeardInItsLanguagesVoice) {
  if (!ApertiumInstalled()) GTEST_SKIP() << "Apertium is not installed";
  ServiceProcess service(TESSARON_TRANSLATOR_BINARY);
  ASSERT_TRUE(service.running()) << service.first_line();
  ASSERT_EQ(Configuration().find("\nen="), std::string::npos);
  auto run = Start(service.port());
  ASSERT_TRUE(run->started());
  size_t from = 0;
  ASSERT_NO_FATAL_FAILURE(ToThePhrases(run.get(), &from));
  ASSERT_TRUE(run->WaitFor(kPrompt, from)) << run->output();
  from = run->output().find(kPrompt, from) + 1;

  // espeak-ng's list begins with the preferred variant of each language, in this order:
  // pt-BR, American English, Latin American Spanish, French of France, Italian, German.
  const std::string family = FileText(dir_ + "/xdg/korval/KORVAL.INI");
  for (const char* line :
       {"\npt=0,1", "\nen=4,2", "\nes=4,3", "\nfr=4,4", "\nit=4,5", "\nde=4,6"}) {
    EXPECT_NE(family.find(line), std::string::npos) << line + 1 << " in\n" << family;
  }

  auto native = [](const std::string& sound) {
    return sound.size() >= 1000 && !LooksSixteenBit(sound);
  };
  ASSERT_TRUE(OpeningAfter(sound_.get(), 0, native)) << "the prompts are said by the native voice";
  const size_t before = sound_->Openings().size();
  run->Type(kPhrase);
  ASSERT_TRUE(run->WaitFor("Editore a resposta.", from)) << run->output();
  from = run->output().find("Editore a resposta.", from) + 1;
  EXPECT_TRUE(OpeningAfter(sound_.get(), before, LooksSixteenBit))
      << "the translation was not heard in 16-bit sound";

  // Enter leaves the editor; the next prompt is in the standard voice again.
  const size_t translated = sound_->Openings().size();
  run->Type(kEnter);
  ASSERT_TRUE(run->WaitFor(kPrompt, from)) << run->output();
  EXPECT_TRUE(OpeningAfter(sound_.get(), translated, native))
      << "the next prompt was not heard in the native voice";
  run->Type("\n");
  ASSERT_TRUE(run->WaitFor(kMore, from)) << run->output();
  run->Type("n");
  EXPECT_EQ(run->Finish(), 0) << run->output();
}

// The same first pass in the window, under a private X server, with keys from xdotool; a
// screenshot of the window with the translation is kept as a test artifact.
TEST_F(TessaronProgramTest, InTheWindowAPhraseIsTranslatedWithKeysFromTheXServer) {
  if (!ApertiumInstalled()) GTEST_SKIP() << "Apertium is not installed";
  for (const char* tool : {"Xvfb", "xdotool", "xwd"}) {
    if (FindProgram(tool).empty())
      GTEST_FAIL() << tool << " is not installed (scripts/packages.txt)";
  }
  Xvfb xvfb;
  std::string error;
  ASSERT_TRUE(xvfb.Start(&error)) << error;
  // The window's run waits for the sound to stop between keys: it plays at its real pace.
  real_time_sound_ = true;
  ServiceProcess service(TESSARON_TRANSLATOR_BINARY);
  ASSERT_TRUE(service.running()) << service.first_line();
  // In the window, SDL opens D-Bus, whose library keeps allocations to the process's end;
  // the sanitizer build's leak check is left to the runs without a window.
  auto run = Start(service.port(), {}, Input::kDevNull,
                   {"DISPLAY=" + xvfb.display(), "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_TRUE(run->started());
  const std::string display = xvfb.display();
  auto xdotool = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"xdotool"});
    setenv("DISPLAY", display.c_str(), 1);
    const int status = RunProgram(args);
    unsetenv("DISPLAY");
    return status;
  };
  // The window, once made and shown, takes the keyboard (focus fails until it is viewable).
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  int focused = -1;
  while ((focused = xdotool({"search", "--onlyvisible", "--name", "Tessaron", "windowfocus"})) !=
             0 &&
         Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ASSERT_EQ(focused, 0) << FileText(dir_ + "/stderr.txt");
  // Keys typed ahead wait in the program's key queue (each one cuts the speech under way):
  // the menus, the object and destination, then the phrase.
  ASSERT_EQ(xdotool({"key", "--delay", "300", "Down", "Return", "Return", "Return", "Return"}), 0);
  ASSERT_EQ(xdotool({"type", "--delay", "50", "a casa grande"}), 0);
  const size_t before = sound_->LoudSamples();
  ASSERT_EQ(xdotool({"key", "Return"}), 0);
  // The translation is spoken, then the editor waits: the sound grows, then stays still.
  size_t heard = before, still_since = 0;
  for (int tick = 0; tick < 300 && (heard == before || still_since < 20); ++tick) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const size_t now = sound_->LoudSamples();
    still_since = now == heard ? still_since + 1 : 0;
    heard = now;
  }
  EXPECT_GT(heard, before) << "nothing was heard after the phrase";
  const std::string artifacts = std::string(TESSARON_E2E_ARTIFACTS);
  std::filesystem::create_directories(artifacts);
  const std::string shot = artifacts + "/window_after_translation.xwd";
  setenv("DISPLAY", display.c_str(), 1);
  EXPECT_EQ(RunProgram({"xwd", "-root", "-silent", "-out", shot}), 0);
  unsetenv("DISPLAY");
  EXPECT_GT(std::filesystem::exists(shot) ? std::filesystem::file_size(shot) : 0, 100000u);
  // Leave the editor, end the phrases, no more translations.
  ASSERT_EQ(xdotool({"key", "--delay", "300", "Return", "Return", "n"}), 0);
  EXPECT_EQ(run->Finish(), 0) << FileText(dir_ + "/stderr.txt");
}

}  // namespace
}  // namespace tessaron
