// Apertium mode files: the shell pipeline of one translation direction, as installed in
// /usr/share/apertium/modes/<mode>.mode. We run the stages ourselves, without a shell, so the
// pipeline can stay warm between requests.
#ifndef TESSARON_SERVICE_MODE_FILE_H_
#define TESSARON_SERVICE_MODE_FILE_H_

#include <string>
#include <string_view>
#include <vector>

namespace tessaron {

// One stage: the program and its arguments, as exec wants them.
using PipelineStage = std::vector<std::string>;

// How the generator marks words it could not translate: "-g" keeps the "*" marks, "-n" drops
// them (used on the first hop of a pivot so a word is marked once, not twice).
inline constexpr std::string_view kMarkUnknown = "-g";
inline constexpr std::string_view kHideUnknown = "-n";

// Splits a mode file's text at the unquoted "|" into stages, undoes the shell quoting (single
// and double quotes, backslash), replaces "$1" with `generator_option` and drops "$2" (the
// tagger's optional flag), and makes every stage flush at each NUL by giving it "-z" when it
// has not got it. Empty result when the text holds no stage, has an unclosed quote or uses a
// shell feature we do not emulate (redirections, substitutions, other variables).
std::vector<PipelineStage> ParseModeFile(std::string_view text, std::string_view generator_option);

// Reads and parses /usr/share/apertium/modes/<mode>.mode (or `modes_dir`/<mode>.mode).
std::vector<PipelineStage> LoadMode(const std::string& modes_dir, const std::string& mode,
                                    std::string_view generator_option);

}  // namespace tessaron

#endif  // TESSARON_SERVICE_MODE_FILE_H_
