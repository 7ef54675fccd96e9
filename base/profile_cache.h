// Profile files read once and kept while they stay unchanged.
//
// The settings of one phrase are a score of look-ups in KORVAL.INI; reading and splitting
// the whole file for each made a large file slow. Each look-up now costs one stat(): the
// file is read again only when its identity changed (device, inode, size, or modification
// or status-change time to the nanosecond), and a writer in this process drops what is kept
// as soon as it has written.
#ifndef TESSARON_BASE_PROFILE_CACHE_H_
#define TESSARON_BASE_PROFILE_CACHE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaron {

// FindProfileValue on the text of the file at `path`; nullopt also when the file is missing
// or unreadable. Safe to call from several threads.
std::optional<std::string> CachedProfileValue(const std::string& path, std::string_view section,
                                              std::string_view key, size_t buffer_size);

// Drops what is kept of `path`, so the next look-up reads it. Called after writing the file.
void ForgetCachedProfile(const std::string& path);

// How many times CachedProfileValue has read a file from disk in this process, for tests
// that a run of look-ups reads the file once.
uint64_t ProfileFileReads();

}  // namespace tessaron

#endif  // TESSARON_BASE_PROFILE_CACHE_H_
