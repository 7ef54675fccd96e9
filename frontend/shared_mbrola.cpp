/*
 * Loads the MBROLA library at run time and forwards each MbrolaLibrary call through function
 * pointers found in it. Bind first releases any earlier binding. It then opens the first candidate
 * that loads, requires every name in kEntryNames, and resolves the eight names it calls into an
 * EntryPoints. Release drops those pointers before closing the library. Every call checks entry_,
 * so a call made while unbound reaches nothing.
 */
#include "frontend/shared_mbrola.h"

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "base/paths.h"
#include "base/shared_library.h"

namespace tessaron::frontend {
namespace {

// Every name the library must export, whether or not the front end calls it.
constexpr std::array<const char*, 23> kEntryNames = {
    "init_MBR",       "init_rename_MBR",     "write_MBR",          "flush_MBR",
    "read_MBR",       "readtype_MBR",        "close_MBR",          "reset_MBR",
    "lastError_MBR",  "lastErrorStr_MBR",    "setNoError_MBR",     "getNoError_MBR",
    "setFreq_MBR",    "getFreq_MBR",         "setVolumeRatio_MBR", "getVolumeRatio_MBR",
    "getVersion_MBR", "getDatabaseInfo_MBR", "setParser_MBR",      "init_Phone",
    "reset_Phone",    "close_Phone",         "appendf0_Phone",
};

}  // namespace

// The entry points the front end calls, with the C signatures the library exports.
struct SharedMbrola::EntryPoints {
  int (*init)(const char* database);
  int (*write)(const char* line);
  int (*flush)();
  int (*read)(int16_t* samples, int capacity);
  void (*close)();
  int (*reset)();
  int (*last_error)();
  void (*set_no_error)(int no_error);
};

std::string MbrolaLibraryName() { return SharedLibraryFileName("mbrola"); }

std::vector<std::string> MbrolaLibraryCandidates() {
  std::vector<std::string> candidates;
  const std::string name = MbrolaLibraryName();
  const std::string folder = ExecutableDirectory();
  // When no program folder is known, only the bare name is tried, and the search is left to the
  // system loader.
  if (!folder.empty()) {
    candidates.push_back(folder + "/" + name);
    candidates.push_back(folder + "/../lib/tessaron/" + name);
  }
  candidates.push_back(name);
  return candidates;
}

SharedMbrola::SharedMbrola(std::vector<std::string> candidates)
    : candidates_(std::move(candidates)) {}

SharedMbrola::~SharedMbrola() { Release(); }

bool SharedMbrola::Bind() {
  Release();
  // A candidate that fails to open leaves handle_ null, and the next is tried. The first that
  // opens ends the search, even if it then lacks an entry point.
  for (const std::string& candidate : candidates_) {
    handle_ = OpenSharedLibrary(candidate);
    if (handle_ == nullptr) continue;
    path_ = candidate;
    break;
  }
  if (handle_ == nullptr) return false;
  // Every name is checked before any is resolved, so a library missing one is never partly used.
  for (const char* name : kEntryNames) {
    if (FindLibrarySymbol(handle_, name) == nullptr) {
      Release();
      return false;
    }
  }
  auto entry = std::make_unique<EntryPoints>();
  // The cast target is taken from the field's own type, so each pointer gets the signature
  // declared in EntryPoints.
  auto resolve = [this](auto& pointer, const char* name) {
    pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(
        FindLibrarySymbol(handle_, name));
  };
  resolve(entry->init, "init_MBR");
  resolve(entry->write, "write_MBR");
  resolve(entry->flush, "flush_MBR");
  resolve(entry->read, "read_MBR");
  resolve(entry->close, "close_MBR");
  resolve(entry->reset, "reset_MBR");
  resolve(entry->last_error, "lastError_MBR");
  resolve(entry->set_no_error, "setNoError_MBR");
  entry_ = std::move(entry);
  return true;
}

void SharedMbrola::Release() {
  // The pointers go first, so none is left pointing into a library that is already closed.
  entry_.reset();
  path_.clear();
  if (handle_ == nullptr) return;
  CloseSharedLibrary(handle_);
  handle_ = nullptr;
}

int SharedMbrola::Init(const std::string& database) {
  return entry_ ? entry_->init(database.c_str()) : -1;
}
void SharedMbrola::SetNoError(int no_error) {
  if (entry_) entry_->set_no_error(no_error);
}
int SharedMbrola::Write(const std::string& line) {
  return entry_ ? entry_->write(line.c_str()) : -1;
}
void SharedMbrola::Flush() {
  if (entry_) entry_->flush();
}
int SharedMbrola::Read(int16_t* samples, int capacity) {
  return entry_ ? entry_->read(samples, capacity) : -1;
}
void SharedMbrola::Close() {
  if (entry_) entry_->close();
}
void SharedMbrola::Reset() {
  if (entry_) entry_->reset();
}
// Unbound, 1 is returned, so a caller checking for a nonzero error sees the failure.
int SharedMbrola::LastError() { return entry_ ? entry_->last_error() : 1; }

}  // namespace tessaron::frontend
