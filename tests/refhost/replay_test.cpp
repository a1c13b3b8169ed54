// The replay the benchmark sets against the server: made on a host set up alike, the recorded
// calls leave the same record, line for line, as the server's request, and its own part alone
// makes no call; calls it cannot make again are refused while it is prepared.
#include <gtest/gtest.h>

#include "bench/scenarios.h"
#include "tests/support/server_fixture.h"

namespace replay_test {

using testing_support::ServerTest;

class Replay : public ServerTest {
 protected:
  // The first line where the two records part, or none.
  static std::string FirstDifference(const std::vector<std::string>& server, const std::vector<std::string>& replay) {
    for (std::size_t i = 0; i < std::max(server.size(), replay.size()); ++i) {
      const auto a = i < server.size() ? server[i] : std::string("(end)");
      const auto b = i < replay.size() ? replay[i] : std::string("(end)");
      if (a != b) return "line " + std::to_string(i + 1) + ": server " + a + ", replay " + b;
    }
    return {};
  }

  // The server's request and the replay, on two new hosts, twice over where the benchmark keeps
  // its hosts.
  template <class S>
  void ExpectExact() {
    S scenario;
    {
      auto recording = scenario.NewHost();
      auto dry = scenario.NewHost();
      ASSERT_EQ(scenario.Prepare(*recording, *dry), "");
    }
    ASSERT_GT(scenario.Calls(), 0U);
    auto server = scenario.NewHost();
    auto replayed = scenario.NewHost();
    const int rounds = scenario.FreshHostEachTime() ? 1 : 2;
    for (int round = 0; round < rounds; ++round) {
      server->Rec().ClearCalls();
      replayed->Rec().ClearCalls();
      server->Activate();
      ASSERT_EQ(scenario.Request(*server), platform::S_OK);
      replayed->Activate();
      scenario.Replay(*replayed);
      const auto lines = server->Rec().Lines();
      EXPECT_EQ(lines.size(), scenario.Calls());
      EXPECT_EQ(FirstDifference(lines, replayed->Rec().Lines()), "") << "round " << round + 1;
      EXPECT_EQ(server->Log().Messages(), replayed->Log().Messages());
      // What the benchmark sets apart as the replay's own time makes every argument and no call.
      const auto total = replayed->Rec().Total();
      scenario.ReplayArguments(*replayed);
      EXPECT_EQ(replayed->Rec().Total(), total) << "round " << round + 1;
    }
  }
};

TEST_F(Replay, RegistrationIsExact) { ExpectExact<scenarios::Registration>(); }
TEST_F(Replay, EveryAttributeRequestIsExact) { ExpectExact<scenarios::EveryAttributeRequest>(); }
TEST_F(Replay, AnalogTrimRunIsExact) { ExpectExact<scenarios::AnalogTrim>(); }

TEST_F(Replay, RefusesCallsItCannotMakeAgain) {
  const std::vector<std::string> entries = {"Kernel#1"};
  platform::IUnknown* kernel = host->KernelObject();
  struct Case {
    const char* what;
    refhost::Call call;
  };
  const Case cases[] = {
      {"an operation the object lacks", {"Kernel#1", "SetLabel", {"\"x\""}}},
      {"an object no call gave", {"VarAttrs#9", "SetLabel", {"\"x\""}}},
      {"an object the record could not name", {"Kernel#1", "ResolveVariable", {"object"}}},
      {"an argument of another form", {"Kernel#1", "ResolveElement", {"Nothing", "I4(x)"}}},
      {"more arguments than the operation takes", {"Kernel#1", "ResolveVariable", {"Nothing", "Nothing", "Nothing"}}},
      {"a class the host does not have", {"", "new", {"Widget#1"}}},
  };
  for (const auto& c : cases) {
    refhost::Replay replay({c.call}, entries, host->Rec(), std::span(&kernel, 1));
    EXPECT_NE(replay.Error(), "") << c.what;
  }
}

}  // namespace replay_test
