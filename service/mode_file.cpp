/*
 * Turns the text of an Apertium mode file into pipeline stages, each holding the words of one
 * command. A small shell-like tokenizer splits words on whitespace and stages on "|", and honours
 * single quotes, double quotes and backslashes. It puts the generator option in place of "$1",
 * drops "$2", and refuses other shell syntax. Each stage gets "-z" as its first argument unless it
 * already has one. Any refusal, or a text with no stages, gives an empty vector; LoadMode reads
 * the file and hands its text to ParseModeFile.
 */
#include "service/mode_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tessaron {
namespace {

// Builds the words of one stage; a stage ends at "|" or at the end of the text.
class Tokenizer {
 public:
  explicit Tokenizer(std::string_view generator_option) : generator_option_(generator_option) {}

  // One pass over the text: word_ collects characters until whitespace or "|" ends the word, and
  // any refused construct stops the pass with false.
  bool Parse(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
      char c = text[i];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        EndWord();
        ++i;
      } else if (c == '|') {
        EndWord();
        if (!EndStage()) return false;
        ++i;
      } else if (c == '\'') {
        // Everything up to the next single quote is taken literally; in_word_ is set so that ''
        // still yields an empty word.
        size_t close = text.find('\'', i + 1);
        if (close == std::string_view::npos) return false;
        word_.append(text.substr(i + 1, close - i - 1));
        in_word_ = true;
        i = close + 1;
      } else if (c == '"') {
        if (!DoubleQuoted(text, &i)) return false;
      } else if (c == '\\') {
        if (i + 1 >= text.size()) return false;
        if (text[i + 1] != '\n') word_ += text[i + 1];  // backslash-newline joins lines
        in_word_ = in_word_ || text[i + 1] != '\n';
        i += 2;
      } else if (c == '$') {
        if (!Variable(text, &i)) return false;
      } else if (std::string_view("<>;&`()").find(c) != std::string_view::npos) {
        return false;  // a shell feature the mode files do not use
      } else {
        word_ += c;
        in_word_ = true;
        ++i;
      }
    }
    EndWord();
    // A text ending in "|" leaves an empty last stage, so it is refused.
    return EndStage() && !stages_.empty();
  }

  std::vector<PipelineStage> TakeStages() { return std::move(stages_); }

 private:
  bool DoubleQuoted(std::string_view text, size_t* i) {
    size_t j = *i + 1;
    in_word_ = true;
    for (; j < text.size() && text[j] != '"'; ++j) {
      char c = text[j];
      if (c == '\\' && j + 1 < text.size() &&
          std::string_view("$`\"\\\n").find(text[j + 1]) != std::string_view::npos) {
        if (text[j + 1] != '\n') word_ += text[j + 1];
        ++j;
      } else if (c == '$' || c == '`') {
        return false;
      } else {
        word_ += c;
      }
    }
    if (j >= text.size()) return false;
    *i = j + 1;
    return true;
  }

  // Only a whole unquoted "$1" or "$2" word is understood.
  bool Variable(std::string_view text, size_t* i) {
    // The "$" must begin a word and the digit must end it, so "x$1" and "$1x" are both refused.
    if (in_word_ || *i + 1 >= text.size()) return false;
    char which = text[*i + 1];
    size_t after = *i + 2;
    bool word_ends = after >= text.size() ||
                     std::string_view(" \t\r\n|").find(text[after]) != std::string_view::npos;
    if (!word_ends || (which != '1' && which != '2')) return false;
    if (which == '1') {
      word_ = generator_option_;
      in_word_ = true;
    }  // "$2" is the tagger's optional flag: we never pass one, so the word vanishes
    *i = after;
    return true;
  }

  void EndWord() {
    if (in_word_) stage_.push_back(std::move(word_));
    word_.clear();
    in_word_ = false;
  }

  bool EndStage() {
    if (stage_.empty()) return false;
    // The search skips the program name; for example, "lt-proc eng-spa.bin" becomes "lt-proc -z
    // eng-spa.bin".
    if (std::find(stage_.begin() + 1, stage_.end(), "-z") == stage_.end()) {
      stage_.insert(stage_.begin() + 1, "-z");
    }
    stages_.push_back(std::move(stage_));
    stage_.clear();
    return true;
  }

  std::string generator_option_;
  std::string word_;
  bool in_word_ = false;
  PipelineStage stage_;
  std::vector<PipelineStage> stages_;
};

}  // namespace

std::vector<PipelineStage> ParseModeFile(std::string_view text, std::string_view generator_option) {
  // A trailing newline (or blank line) ends the file, not a stage.
  while (!text.empty() && std::string_view(" \t\r\n").find(text.back()) != std::string_view::npos) {
    text.remove_suffix(1);
  }
  Tokenizer tokenizer(generator_option);
  if (!tokenizer.Parse(text)) return {};
  return tokenizer.TakeStages();
}

std::vector<PipelineStage> LoadMode(const std::string& modes_dir, const std::string& mode,
                                    std::string_view generator_option) {
  std::ifstream in(modes_dir + "/" + mode + ".mode", std::ios::binary);
  // A missing file gives the same empty result as a refused text.
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return ParseModeFile(text.str(), generator_option);
}

}  // namespace tessaron
