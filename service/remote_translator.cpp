/*
 * Forwards translation jobs to a remote API through a fixed pool of worker threads that share one
 * per-client queue guarded by mu_. Translate stamps each job with a deadline counted from its
 * arrival and queues it. Work pops jobs one at a time, and Forward sends each job over the
 * thread's own HttpFetcher. The destructor raises stopping_, which ends the workers and cuts their
 * fetches short, and then answers whatever is still queued.
 */
#include "service/remote_translator.h"

#include "base/text.h"
#include "service/http_fetch.h"

namespace tessaron {

namespace {
constexpr char kReasonStopping[] = "O serviço de tradução está parando";
// The HTTP side's own words for a request it cannot serve now or did not serve in time.
constexpr char kReasonTryAgain[] = "Tradutor ocupado, tente de novo";
}  // namespace

RemoteTranslator::RemoteTranslator(std::unique_ptr<RemoteApi> api, RemoteTranslatorOptions options)
    : api_(std::move(api)), options_(options) {
  // Each thread runs Work until it sees stopping_, so `connections` is the number of requests that
  // can be under way at once.
  for (size_t i = 0; i < options_.connections; ++i) threads_.emplace_back([this] { Work(); });
}

RemoteTranslator::~RemoteTranslator() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    // Set under mu_ so that a worker between testing its wait predicate and sleeping cannot miss
    // the notify_all below.
    stopping_ = true;
  }
  ready_.notify_all();
  // Joining before draining means no worker can still be popping from the queue. A request under
  // way ends early because Forward's give_up reads stopping_.
  for (std::thread& thread : threads_) thread.join();
  while (std::optional<Waiting> waiting = queue_.Pop()) {
    waiting->job.done({503, kReasonStopping, ""});
  }
}

void RemoteTranslator::Translate(TranslationJob job) {
  // As the local translator does: nothing to translate, nothing to ask.
  if (job.source == job.target || job.text.empty()) {
    job.done({200, "", std::string(Trim(job.text))});
    return;
  }
  {
    std::unique_lock<std::mutex> lock(mu_);
    // The size counts only jobs still waiting, not those already popped by workers. With the
    // defaults, up to 256 waiting plus 4 under way are accepted.
    if (!stopping_ && queue_.size() < options_.max_waiting) {
      // Copied before the Push call because the order of argument evaluation is unspecified, and
      // job is moved into the Waiting entry.
      const std::string client = job.client;
      queue_.Push(client, {std::move(job), std::chrono::steady_clock::now() +
                                               std::chrono::milliseconds(options_.timeout_ms)});
      // Unlocked before notifying, so the woken worker does not immediately block on mu_.
      lock.unlock();
      ready_.notify_one();
      return;
    }
  }
  // Reached only when the job was not moved, so done is still valid here.
  job.done({503, stopping_ ? kReasonStopping : kReasonTryAgain, ""});
}

void RemoteTranslator::Work() {
  HttpFetcher fetcher;
  for (;;) {
    std::optional<Waiting> waiting;
    {
      std::unique_lock<std::mutex> lock(mu_);
      ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Returns even with jobs still queued; the destructor answers those after the join.
      if (stopping_) return;
      waiting = queue_.Pop();
    }
    // The fetch runs outside mu_, so other jobs can be queued and other workers can pop while it
    // is under way.
    Forward(std::move(*waiting), fetcher);
  }
}

void RemoteTranslator::Forward(Waiting waiting, HttpFetcher& fetcher) {
  TranslationJob& job = waiting.job;
  // Every job is done once, even one whose answer nobody can receive any more.
  if (job.abandoned && job.abandoned()) {
    job.done({503, kReasonTryAgain, ""});
    return;
  }
  // Captures job by reference; this is valid for the whole Fetch call because waiting lives until
  // Forward returns.
  std::function<bool()> give_up = [this, &job] {
    return stopping_.load() || (job.abandoned && job.abandoned());
  };
  const FetchResult fetched =
      fetcher.Fetch(api_->Request(job.source, job.target, job.text), waiting.deadline, give_up);
  if (fetched.outcome == FetchOutcome::kAbandoned) {
    job.done({503, stopping_ ? kReasonStopping : kReasonTryAgain, ""});
    return;
  }
  if (fetched.outcome != FetchOutcome::kAnswered) {
    job.done(FetchFailure(fetched.outcome));
    return;
  }
  TranslationResult result = api_->Read(fetched.status, fetched.body);
  // Only a successful text is trimmed; errors keep whatever Read produced.
  if (result.status == 200) result.text = std::string(Trim(result.text));
  job.done(std::move(result));
}

}  // namespace tessaron
