// The replay the benchmark sets against the server: made on a host set up alike, a program leaves
// the same record, line for line, as the server's request, and its empty run calls nothing; equal
// texts reach the host as one text; calls it cannot make again are refused while it is made.
#include <gtest/gtest.h>

#include <functional>

#include "bench/replay.h"
#include "bench/scenarios.h"
#include "host/classes.h"
#include "refhost/types.h"
#include "tests/support/server_fixture.h"

namespace replay_test {

using testing_support::ServerTest;

struct Case {
  std::string name;
  std::function<std::unique_ptr<scenarios::Scenario>()> make;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Replay : public ServerTest, public testing::WithParamInterface<Case> {};

// The server's request and the replay on two new hosts, twice over where the benchmark keeps its
// hosts: the first time the hosts are where the record was made, the second time they have made
// the request's objects once already, so that only their serials part from the record.
TEST_P(Replay, MakesTheRecordedCallsLineForLine) {
  const auto scenario = GetParam().make();
  {
    auto recording = scenario->NewHost();
    auto dry = scenario->NewHost();
    ASSERT_EQ(scenario->Prepare(*recording, *dry), "");
  }
  ASSERT_GT(scenario->Calls(), 0U);
  const auto recorded = replay::Lines(scenario->Record());
  const auto byFirstUse = replay::LinesByFirstUse(scenario->Record());
  auto server = scenario->NewHost();
  auto replayed = scenario->NewHost();
  const int rounds = scenario->FreshHostEachTime() ? 1 : 2;
  for (int round = 1; round <= rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    auto serverTurn = scenario->Ready(*server);
    auto replayTurn = scenario->Ready(*replayed);
    server->Activate();
    ASSERT_EQ(scenario->Request(*server, *serverTurn), platform::S_OK);
    replayed->Activate();
    scenario->Replay(*replayed, *replayTurn);
    const auto serverCalls = server->Rec().Calls();
    const auto replayCalls = replayed->Rec().Calls();
    EXPECT_EQ(replay::FirstDifference(replay::Lines(serverCalls), replay::Lines(replayCalls)), "");
    if (round == 1) {
      EXPECT_EQ(replay::FirstDifference(recorded, replay::Lines(replayCalls)), "");
    }
    EXPECT_EQ(replay::FirstDifference(byFirstUse, replay::LinesByFirstUse(replayCalls)), "");
    EXPECT_EQ(server->Log().Messages(), replayed->Log().Messages());
    // What the benchmark takes for the replay's own part makes no call.
    const auto total = replayed->Rec().Total();
    scenario->ReplayEmpty(*replayed, *replayTurn);
    EXPECT_EQ(replayed->Rec().Total(), total);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, Replay,
    testing::Values(Case{"Registration", [] { return scenarios::Registration(); }},
                    Case{"AttributeRequests", [] { return scenarios::AttributeRequests(); }},
                    Case{"AnalogTrim", [] { return scenarios::AnalogTrim(); }},
                    Case{"ConfigureDevice", [] { return scenarios::ConfigureDevice(); }},
                    Case{"SensorWizard", [] { return scenarios::SensorWizard(); }},
                    Case{"SensorCalibration", [] { return scenarios::SensorCalibration(); }}),
    [](const auto& param) { return param.param.name; });

class ReplayProgram : public ServerTest {};

TEST_F(ReplayProgram, RefusesCallsItCannotMakeAgain) {
  const std::vector<std::string> names = {"Kernel#1"};
  const replay::Entry kernel = replay::Entry::Of(host->KernelObject());
  struct Row {
    const char* what;
    refhost::Call call;
  };
  const Row rows[] = {
      {"an operation the object lacks", {"Kernel#1", "SetLabel", {"\"x\""}}},
      {"an object no call gave", {"VarAttrs#9", "SetLabel", {"\"x\""}}},
      {"an object the record could not name", {"Kernel#1", "ResolveVariable", {"object"}}},
      {"an argument of another form", {"Kernel#1", "ResolveElement", {"Nothing", "I4(x)"}}},
      {"more arguments than the operation takes", {"Kernel#1", "ResolveVariable", {"Nothing", "Nothing", "Nothing"}}},
      {"a class the host does not have", {"", "new", {"Widget#1"}}},
      {"a run asked for by another handle", {"Kernel#1", "GetMethodContext", {"7", "\"m\""}}},
  };
  for (const auto& row : rows) {
    replay::Program program({row.call}, names, host->Rec(), std::span(&kernel, 1));
    EXPECT_NE(program.Error(), "") << row.what;
  }
}

// The server hands the same text again where it hands a name again, and the host tells such a
// text from an equal one in a few instructions: equal texts of a program, by value or in a
// variant, are one text, so that the host's cost is the one the server's calls meet.
TEST_F(ReplayProgram, EqualTextsAreOneText) {
  const std::string text = "a text longer than a short one";
  const std::string quoted = "\"" + text + "\"";
  auto made = [this] {
    auto attrs = host->FreshAttrs(host::ItemKind::VARIABLE, "v");
    platform::ComPtr<host::IValueList> list;
    EXPECT_EQ(platform::CreateInstance(host::CLSID_ValueList, list), platform::S_OK);
    platform::ComPtr<host::IVarAttrs> var;
    EXPECT_EQ(attrs.As(var), platform::S_OK);
    return std::pair{var, list};
  };
  const auto [dryVar, dryList] = made();
  const auto [var, list] = made();
  const replay::Entry dry[] = {replay::Entry::Of(dryVar.Get()), replay::Entry::Of(dryList.Get())};
  const replay::Entry entries[] = {replay::Entry::Of(var.Get()), replay::Entry::Of(list.Get())};
  const std::vector<std::string> names = {host->Rec().NameOf(dryVar.Get()), host->Rec().NameOf(dryList.Get())};
  const std::vector<refhost::Call> calls = {{names[0], "SetLabel", {quoted}},
                                            {names[0], "SetHelp", {quoted}},
                                            {names[1], "Add", {"BSTR(" + quoted + ")"}},
                                            {names[1], "Add", {"BSTR(" + quoted + ")"}}};
  replay::Program program(calls, names, host->Rec(), dry);
  ASSERT_EQ(program.Error(), "");
  program.Run(entries);
  const auto* attrs = refhost::Impl<refhost::VarAttrs>(var.Get());
  const auto& values = refhost::Impl<refhost::ValueList>(list.Get())->Values();
  ASSERT_EQ(values.size(), 2U);
  EXPECT_EQ(attrs->LabelText(), text);
  EXPECT_TRUE(attrs->LabelText().SameBytes(attrs->HelpText()));
  EXPECT_TRUE(attrs->LabelText().SameBytes(values[0].GetStr()));
  EXPECT_TRUE(values[0].GetStr().SameBytes(values[1].GetStr()));
}

// Records alike but for the serials of the objects read alike; a call on another object, or an
// object in another place, does not.
TEST_F(ReplayProgram, LinesByFirstUseNameObjectsByTheirOrder) {
  using Calls = std::vector<refhost::Call>;
  const Calls record = {{"", "new", {"VarAttrs#4"}},
                        {"VarAttrs#4", "SetItemRef", {"ItemRef#9"}},
                        {"Kernel#1", "ResolveMember", {"CollectionAttrs#2", "BSTR(\"A#1\")"}},
                        {"LocalsCollection#3", "Add", {"BYREF DISPATCH(CharArray#5)", "BSTR(\"x\")"}},
                        {"ComponentModel#1", "GetMethodContext", {"2", "\"m\""}}};
  Calls shifted = record;
  shifted[0].args[0] = shifted[1].object = "VarAttrs#40";
  shifted[3].object = "LocalsCollection#30";
  shifted[3].args[0] = "BYREF DISPATCH(CharArray#7)";
  shifted[4].args[0] = "3";
  EXPECT_EQ(replay::LinesByFirstUse(shifted), replay::LinesByFirstUse(record));
  Calls other = record;
  other[1].object = "VarAttrs#5";
  EXPECT_NE(replay::LinesByFirstUse(other), replay::LinesByFirstUse(record));
  Calls text = record;
  text[2].args[1] = "BSTR(\"A#2\")";
  EXPECT_NE(replay::LinesByFirstUse(text), replay::LinesByFirstUse(record));
}

}  // namespace replay_test
