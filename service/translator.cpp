#include "service/translator.h"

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

Translator::Translator(std::string modes_dir, int timeout_ms)
    : modes_dir_(std::move(modes_dir)), timeout_ms_(timeout_ms) {}

Pipeline* Translator::PipelineFor(const std::string& mode, bool mark_unknown) {
  std::string key = mode + (mark_unknown ? " marked" : " unmarked");
  std::lock_guard<std::mutex> lock(mu_);
  auto it = pipelines_.find(key);
  if (it != pipelines_.end()) return it->second.get();
  std::vector<PipelineStage> stages =
      LoadMode(modes_dir_, mode, mark_unknown ? kMarkUnknown : kHideUnknown);
  if (stages.empty()) return nullptr;
  Pipeline* pipeline = new Pipeline(std::move(stages));
  pipelines_.emplace(key, pipeline);
  return pipeline;
}

TranslationResult Translator::Translate(std::string_view source, std::string_view target,
                                        std::string_view text) {
  TranslationResult result;
  result.text = text;
  if (source == target || text.empty()) return result;
  std::vector<std::string> route = TranslationRoute(source, target);
  if (route.empty()) {
    // The codes came from outside: they are not repeated in the status line.
    return {501, "Par de línguas não disponível", ""};
  }
  for (size_t hop = 0; hop < route.size(); ++hop) {
    // Unknown words are marked once, by the last hop; a mark made earlier would be marked
    // again as an unknown word of the pivot language.
    Pipeline* pipeline = PipelineFor(route[hop], hop + 1 == route.size());
    if (pipeline == nullptr) return {503, "Tradutor Apertium não instalado", ""};
    std::string out;
    switch (pipeline->Translate(Deformat(result.text), timeout_ms_, &out)) {
      case PipelineResult::kOk:
        result.text = Reformat(out);
        break;
      case PipelineResult::kTimedOut:
        return {504, "O tradutor demorou demais", ""};
      case PipelineResult::kFailed:
        return {503, "O tradutor Apertium falhou", ""};
    }
  }
  return result;
}

}  // namespace tessaron
