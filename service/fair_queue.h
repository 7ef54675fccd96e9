// A queue that serves its clients in turn: items are grouped by a key (the client's address)
// and each Pop takes the oldest item of the next key in the round, so one client with many
// items waiting cannot push another client's single item to the back.
#ifndef TESSARON_SERVICE_FAIR_QUEUE_H_
#define TESSARON_SERVICE_FAIR_QUEUE_H_

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace tessaron {

// Not thread-safe: the owner locks.
template <typename T>
class FairQueue final {
 public:
  void Push(const std::string& key, T item) {
    std::deque<T>& items = by_key_[key];
    if (items.empty()) turns_.push_back(key);
    items.push_back(std::move(item));
    ++size_;
  }

  // The oldest item of the key whose turn it is; empty when nothing waits.
  std::optional<T> Pop() {
    if (turns_.empty()) return std::nullopt;
    std::string key = std::move(turns_.front());
    turns_.pop_front();
    auto it = by_key_.find(key);
    T item = std::move(it->second.front());
    it->second.pop_front();
    if (it->second.empty()) {
      by_key_.erase(it);
    } else {
      turns_.push_back(std::move(key));
    }
    --size_;
    return item;
  }

  // The item the next Pop takes; null when nothing waits.
  const T* Peek() const {
    if (turns_.empty()) return nullptr;
    return &by_key_.find(turns_.front())->second.front();
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  std::map<std::string, std::deque<T>> by_key_;  // only keys with items
  std::deque<std::string> turns_;                // each key with items once, in turn order
  size_t size_ = 0;
};

}  // namespace tessaron

#endif  // TESSARON_SERVICE_FAIR_QUEUE_H_
