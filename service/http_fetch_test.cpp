/*
 * Tests HttpFetcher and CanConnect against StandInServer on the loopback address. One table drives
 * one fetcher through every FetchOutcome. Other tests check what a GET and a POST carry, and that
 * a closed port is unreachable while any answering server can be connected to.
 */
#include "service/http_fetch.h"

#include <gtest/gtest.h>

#include <memory>

#include "service/stand_in_server.h"

namespace tessaron {
namespace {

using Clock = std::chrono::steady_clock;

// The returned handler gives the same answer to every request.
StandInHandler Answering(StandInAnswer answer) {
  return [answer](const StandInRequest&) { return answer; };
}

TEST(HttpFetchTest, OutcomesOfOneRequest) {
  static const struct {
    const char* name;
    StandInAnswer answer;
    int deadline_ms;
    bool abandon;
    FetchOutcome outcome;
    int status;
  } kCases[] = {
      {"answered", {200, R"({"a":1})"}, 10000, false, FetchOutcome::kAnswered, 200},
      {"error status", {403, R"({"error":"no"})"}, 10000, false, FetchOutcome::kAnswered, 403},
      {"largest answer",
       {200, std::string(kMaxAnswerBytes, 'x')},
       10000,
       false,
       FetchOutcome::kAnswered,
       200},
      {"too large",
       {200, std::string(kMaxAnswerBytes + 1, 'x')},
       10000,
       false,
       FetchOutcome::kTooLarge,
       0},
      {"slow", {200, "{}", 20000}, 300, false, FetchOutcome::kTimedOut, 0},
      {"abandoned", {200, "{}", 20000}, 15000, true, FetchOutcome::kAbandoned, 0},
      {"hung up", {200, "{}", 0, true}, 10000, false, FetchOutcome::kBroken, 0},
  };
  HttpFetcher fetcher;  // one for all: its kept connection must not spoil the next request
  // Each case gets a new server, so the connection the fetcher kept from the previous case is to a
  // server that no longer exists.
  for (const auto& c : kCases) {
    StandInServer server(Answering(c.answer));
    // Only the "abandoned" case returns true. Its 15000 ms deadline shows that the poll, not the
    // deadline, ended the request.
    const std::function<bool()> abandoned = [&c] { return c.abandon; };
    const FetchResult r =
        fetcher.Fetch({server.url() + "/translate?q=a%20b", ""},
                      Clock::now() + std::chrono::milliseconds(c.deadline_ms), abandoned);
    EXPECT_EQ(r.outcome, c.outcome) << c.name;
    EXPECT_EQ(r.status, c.status) << c.name;
    if (c.outcome == FetchOutcome::kAnswered) {
      EXPECT_EQ(r.body, c.answer.body) << c.name;
    } else {
      // Every outcome except kAnswered leaves the body empty, even "too large", where bytes did
      // arrive.
      EXPECT_TRUE(r.body.empty()) << c.name;
    }
  }
}

TEST(HttpFetchTest, GetCarriesItsQueryAndPostItsJsonBody) {
  StandInServer server(Answering({200, "{}"}));
  HttpFetcher fetcher;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  // nullptr builds an empty std::function, which Fetch must accept as never abandoned.
  ASSERT_EQ(fetcher
                .Fetch({server.url() + "/apy/translate?langpair=por%7Ceng&q=ol%C3%A1", ""},
                       deadline, nullptr)
                .outcome,
            FetchOutcome::kAnswered);
  ASSERT_EQ(
      fetcher.Fetch({server.url() + "/translate", R"({"q":"olá"})"}, deadline, nullptr).outcome,
      FetchOutcome::kAnswered);
  const std::vector<StandInRequest> requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path, "/apy/translate");
  EXPECT_EQ(requests[0].query.at("langpair"), "por|eng");
  EXPECT_EQ(requests[0].query.at("q"), "olá");
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].path, "/translate");
  EXPECT_EQ(requests[1].body, R"({"q":"olá"})");
  // Header names are looked up in lower case.
  EXPECT_EQ(requests[1].headers.at("content-type"), "application/json");
}

TEST(HttpFetchTest, AClosedPortIsUnreachable) {
  std::string url;
  {
    // The URL outlives its server, so the port it names is closed when it is used below.
    StandInServer gone(Answering({200, "{}"}));
    url = gone.url();
  }
  HttpFetcher fetcher;
  EXPECT_EQ(
      fetcher.Fetch({url + "/translate", ""}, Clock::now() + std::chrono::seconds(10), nullptr)
          .outcome,
      FetchOutcome::kUnreachable);
  std::string error;
  EXPECT_FALSE(CanConnect(url, 5000, &error));
  EXPECT_FALSE(error.empty());

  // A 404 still passes, because CanConnect only needs the connection.
  StandInServer there(Answering({404, "{}"}));
  error.clear();
  EXPECT_TRUE(CanConnect(there.url(), 5000, &error)) << error;
}

}  // namespace
}  // namespace tessaron
