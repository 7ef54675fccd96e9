#include "service/fair_queue.h"

#include <gtest/gtest.h>

namespace tessaron {
namespace {

// Pops everything, checking that Peek shows each item before Pop takes it.
std::string Drain(FairQueue<std::string>& queue) {
  std::string order;
  for (;;) {
    const std::string* next = queue.Peek();
    std::string peeked = next != nullptr ? *next : "<none>";
    std::optional<std::string> item = queue.Pop();
    EXPECT_EQ(peeked, item.value_or("<none>"));
    if (!item) return order;
    order += *item + " ";
  }
}

TEST(FairQueueTest, ClientsTakeTurnsAndEachKeepsItsOrder) {
  FairQueue<std::string> queue;
  for (const char* item : {"a1", "a2", "a3", "a4"}) queue.Push("10.0.0.1", item);
  queue.Push("10.0.0.2", "b1");
  queue.Push("10.0.0.3", "c1");
  queue.Push("10.0.0.2", "b2");
  EXPECT_EQ(queue.size(), 7u);
  // The heavy client's fourth item does not keep the others' first ones waiting.
  EXPECT_EQ(Drain(queue), "a1 b1 c1 a2 b2 a3 a4 ");
  EXPECT_TRUE(queue.empty());
  EXPECT_FALSE(queue.Pop().has_value());
}

TEST(FairQueueTest, AClientThatComesBackJoinsTheEndOfTheRound) {
  FairQueue<std::string> queue;
  queue.Push("a", "a1");
  queue.Push("b", "b1");
  EXPECT_EQ(*queue.Pop(), "a1");
  queue.Push("a", "a2");  // "a" had nothing waiting: it waits behind "b"
  queue.Push("c", "c1");
  EXPECT_EQ(Drain(queue), "b1 a2 c1 ");
}

}  // namespace
}  // namespace tessaron
