#include "service/translator.h"

#include <algorithm>
#include <future>

#include "base/text.h"
#include "service/mode_file.h"
#include "service/stream_format.h"

namespace tessaron {
namespace {

// The Debian pairs, by direction. Portuguese is produced in its Brazilian form: the users
// are Brazilian.
struct Direction {
  std::string_view source, target, mode;
};
constexpr Direction kDirections[] = {
    {"en", "es", "eng-spa"}, {"es", "en", "spa-eng"}, {"es", "pt", "es-pt_BR"},
    {"pt", "es", "pt-es"},   {"fr", "es", "fr-es"},   {"es", "fr", "es-fr"},
    {"es", "it", "spa-ita"}, {"it", "es", "ita-spa"},
};
constexpr std::string_view kPivot = "es";

std::string_view DirectMode(std::string_view source, std::string_view target) {
  for (const Direction& d : kDirections) {
    if (d.source == source && d.target == target) return d.mode;
  }
  return {};
}

}  // namespace

std::vector<std::string> TranslationRoute(std::string_view source, std::string_view target) {
  if (source == target) return {};
  std::string_view direct = DirectMode(source, target);
  if (!direct.empty()) return {std::string(direct)};
  std::string_view first = DirectMode(source, kPivot), second = DirectMode(kPivot, target);
  if (first.empty() || second.empty()) return {};
  return {std::string(first), std::string(second)};
}

Translator::Translator(std::string modes_dir, PipelineWorkerOptions options, size_t max_stages)
    : modes_dir_(std::move(modes_dir)),
      options_([this, options] {
        PipelineWorkerOptions with_gate = options;
        with_gate.start_gate = &start_gate_;
        with_gate.turn_order = &turn_order_;
        return with_gate;
      }()),
      max_stages_(max_stages) {}

Translator::~Translator() {
  // Every thread ends before any worker goes: a worker's thread may hand its answer on to the
  // next hop's worker until then.
  std::vector<PipelineWorker*> workers;
  {
    std::lock_guard<std::mutex> lock(mu_);
    stopping_ = true;
    for (auto& [key, worker] : workers_) workers.push_back(worker.get());
  }
  for (PipelineWorker* worker : workers) worker->Stop();
}

PipelineWorker* Translator::WorkerFor(const std::string& mode) {
  std::lock_guard<std::mutex> lock(mu_);
  if (stopping_) return nullptr;
  auto it = workers_.find(mode);
  if (it != workers_.end()) return it->second.get();
  std::vector<PipelineStage> stages = LoadMode(modes_dir_, mode, kMarkUnknown);
  if (stages.empty()) return nullptr;
  PipelineWorker::StartHook hook = nullptr;
  if (max_stages_ > 0) {
    hook = [this](PipelineWorker* starting, size_t count) { MakeRoom(starting, count); };
  }
  auto worker = std::make_unique<PipelineWorker>(std::move(stages), options_, std::move(hook));
  PipelineWorker* raw = worker.get();
  workers_.emplace(mode, std::move(worker));
  return raw;
}

void Translator::MakeRoom(PipelineWorker* starting, size_t stages) {
  std::lock_guard<std::mutex> lock(mu_);
  size_t warm = stages;
  std::vector<PipelineWorker*> idle;
  for (auto& [mode, worker] : workers_) {
    if (worker.get() == starting || worker->WarmStages() == 0) continue;
    warm += worker->WarmStages();
    if (!worker->Busy()) idle.push_back(worker.get());
  }
  std::sort(idle.begin(), idle.end(),
            [](PipelineWorker* a, PipelineWorker* b) { return a->LastUsedNs() < b->LastUsedNs(); });
  for (PipelineWorker* worker : idle) {
    if (warm <= max_stages_) break;
    warm -= worker->WarmStages();
    worker->RequestRetire();
  }
}

std::vector<pid_t> Translator::StagePids(const std::string& mode) {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = workers_.find(mode);
  return it == workers_.end() ? std::vector<pid_t>() : it->second->StagePids();
}

struct Translator::Route {
  std::vector<std::string> modes;
  size_t hop = 0;
  std::string text;
  std::string client;
  // Taken once: a pivot's second hop keeps the request's place, ahead of requests that came
  // after it.
  TurnOrder::Place place;
  std::function<bool()> abandoned;
  std::function<void(TranslationResult)> done;
};

void Translator::Translate(TranslationJob job) {
  if (job.source == job.target || job.text.empty()) {
    job.done({200, "", std::string(Trim(job.text))});
    return;
  }
  auto route = std::make_shared<Route>();
  route->modes = TranslationRoute(job.source, job.target);
  if (route->modes.empty()) {
    // The codes came from outside: they are not repeated in the status line.
    job.done({501, "Par de línguas não disponível", ""});
    return;
  }
  route->text = std::move(job.text);
  route->client = std::move(job.client);
  route->place = turn_order_.Take(route->client, route->text.size());
  route->abandoned = std::move(job.abandoned);
  route->done = std::move(job.done);
  Step(std::move(route));
}

void Translator::Step(std::shared_ptr<Route> route) {
  if (route->hop == route->modes.size()) {
    // A word that a translator leaves out (the English subject pronoun, in Spanish) leaves
    // its blank behind, at the start when it was the first word.
    route->done({200, "", std::string(Trim(route->text))});
    return;
  }
  PipelineWorker* worker = WorkerFor(route->modes[route->hop]);
  if (worker == nullptr) {
    route->done({503, "Tradutor Apertium não instalado", ""});
    return;
  }
  PipelineJob job;
  job.client = route->client;
  job.place = route->place;
  job.input = Deformat(route->text);
  job.abandoned = route->abandoned;
  job.done = [this, route](PipelineResult result, std::string output) {
    switch (result) {
      case PipelineResult::kOk:
        // Unknown words are marked once, by the last hop; a mark made earlier would be
        // marked again as an unknown word of the pivot language.
        route->text =
            Reformat(route->hop + 1 == route->modes.size() ? output : StripUnknownMarks(output));
        ++route->hop;
        Step(route);
        return;
      case PipelineResult::kTimedOut:
        route->done({504, "O tradutor demorou demais", ""});
        return;
      case PipelineResult::kFailed:
        route->done({503, "O tradutor Apertium falhou", ""});
        return;
    }
  };
  if (!worker->Submit(std::move(job))) {
    route->done({503, "Tradutor ocupado, tente de novo", ""});
  }
}

TranslationResult Translator::TranslateNow(std::string_view source, std::string_view target,
                                           std::string_view text) {
  std::promise<TranslationResult> promise;
  std::future<TranslationResult> future = promise.get_future();
  TranslationJob job;
  job.source = source;
  job.target = target;
  job.text = text;
  job.client = "local";
  job.done = [&promise](TranslationResult result) { promise.set_value(std::move(result)); };
  Translate(std::move(job));
  return future.get();
}

}  // namespace tessaron
