// Translation by another server: each job is forwarded to a LibreTranslate or APY server
// (see remote_api.h) and its answer handed back as the local translator hands back its own.
// A few requests are under way at once, each on a thread of its own; jobs wait in a queue
// that serves clients in turn. Every job is answered within the time bound from its arrival,
// whatever the server does.
#ifndef TESSARON_SERVICE_REMOTE_TRANSLATOR_H_
#define TESSARON_SERVICE_REMOTE_TRANSLATOR_H_

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "service/fair_queue.h"
#include "service/remote_api.h"
#include "service/translation_backend.h"

namespace tessaron {

struct RemoteTranslatorOptions {
  int timeout_ms = 10000;    // from a job's arrival to the server's whole answer
  size_t connections = 4;    // requests under way at once
  size_t max_waiting = 256;  // jobs waiting beyond this are refused at once
};

class RemoteTranslator final : public TranslationBackend {
 public:
  explicit RemoteTranslator(std::unique_ptr<RemoteApi> api, RemoteTranslatorOptions options = {});
  // Requests under way are cut short and waiting jobs are done with an error.
  ~RemoteTranslator() override;
  RemoteTranslator(const RemoteTranslator&) = delete;
  RemoteTranslator& operator=(const RemoteTranslator&) = delete;

  void Translate(TranslationJob job) override;

 private:
  struct Waiting {
    TranslationJob job;
    std::chrono::steady_clock::time_point deadline;
  };
  void Work();
  void Forward(Waiting waiting, HttpFetcher& fetcher);

  const std::unique_ptr<RemoteApi> api_;
  const RemoteTranslatorOptions options_;
  std::mutex mu_;
  std::condition_variable ready_;
  FairQueue<Waiting> queue_;
  std::atomic<bool> stopping_{false};
  std::vector<std::thread> threads_;
};

}  // namespace tessaron

#endif  // TESSARON_SERVICE_REMOTE_TRANSLATOR_H_
