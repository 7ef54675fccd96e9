// The order in which requests get into the stages of every pipeline of one service. Each
// pipeline has its own queue and stages, and the CPU is shared by all their stages; under a
// load that one pair's pipeline cannot keep up with, its queue grows while the other pairs'
// stages, given work at once, answer within milliseconds. The slow pair's requests then wait
// for all of it: a tail of hundreds of milliseconds for one pair while the rest are quick.
// Given the same order everywhere, a request of a quick pair waits while older ones wait for
// the slow pair's stages, the CPU goes to those, and every request waits about as long.
//
// The order is fair between clients, not first come first served: a request's place is
// where its client's previous one ended, or now, whichever is later, plus its cost (its
// bytes), so a client with many or long requests waiting does not push back another's short
// one. A place stays with its request on every hop of a route through a pivot language.
//
// Only a pipeline that keeps answering holds the others to the order: one that is starting
// or has not answered for `flow_ms` (a stalled stage, a very long text) holds up no other.
#ifndef TESSARON_SERVICE_TURN_ORDER_H_
#define TESSARON_SERVICE_TURN_ORDER_H_

#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace tessaron {

// Thread-safe.
class TurnOrder final {
 public:
  struct Place {
    uint64_t finish = 0;  // where the request ends in its client's share: the order
    uint64_t number = 0;  // the order of taking, between equal finishes
    uint64_t start = 0;   // where it begins
    auto operator<=>(const Place& other) const {
      if (finish != other.finish) return finish <=> other.finish;
      return number <=> other.number;
    }
    bool operator==(const Place& other) const {
      return finish == other.finish && number == other.number;
    }
  };

  // `now_ns` is the clock the members' answers are timed on (steady clock by default).
  explicit TurnOrder(int flow_ms = 500, std::function<int64_t()> now_ns = nullptr);
  TurnOrder(const TurnOrder&) = delete;
  TurnOrder& operator=(const TurnOrder&) = delete;

  // The place of a new request of `client` of `bytes` bytes: after the client's previous
  // request, or at the present when the client has had its turns or no request waits (a
  // service that keeps up owes nobody a turn).
  Place Take(const std::string& client, size_t bytes);

  // A pipeline's queue. `wake` is called, under this order's lock (it must take no lock
  // that is held around a call to this order), when a request of another member no longer
  // waits in front of this one's; it may be called until Leave returns.
  int Join(std::function<void()> wake);
  void Leave(int member);

  // What a member shows the others: the first place in its queue (none when it is empty),
  // and when its stages last answered (0: not warm).
  void Show(int member, std::optional<Place> first_waiting, int64_t last_answer_ns);

  // Whether `member` may now give its request at `place` to its stages: no other member
  // whose stages keep answering has a request waiting in front of it. Called for the first
  // place of its queue.
  bool MayGo(int member, const Place& place);
  // The request at `place` has gone into the stages.
  void Went(const Place& place);

 private:
  struct Member {
    std::function<void()> wake;
    std::optional<Place> first_waiting;
    int64_t last_answer_ns = 0;
  };

  const int64_t flow_ns_;
  const std::function<int64_t()> now_ns_;
  std::mutex mu_;
  uint64_t now_ = 0;    // the order's present: the start of the latest request that went
  uint64_t taken_ = 0;  // numbers the places
  // Where each client's last request ends, while requests wait.
  std::map<std::string, uint64_t> client_end_;
  std::map<int, Member> members_;
  int next_member_ = 0;
};

}  // namespace tessaron

#endif  // TESSARON_SERVICE_TURN_ORDER_H_
