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

// A pipeline's output with the generator's marks of unknown words ("*") and of words it could
// not inflect ("#") taken out: what the same pipeline gives with its generator told not to
// mark. A pivot's first hop needs its output unmarked, or the pivot language's pipeline would
// mark the mark again; this way both uses share one pipeline. The text's own "*" and "#" are
// in format blocks (see Deformat) and stay.
std::string StripUnknownMarks(std::string_view stream);

// A pipeline's output back to plain text: escapes undone, format blocks opened.
std::string Reformat(std::string_view stream);

}  // namespace tessaron

#endif  // TESSARON_SERVICE_STREAM_FORMAT_H_
