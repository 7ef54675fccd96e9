#include "service/turn_order.h"

#include <algorithm>
#include <chrono>

namespace tessaron {
namespace {

// What a request costs besides its bytes, about what the stages spend on any request
// however short (a 50-character sentence costs English-Spanish's stages 1.5 ms, a 2 000-
// character text 50 ms). Counting more would misjudge clients: one sending a short text
// five times a second would count as using more than one looping on long texts, and wait
// behind those.
constexpr uint64_t kRequestCost = 64;
// Clients remembered before those whose requests all lie behind the present are forgotten.
constexpr size_t kClientsKept = 1024;

int64_t SteadyNs() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

}  // namespace

TurnOrder::TurnOrder(int flow_ms, std::function<int64_t()> now_ns)
    : flow_ns_(int64_t{flow_ms} * 1000000), now_ns_(now_ns ? std::move(now_ns) : SteadyNs) {}

TurnOrder::Place TurnOrder::Take(const std::string& client, size_t bytes) {
  std::lock_guard<std::mutex> lock(mu_);
  if (std::none_of(members_.begin(), members_.end(),
                   [](const auto& member) { return member.second.first_waiting.has_value(); })) {
    client_end_.clear();
  } else if (client_end_.size() >= kClientsKept) {
    // A client whose last request ends before the present starts at the present anyway.
    std::erase_if(client_end_, [this](const auto& entry) { return entry.second <= now_; });
  }
  uint64_t& end = client_end_[client];
  Place place;
  place.start = std::max(now_, end);
  place.finish = place.start + kRequestCost + bytes;
  place.number = ++taken_;
  end = place.finish;
  return place;
}

int TurnOrder::Join(std::function<void()> wake) {
  std::lock_guard<std::mutex> lock(mu_);
  members_[next_member_].wake = std::move(wake);
  return next_member_++;
}

void TurnOrder::Leave(int member) {
  std::lock_guard<std::mutex> lock(mu_);
  members_.erase(member);
}

void TurnOrder::Show(int member, std::optional<Place> first_waiting, int64_t last_answer_ns) {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = members_.find(member);
  if (it == members_.end()) return;
  Member& shown = it->second;
  // Only a queue whose front moved back, or that stopped holding the order, lets others go.
  const bool freed =
      shown.first_waiting.has_value() && (!first_waiting || *shown.first_waiting < *first_waiting ||
                                          last_answer_ns < shown.last_answer_ns);
  shown.first_waiting = first_waiting;
  shown.last_answer_ns = last_answer_ns;
  if (!freed) return;
  for (auto& [id, other] : members_) {
    if (id != member && other.first_waiting && other.wake) other.wake();
  }
}

bool TurnOrder::MayGo(int member, const Place& place) {
  std::lock_guard<std::mutex> lock(mu_);
  const int64_t now = now_ns_();
  for (const auto& [id, other] : members_) {
    if (id == member || !other.first_waiting || !(*other.first_waiting < place)) continue;
    if (other.last_answer_ns > 0 && now - other.last_answer_ns < flow_ns_) return false;
  }
  return true;
}

void TurnOrder::Went(const Place& place) {
  std::lock_guard<std::mutex> lock(mu_);
  now_ = std::max(now_, place.start);
}

}  // namespace tessaron
