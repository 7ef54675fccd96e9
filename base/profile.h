// Reader and writer of sectioned profile files (KORVAL.INI and its kin) with the rules
// of the Windows profile functions the family's programs were written against:
//  - a section starts at a line "[name]"; names of sections and keys are compared
//    without regard to letter case, after blanks around them are removed;
//  - the first section of a name is the one used, and within it the first key;
//  - a value is the text after the first "=", blanks around it removed, and one pair
//    of enclosing quotes ("..." or '...') removed;
//  - lines end in CR LF or LF; the last line needs no end; bytes are cp1252.
#ifndef TESSARON_BASE_PROFILE_H_
#define TESSARON_BASE_PROFILE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tessaron {

// Reads one value from profile text already in memory. Returns nullopt when the section
// or key is missing. The value is cut to buffer_size - 1 bytes, as a caller's buffer of
// buffer_size bytes (terminator included) would hold it.
std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section,
                                            std::string_view key, size_t buffer_size);

// Every value of one profile text, found once, for files whose values are asked for again
// and again. Find gives exactly what FindProfileValue gives on the same text.
class ProfileIndex final {
 public:
  explicit ProfileIndex(std::string text);
  ProfileIndex(const ProfileIndex&) = delete;
  ProfileIndex& operator=(const ProfileIndex&) = delete;

  std::optional<std::string> Find(std::string_view section, std::string_view key,
                                  size_t buffer_size) const;

 private:
  std::string text_;
  // Section name, then key, both in upper case; the value points into text_.
  std::unordered_map<std::string, std::unordered_map<std::string, std::string_view>> values_;
};

// Reads one value from the profile file at path. A missing or unreadable file, section or
// key gives the empty string. The file is read through CachedProfileValue
// (base/profile_cache.h), so asking again costs no read while it is unchanged.
std::string ReadProfileString(const std::string& path, std::string_view section,
                              std::string_view key, size_t buffer_size = 255);

// Returns text with key of section set to value: the key's first occurrence in the first
// section of that name is replaced, or the key is added after the section's last entry, or
// the section is added at the end. Every other line is kept byte for byte.
std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value);

// Writes key of section into the file at path, creating its directory and the file as
// needed. The file is replaced atomically (temporary file, then rename), so a failure or
// crash leaves either the old or the new file. Returns false, with the old file intact,
// when anything fails.
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace tessaron

#endif  // TESSARON_BASE_PROFILE_H_
