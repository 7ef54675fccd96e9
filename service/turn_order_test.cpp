#include "service/turn_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tessaron {
namespace {

// Places sorted: a client's requests queue behind its own earlier ones, by their bytes, so a
// short request of another client goes before a long one's later requests, and a client
// new to the queues starts at the present (where the latest request that went started).
// While no request waits, every client starts there.
TEST(TurnOrderTest, ClientsTakeTurnsByTheirBytes) {
  for (bool others_wait : {true, false}) {
    SCOPED_TRACE(others_wait ? "others wait" : "none waits");
    TurnOrder order;
    const int queue = order.Join(nullptr);
    order.Show(queue, order.Take("z", 10), 0);  // something waits while the places are taken
    struct Take {
      const char* name;
      const char* client;
      size_t bytes;
    };
    const Take kTakes[] = {
        {"long1", "a", 3000}, {"long2", "a", 3000}, {"long3", "a", 3000},
        {"short1", "b", 10},  {"short2", "b", 10},  {"other", "c", 10},
    };
    std::vector<std::pair<TurnOrder::Place, std::string>> places;
    for (const Take& take : kTakes) {
      places.push_back({order.Take(take.client, take.bytes), take.name});
    }
    order.Went(places[0].first);
    order.Went(places[1].first);
    order.Show(queue, others_wait ? std::optional(places[2].first) : std::nullopt, 0);
    places.push_back({order.Take("d", 10), "late"});
    places.push_back({order.Take("a", 10), "again"});
    std::sort(places.begin(), places.end());
    std::string sorted;
    for (const auto& [place, name] : places) sorted += name + " ";
    EXPECT_EQ(sorted, others_wait ? "short1 other short2 long1 late long2 long3 again "
                                  : "short1 other short2 long1 late again long2 long3 ");
  }
}

// Whether one queue may give its front to its stages, by what another queue shows.
TEST(TurnOrderTest, OnlyAQueueWhoseStagesKeepAnsweringHoldsTheOthers) {
  constexpr int64_t kMs = 1000000;
  struct Case {
    const char* name;
    bool other_is_older;      // the other queue's front was taken before ours
    bool other_waits;         // the other queue shows a front at all
    int64_t answered_ms_ago;  // when the other's stages last answered; -1: not warm
    bool may_go;
  };
  const Case kCases[] = {
      {"an older front of answering stages", true, true, 100, false},
      {"an older front of stalled stages", true, true, 600, true},
      {"an older front of stages not warm", true, true, -1, true},
      {"a newer front", false, true, 100, true},
      {"an empty queue", true, false, 100, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    int64_t now = 10000 * kMs;
    TurnOrder order(500, [&now] { return now; });
    const int ours = order.Join(nullptr), other = order.Join(nullptr);
    TurnOrder::Place first = order.Take("x", 10), second = order.Take("y", 10);
    TurnOrder::Place theirs = c.other_is_older ? first : second;
    TurnOrder::Place mine = c.other_is_older ? second : first;
    order.Show(other, c.other_waits ? std::optional(theirs) : std::nullopt,
               c.answered_ms_ago < 0 ? 0 : now - c.answered_ms_ago * kMs);
    order.Show(ours, mine, now);
    EXPECT_EQ(order.MayGo(ours, mine), c.may_go);
    order.Leave(other);
    EXPECT_TRUE(order.MayGo(ours, mine));  // a queue that left holds nobody
  }
}

// A queue is woken when another's front moves back or that queue stops holding the order,
// not when it only moves forward.
TEST(TurnOrderTest, AQueueIsWokenWhenTheOrderMayLetItGo) {
  TurnOrder order;
  int woken = 0;
  const int waiting = order.Join([&woken] { ++woken; });
  const int busy = order.Join(nullptr);
  TurnOrder::Place a = order.Take("a", 10), b = order.Take("b", 10), c = order.Take("c", 10);
  order.Show(waiting, c, 0);
  order.Show(busy, b, 1);
  EXPECT_EQ(woken, 0);
  order.Show(busy, a, 1);  // forward: an older request joined its queue
  EXPECT_EQ(woken, 0);
  order.Show(busy, b, 1);  // back: its front went
  EXPECT_EQ(woken, 1);
  order.Show(busy, b, 0);  // its stages retired
  EXPECT_EQ(woken, 2);
  order.Show(busy, b, 1);  // warm again
  EXPECT_EQ(woken, 2);
}

}  // namespace
}  // namespace tessaron
