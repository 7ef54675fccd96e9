// Plain text to and from Apertium's stream format, which the first stage of a pipeline reads
// and the last one writes: the characters the format reserves are escaped with "\", and
// formatting (line breaks, tabs, other control characters) travels in "[...]" blocks that
// the translators pass through untouched. Text is UTF-8 on both sides.
#ifndef TESSARON_SERVICE_STREAM_FORMAT_H_
#define TESSARON_SERVICE_STREAM_FORMAT_H_

#include <string>
#include <string_view>

namespace tessaron {

// Text ready for a pipeline, ended by an empty format block. NUL bytes are dropped: a NUL
// ends a request on the pipe.
std::string Deformat(std::string_view text);

// A pipeline's output back to plain text: escapes undone, format blocks opened.
std::string Reformat(std::string_view stream);

}  // namespace tessaron

#endif  // TESSARON_SERVICE_STREAM_FORMAT_H_
