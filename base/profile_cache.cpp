#include "base/profile_cache.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "base/files.h"
#include "base/profile.h"

namespace tessaron {
namespace {

// Files kept at once: the family copy and the start-up copy of KORVAL.INI, and a few more
// for tests that make a configuration of their own each.
constexpr size_t kMaxFiles = 8;

struct KeptFile {
  FileIdentity identity;
  std::shared_ptr<const ProfileIndex> index;
};

class ProfileCache final {
 public:
  // The index of the file as it is now; null when it cannot be read.
  std::shared_ptr<const ProfileIndex> Get(const std::string& path) {
    FileIdentity identity;
    if (!GetFileIdentity(path, &identity)) {
      Forget(path);
      return nullptr;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = files_.find(path);
      if (it != files_.end() && it->second.identity == identity) return it->second.index;
    }
    // Read outside the lock. Should the file change between the stat() and the read, the
    // text kept is newer than `identity`, so the next look-up reads it once more.
    std::string text;
    if (!ReadWholeFile(path, &text)) return nullptr;
    reads_.fetch_add(1, std::memory_order_relaxed);
    auto index = std::make_shared<const ProfileIndex>(std::move(text));
    std::lock_guard<std::mutex> lock(mutex_);
    if (files_.size() >= kMaxFiles && files_.find(path) == files_.end()) files_.clear();
    files_[path] = KeptFile{identity, index};
    return index;
  }

  void Forget(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_.erase(path);
  }

  uint64_t reads() const { return reads_.load(std::memory_order_relaxed); }

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, KeptFile> files_;
  std::atomic<uint64_t> reads_{0};
};

ProfileCache& Cache() {
  static ProfileCache* cache = new ProfileCache;  // never destroyed: usable during exit
  return *cache;
}

}  // namespace

std::optional<std::string> CachedProfileValue(const std::string& path, std::string_view section,
                                              std::string_view key, size_t buffer_size) {
  std::shared_ptr<const ProfileIndex> index = Cache().Get(path);
  if (!index) return std::nullopt;
  return index->Find(section, key, buffer_size);
}

void ForgetCachedProfile(const std::string& path) { Cache().Forget(path); }

uint64_t ProfileFileReads() { return Cache().reads(); }

}  // namespace tessaron
