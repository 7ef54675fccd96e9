#include "service/turn_order.h"

#include <algorithm>
#include <chrono>

namespace tessaron {
namespace {

// What a request counts for besides its bytes. Large beside a sentence, so that clients
// asking alike for short texts are served about first come first served whatever their
// lengths (which would otherwise reorder them by up to a whole turn of every client), while
// a long text still counts for several short ones.
constexpr uint64_t kRequestCost = 512;

int64_t SteadyNs() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

}  // namespace

TurnOrder::TurnOrder(int flow_ms, std::function<int64_t()> now_ns)
    : flow_ns_(int64_t{flow_ms} * 1000000), now_ns_(now_ns ? std::move(now_ns) : SteadyNs) {}

TurnOrder::Place TurnOrder::Take(const std::string& client, size_t bytes) {
  std::lock_guard<std::mutex> lock(mu_);
  Client& waiting = clients_[client];
  Place place;
  place.start = waiting.waiting > 0 ? std::max(now_, waiting.end) : now_;
  place.finish = place.start + kRequestCost + bytes;
  place.number = ++taken_;
  waiting.end = place.finish;
  ++waiting.waiting;
  waiting_.emplace(place.number, client);
  return place;
}

void TurnOrder::GoneLocked(uint64_t number) {
  auto it = waiting_.find(number);
  if (it == waiting_.end()) return;
  auto client = clients_.find(it->second);
  if (--client->second.waiting == 0) clients_.erase(client);
  waiting_.erase(it);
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
  GoneLocked(place.number);
}

void TurnOrder::Drop(const Place& place) {
  std::lock_guard<std::mutex> lock(mu_);
  GoneLocked(place.number);
}

}  // namespace tessaron
