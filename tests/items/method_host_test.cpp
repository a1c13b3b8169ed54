// The host's side of a method run, as later method bodies need it: the transcript and the calls
// as they happen, a user who cancels during any builtin, the step limit, selections outside the
// list, typed entries, "!Nothing!" and items that resolve to Nothing, commands known by their
// layout, the field-device status byte, and the password that is never shown.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "refhost/caches.h"
#include "tests/support/method_fixture.h"
#include "tests/support/transcript.h"

namespace method_host_test {

using namespace testing_support;
using engines::methods::BodyRun;
using engines::methods::NoIds;
using Lines = std::vector<std::string>;
using platform::Variant;

// The interruptions a test scripts: what each asking takes, and what has ended the session by then.
struct ScriptedInterruptions final : refhost::Interruptions {
  std::function<refhost::Interruption()> take = [] { return refhost::Interruption::None; };
  std::function<std::string()> endedBy = [] { return std::string(); };
  refhost::Interruption Take() override { return take(); }
  std::string EndedBy() const override { return endedBy(); }
};

class HostRun : public MethodTest {
 protected:
  void SetUp() override {
    MethodTest::SetUp();
    // The min/max configuration, a command with a constant in each of its four requests.
    ASSERT_TRUE(host->SetValue("min_max_tracking_mode", Variant::UI1(1)));
    for (std::int32_t t = 0; t < 4; ++t) {
      const std::string tracked = "tracked_device_variable_" + std::to_string(t + 1);
      ASSERT_TRUE(host->SetValue(tracked, Variant::UI1(static_cast<std::uint8_t>(10 + t))));
    }
    ASSERT_TRUE(host->FixEnumeration("device_specific_status_2", {{16, "Sensor drift|fr|D?rive", ""}}));
  }
};

// ---- The transcript and the calls as they happen ---------------------------------------------

void TwoNotices(BodyRun& run) {
  run.Start();
  run.PUT_MESSAGE("first line\r\nsecond \"line\"", NoIds);
  run.DELAY(1, "|en|wait|fr|attendre", NoIds);
}

TEST_F(HostRun, EventsAndCallsStreamInOrderEachOnOneLine) {
  Lines events;
  Lines merged;
  refhost::RunSettings settings;
  settings.onEvent = [&](const std::string& line) {
    events.push_back(line);
    merged.push_back(line);
  };
  settings.onCall = [&](const std::string& line) { merged.push_back("  " + line); };
  const auto out = RunSteps(&TwoNotices, {}, false, settings);
  ASSERT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(events, out.transcript);
  EXPECT_EQ(Relative(merged), (Lines{
                                  "  ComponentModel@1.GetMethodContext(1, \"test_method\")",
                                  "method test_method",
                                  "  new LocalsCollection@1",
                                  "  MethodRun@1.SetLocals(LocalsCollection@1)",
                                  "  MethodRun@1.PUT_MESSAGE(\"first line\\r\\nsecond \\\"line\\\"\", I2(0))",
                                  "PUT_MESSAGE \"first line\\r\\nsecond \\\"line\\\"\"",
                                  "  MethodRun@1.GetAborted()",
                                  "  new LocalsCollection@2",
                                  "  MethodRun@1.SetLocals(LocalsCollection@2)",
                                  "  MethodRun@1.DELAY(1, \"|en|wait|fr|attendre\", I2(0))",
                                  "DELAY 1 \"wait\"",
                                  "  MethodRun@1.GetAborted()",
                              }));
}

// ---- The user cancels during a builtin ------------------------------------------------------

void EachBuiltinOnce(BodyRun& run) {
  auto& status = run.Chars("status", 3);
  auto& more = run.Chars("more", 25);
  run.Start();
  run.PUT_MESSAGE("message", NoIds);
  run.send_trans(201, 1, status);
  run.send_command_trans(201, 2);
  run.get_more_status(status, more);
  run.display_xmtr_status("device_specific_status_2", 16);
  run.iassign("loop_alarm_code", 1);
  run.PUT_MESSAGE("end", NoIds);
}

// A user can abort only at a prompt: a cancel during any other builtin lets it, and every builtin
// up to the next prompt, do its work; that prompt takes the cancel. A prompt cancelled as it shows
// ends there.
TEST_F(HostRun, ACancelDuringABuiltinIsTakenAtTheNextPrompt) {
  const Lines all = {
      "PUT_MESSAGE \"message\"",
      "send_trans 201.1 [2, min_max_tracking_mode=1, tracked_device_variable_2=11] -> 0",
      "send_command_trans 201.2 [3, min_max_tracking_mode=1, tracked_device_variable_3=12] -> 0",
      "get_more_status -> 0 []",
      "display_xmtr_status device_specific_status_2 16 \"Sensor drift\"",
      "iassign loop_alarm_code = 1",
      "PUT_MESSAGE \"end\"",
  };
  struct Row {
    std::string builtin;
    std::uint64_t call;
    Lines end;  // the lines from the prompt that takes the cancel on
  };
  const Row rows[] = {
      {"PUT_MESSAGE", 1, {"PUT_MESSAGE \"message\"", "user aborted at PUT_MESSAGE"}},
      {"send_trans", 1, {"PUT_MESSAGE \"end\" -> abort", "user aborted at PUT_MESSAGE, cancelled during send_trans"}},
      {"send_command_trans", 1,
       {"PUT_MESSAGE \"end\" -> abort", "user aborted at PUT_MESSAGE, cancelled during send_command_trans"}},
      {"get_more_status", 1,
       {"PUT_MESSAGE \"end\" -> abort", "user aborted at PUT_MESSAGE, cancelled during get_more_status"}},
      {"display_xmtr_status", 1,
       {"PUT_MESSAGE \"end\" -> abort", "user aborted at PUT_MESSAGE, cancelled during display_xmtr_status"}},
      {"iassign", 1, {"PUT_MESSAGE \"end\" -> abort", "user aborted at PUT_MESSAGE, cancelled during iassign"}},
      // The abort check is the builtin's own.
      {"GetAborted", 2, {"PUT_MESSAGE \"end\" -> abort", "user aborted at PUT_MESSAGE, cancelled during send_trans"}},
      // The hand-over of the locals comes up with its prompt.
      {"SetLocals", 2, {"PUT_MESSAGE \"end\"", "user aborted at PUT_MESSAGE"}},
      {"PUT_MESSAGE", 2, {"PUT_MESSAGE \"end\"", "user aborted at PUT_MESSAGE"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.builtin + " " + std::to_string(row.call));
    ASSERT_TRUE(host->SetValue("loop_alarm_code", Variant::UI1(0)));
    refhost::RunSettings settings;
    settings.cancelAt[row.builtin] = {row.call};
    const auto out = RunSteps(&EachBuiltinOnce, {}, false, settings);
    EXPECT_EQ(out.status, platform::S_OK);
    EXPECT_TRUE(out.end.Aborted());
    Lines expected = {"method test_method"};
    const auto taken = std::find(all.begin(), all.end(), row.end.front().substr(0, row.end.front().find(" -> ")));
    expected.insert(expected.end(), all.begin(), taken);
    expected.insert(expected.end(), row.end.begin(), row.end.end());
    EXPECT_EQ(out.transcript, expected);
  }
}

void SendThenEnd(BodyRun& run) {
  run.Start();
  run.send_command(15);
}

TEST_F(HostRun, ACancelThatNoPromptTakesComesTooLateAndTheRunEndsAsItWould) {
  refhost::RunSettings settings;
  settings.cancelAt["send_command"] = {1};
  const auto out = RunSteps(&SendThenEnd, {}, false, settings);
  EXPECT_EQ(out.status, platform::S_OK);
  EXPECT_FALSE(out.end.Aborted());
  EXPECT_EQ(out.transcript,
            (Lines{"method test_method", "send_command 15 -> 0",
                   "user cancelled during send_command, too late: no prompt came before the end"}));
}

TEST_F(HostRun, ACancelledPromptTakesNoAnswer) {
  // The answers the script holds stay for the prompts after the cancel.
  refhost::RunSettings settings;
  settings.cancelAt["ACKNOWLEDGE"] = {1};
  const auto out = Run("return_to_normal", {Ack()}, false, settings);
  EXPECT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(out.transcript, (Lines{"method return_to_normal", "ACKNOWLEDGE \"NOTE-Loop may be returned to automatic control\"",
                                   "user aborted at ACKNOWLEDGE"}));
  EXPECT_EQ(left, 1U);
}

TEST_F(HostRun, AnInterruptCameWhileTheCallBeforeRan) {
  // Ctrl-C at a terminal: the host learns of it at the next call, so it came while the call before
  // ran (the notice's text looked up, the hand-over of the locals, the notice itself). The end of
  // the session comes the same way, and its lines name what ends it, as the host tells from then.
  const std::string notice = "ACKNOWLEDGE \"NOTE-Loop may be returned to automatic control\"";
  using refhost::Interruption;
  struct Row {
    int ask;  // the interrupt comes at this ask
    Interruption how;
    Lines transcript;
  };
  const Row rows[] = {
      {1, Interruption::Cancel,
       {notice + " -> abort", "user aborted at ACKNOWLEDGE, cancelled during get_dictionary_string"}},
      {2, Interruption::Cancel,
       {notice + " -> abort", "user aborted at ACKNOWLEDGE, cancelled during get_dictionary_string"}},
      {3, Interruption::Cancel, {notice, "user aborted at ACKNOWLEDGE"}},
      {4, Interruption::Cancel, {notice, "user cancelled during ACKNOWLEDGE, too late: no prompt came before the end"}},
      {1, Interruption::End, {notice + " -> abort", "ended by SIGTERM at ACKNOWLEDGE, during get_dictionary_string"}},
      {3, Interruption::End, {notice, "ended by SIGTERM at ACKNOWLEDGE"}},
      {4, Interruption::End, {notice, "SIGTERM came during ACKNOWLEDGE, too late: no prompt came before the end"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.ask) + (row.how == Interruption::End ? ", the end" : ", a cancel"));
    refhost::RunSettings settings;
    int asked = 0;
    ScriptedInterruptions interruptions;
    interruptions.take = [&asked, &row] { return ++asked == row.ask ? row.how : Interruption::None; };
    settings.interruptions = &interruptions;
    interruptions.endedBy = [&asked, &row] {
      return std::string(row.how == Interruption::End && asked >= row.ask ? "SIGTERM" : "");
    };
    const auto out = Run("return_to_normal", {Ack()}, false, settings);
    EXPECT_EQ(out.status, platform::S_OK);
    Lines expected = {"method return_to_normal"};
    expected.insert(expected.end(), row.transcript.begin(), row.transcript.end());
    EXPECT_EQ(out.transcript, expected);
  }

  // Once the session has ended, a prompt answered abort is the end's, not the user's.
  refhost::RunSettings ended;
  ScriptedInterruptions sessionEnded;
  sessionEnded.endedBy = [] { return std::string("SIGHUP"); };
  ended.interruptions = &sessionEnded;
  EXPECT_EQ(Run("return_to_normal", {AbortHere()}, false, ended).transcript,
            (Lines{"method return_to_normal", notice + " -> abort", "ended by SIGHUP"}));
}

void AbortsThroughTheClosingMessage(BodyRun& run) {
  run.Start();
  run.add_abort_method("method_complete");
  if (run.ProcessAbortEnds()) return;
}

// The session's end in a run the method aborted before it came: its abort method's message takes
// it as it shows, and one that comes after the last builtin came too late; either way the run's
// end names the signal.
TEST_F(HostRun, TheSessionsEndInARunAbortedBeforeIsNamedAndEndsIt) {
  using refhost::Interruption;
  const Lines before = {"method test_method", "add_abort_method method_complete", "process_abort",
                        "method method_complete"};
  const std::string message = "DELAY 1 \"Method Complete\"";
  const std::string tooLate = "SIGTERM came during DELAY, too late: no prompt came before the end";
  struct Row {
    int ask;  // the end comes at this ask; 0: never
    Lines fromTheMessage;
  };
  const Row rows[] = {
      {0, {message}},
      // As the host looks up the abort method: the message takes it.
      {5, {message + " -> abort", "ended by SIGTERM at DELAY, during process_abort"}},
      // As the message shows.
      {7, {message, "ended by SIGTERM at DELAY"}},
      // After it: the abort method's abort check, the run's end.
      {8, {message, tooLate}},
      {10, {message, tooLate}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.ask);
    refhost::RunSettings settings;
    int asked = 0;
    ScriptedInterruptions interruptions;
    interruptions.take = [&asked, &row] { return ++asked == row.ask ? Interruption::End : Interruption::None; };
    interruptions.endedBy = [&asked, &row] { return std::string(row.ask != 0 && asked >= row.ask ? "SIGTERM" : ""); };
    settings.interruptions = &interruptions;
    const auto out = RunSteps(&AbortsThroughTheClosingMessage, {}, false, settings);
    EXPECT_EQ(out.status, platform::S_OK);
    Lines expected = before;
    expected.insert(expected.end(), row.fromTheMessage.begin(), row.fromTheMessage.end());
    EXPECT_EQ(out.transcript, expected);
    EXPECT_TRUE(out.end.Aborted());
    EXPECT_EQ(out.end.Is(), row.ask == 0 ? refhost::RunEnd::How::AbortedByMethod : refhost::RunEnd::How::EndedBySignal);
    EXPECT_EQ(out.end.Signal(), row.ask == 0 ? "" : "SIGTERM");
    if (row.ask == 0) {
      EXPECT_EQ(asked, 10) << "the asks the rows stand at";
    }
  }
}

// How a run ended, as its outcome tells: by the strongest of what ended it.
TEST_F(HostRun, TheOutcomeSaysHowTheRunEnded) {
  using How = refhost::RunEnd::How;
  struct Row {
    std::string name;
    void (*steps)(BodyRun&);
    std::uint64_t maxSteps;
    std::string cancelAt;      // the user cancels during the first call of this builtin
    std::optional<int> endAt;  // the session's end comes at this ask
    How how;
    bool aborted;
  };
  const Row rows[] = {
      {"on its own", &SendThenEnd, 100, "", std::nullopt, How::Completed, false},
      {"by the method", &AbortsThroughTheClosingMessage, 100, "", std::nullopt, How::AbortedByMethod, true},
      {"at the step limit", &SendThenEnd, 1, "", std::nullopt, How::StepLimit, false},
      {"by the user", &EachBuiltinOnce, 100, "send_trans", std::nullopt, How::AbortedByUser, true},
      {"by the user in the method's abort method", &AbortsThroughTheClosingMessage, 100, "DELAY", std::nullopt,
       How::AbortedByUser, true},
      {"a cancel too late", &SendThenEnd, 100, "send_command", std::nullopt, How::Completed, false},
      {"by the session's end, too late", &SendThenEnd, 100, "", 3, How::EndedBySignal, false},
      {"by the session's end after the step limit", &SendThenEnd, 1, "", 1, How::EndedBySignal, false},
      {"by the session's end after the user", &AbortsThroughTheClosingMessage, 100, "process_abort", 9,
       How::EndedBySignal, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(host->SetValue("loop_alarm_code", Variant::UI1(0)));
    refhost::RunSettings settings;
    settings.maxSteps = row.maxSteps;
    if (!row.cancelAt.empty()) settings.cancelAt[row.cancelAt] = {1};
    int asked = 0;
    ScriptedInterruptions interruptions;
    if (row.endAt) {
      interruptions.take = [&asked, &row] {
        return ++asked == *row.endAt ? refhost::Interruption::End : refhost::Interruption::None;
      };
      interruptions.endedBy = [&asked, &row] { return std::string(asked >= *row.endAt ? "SIGHUP" : ""); };
      settings.interruptions = &interruptions;
    }
    const auto out = RunSteps(row.steps, {}, false, settings);
    EXPECT_EQ(out.end.Is(), row.how) << ::testing::PrintToString(out.transcript);
    EXPECT_EQ(out.end.Aborted(), row.aborted);
    EXPECT_EQ(out.end.Signal(), row.how == How::EndedBySignal ? "SIGHUP" : "");
  }
}

// ---- The step limit -------------------------------------------------------------------------

// A user who acknowledges every notice and answers the menus with `choices` in order, the last
// one for ever after.
class MenuUser final : public refhost::User {
 public:
  explicit MenuUser(std::vector<int> choices) : choices_(std::move(choices)) {}
  std::optional<Answer> Acknowledge(const std::string&, refhost::Asked) override { return Ack(); }
  std::optional<Answer> Choose(const std::string&, const std::vector<std::string>&, refhost::Asked) override {
    return testing_support::Choose(choices_[std::min(next_++, choices_.size() - 1)]);
  }
  std::optional<Answer> Enter(const std::string&, const refhost::EntryField&, refhost::Asked) override { return Ack(); }

 private:
  std::vector<int> choices_;
  std::size_t next_ = 0;
};

// The transcript from the first step-limit line on.
Lines FromTheLimit(const Lines& transcript) {
  const auto limit = std::find_if(transcript.begin(), transcript.end(),
                                  [](const std::string& line) { return line.starts_with("step limit of "); });
  return Lines(limit, transcript.end());
}

TEST_F(HostRun, ARunThatWouldNotEndStopsAtTheStepLimitWithItsOwnStatus) {
  // The menu of the loop test, fed 4 mA for ever while the device refuses it.
  device.Script("40", {Code(3)});
  MenuUser user({0});
  refhost::RunSettings settings;
  settings.maxSteps = 200;
  host->Rec().ClearCalls();
  const auto out = host->RunMethod(model.Get(), "transmitter_loop_test", user, device, false, settings);
  EXPECT_EQ(out.status, refhost::E_STEPLIMIT);
  EXPECT_NE(out.status, platform::E_ABORT);
  // Nothing was fixed: the abort method on the list is still the notice, which the host runs.
  EXPECT_EQ(FromTheLimit(out.transcript),
            (Lines{"step limit of 200 builtin calls reached", "abort methods run after the step limit",
                   "method return_to_normal", "ACKNOWLEDGE \"NOTE-Loop may be returned to automatic control\""}));
  std::size_t onRun = 0;
  for (const auto& call : host->Rec().Calls()) {
    if (call.object.rfind("MethodRun#", 0) != 0) continue;
    ++onRun;
    if (onRun <= 200) {
      EXPECT_EQ(call.status, platform::S_OK) << "call " << onRun;
    } else if (onRun == 201) {
      EXPECT_EQ(call.status, refhost::E_STEPLIMIT) << "the call past the limit is refused";
    }
  }

  // A script that runs out first ends the run as a user who does not answer.
  EXPECT_EQ(Run("transmitter_loop_test", {Ack(), Choose(0), Choose(0)}, false, settings).status, platform::E_ABORT);
}

void ReadsForEver(BodyRun& run) {
  run.Start();
  for (;;) run.int_value("loop_alarm_code");
}

// From the session's end on, a run that no prompt takes it in has as many calls left as abort
// methods have, however many more its limit leaves: it ends, however long it would go on.
TEST_F(HostRun, TheSessionsEndLeavesARunTheAbortMethodsBudgetOfCalls) {
  refhost::RunSettings settings;
  settings.maxAbortSteps = 1000;
  int asked = 0;
  ScriptedInterruptions interruptions;
  interruptions.take = [&asked] { return ++asked == 10 ? refhost::Interruption::End : refhost::Interruption::None; };
  interruptions.endedBy = [&asked] { return std::string(asked >= 10 ? "SIGTERM" : ""); };
  settings.interruptions = &interruptions;
  const auto out = RunSteps(&ReadsForEver, {}, false, settings);
  EXPECT_EQ(out.status, refhost::E_STEPLIMIT);
  std::size_t passed = 0;
  for (const auto& call : host->Rec().Calls()) {
    if (call.object.starts_with("MethodRun#") && call.status == platform::S_OK) ++passed;
  }
  // The end came to the 10th call: 1000 more.
  EXPECT_EQ(passed, 10U + 1000U);
  EXPECT_EQ(out.transcript.back(), "SIGTERM came during int_value, too late: no prompt came before the end");
}

void ShowsTwice(BodyRun& run) {
  run.Start();
  run.display_response_status(40, 0);
  run.display_response_status(40, 0);
}

TEST_F(HostRun, ACallAnsweredThroughTheSharedGetterCountsTowardTheLimit) {
  // The abort check is answered by the getter every host object has: its call is still a step.
  refhost::RunSettings settings;
  settings.maxSteps = 3;
  host->Rec().ClearCalls();
  const auto out = RunSteps(&ShowsTwice, {}, false, settings);
  EXPECT_EQ(out.status, refhost::E_STEPLIMIT);
  EXPECT_EQ(out.transcript.back(), "step limit of 3 builtin calls reached");
  std::vector<std::pair<std::string, platform::HRESULT>> onRun;
  for (const auto& call : host->Rec().Calls()) {
    if (call.object.starts_with("MethodRun#")) onRun.emplace_back(call.op, call.status);
  }
  EXPECT_EQ(onRun, (std::vector<std::pair<std::string, platform::HRESULT>>{{"display_response_status", platform::S_OK},
                                                                            {"GetAborted", platform::S_OK},
                                                                            {"display_response_status", platform::S_OK},
                                                                            {"GetAborted", refhost::E_STEPLIMIT}}));
}

// A method stopped by the step limit still leaves through its abort methods, which the host runs
// itself with a budget of their own; a limit reached in an abort method, or in a method run as
// one, ends the run there.
TEST_F(HostRun, TheStepLimitInTheMethodRunsItsAbortMethodsOnABudgetOfTheirOwn) {
  const std::string returning = "DELAY 3 \"Returning field device to original output.\"";
  const std::string backToAuto = "ACKNOWLEDGE \"Note - Loop may be returned to automatic control.\"";
  struct Row {
    std::string name;
    std::vector<DeviceReply> replies40;  // the last repeats
    std::vector<int> choices;
    bool inAbort;
    Lines fromTheLimit;
  };
  const Row rows[] = {
      // Fixed at 4 mA, the menu answered for ever: the loop is taken out of fixed-current mode.
      {"fixed",
       {Code(0)},
       {0},
       false,
       {"step limit of 60 builtin calls reached", "abort methods run after the step limit",
        "method leave_fixed_current_mode", "assign_float loopCurrent = 0", returning, "send 40 [loopCurrent=0] -> 0",
        backToAuto}},
      // Exit after the fix: the body's own abort check runs the exit, which the refusing device
      // keeps in its retries until the limit; the host does not run it a second time.
      {"limit in the abort method", {Code(0), Code(5)}, {0, 4}, false, {"step limit of 60 builtin calls reached"}},
      // Run as an abort method, the loop test has no abort check that acts: the limit ends it.
      {"run as an abort method", {Code(0)}, {0}, true, {"step limit of 60 builtin calls reached"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    device = refhost::Device{};
    device.Script("40", row.replies40);
    MenuUser user(row.choices);
    refhost::RunSettings settings;
    settings.maxSteps = 60;
    const auto out = host->RunMethod(model.Get(), "transmitter_loop_test", user, device, row.inAbort, settings);
    EXPECT_EQ(out.status, refhost::E_STEPLIMIT);
    EXPECT_EQ(FromTheLimit(out.transcript), row.fromTheLimit);
  }

  // The device refuses the exit for ever: the abort methods stop at their own limit.
  device = refhost::Device{};
  device.Script("40", {Code(0), Code(3)});
  MenuUser user({0});
  refhost::RunSettings settings;
  settings.maxSteps = 60;
  settings.maxAbortSteps = 30;
  const auto out = host->RunMethod(model.Get(), "transmitter_loop_test", user, device, false, settings);
  EXPECT_EQ(out.status, refhost::E_STEPLIMIT);
  const Lines after = FromTheLimit(out.transcript);
  ASSERT_GE(after.size(), 4U);
  EXPECT_EQ(Lines(after.begin(), after.begin() + 3),
            (Lines{"step limit of 60 builtin calls reached", "abort methods run after the step limit",
                   "method leave_fixed_current_mode"}));
  EXPECT_NE(std::find(after.begin(), after.end(), "send 40 [loopCurrent=0] -> 3"), after.end());
  // What is left changed is said: the abort method that failed, with its status.
  EXPECT_EQ(Lines(after.end() - 2, after.end()),
            (Lines{"step limit of 30 builtin calls reached", "abort method leave_fixed_current_mode failed with 0x80045350"}));
  EXPECT_EQ(std::find(after.begin(), after.end(), backToAuto), after.end());
}

// ---- Selections, entries ----------------------------------------------------------------------

void SelectAndShow(BodyRun& run) {
  auto& choice = run.Integer("choice");
  run.Start();
  choice = run.SELECT_FROM_LIST("Pick", NoIds, "a;b;c");
  run.PUT_MESSAGE("%{choice}", NoIds);
}

TEST_F(HostRun, AChoiceOutsideTheListComesBackAsItIs) {
  const std::pair<int, std::string> rows[] = {
      {-1, " (not offered)"}, {6, " (not offered)"}, {3, " (not offered)"}, {0, ""}, {2, ""}};
  for (const auto& [index, note] : rows) {
    SCOPED_TRACE(index);
    const auto out = RunSteps(&SelectAndShow, {Choose(index)});
    ASSERT_EQ(out.status, platform::S_OK);
    EXPECT_EQ(out.transcript, (Lines{"method test_method",
                                     "SELECT_FROM_LIST \"Pick\" [a|b|c] -> " + std::to_string(index) + note,
                                     "PUT_MESSAGE \"" + std::to_string(index) + "\""}));
  }
}

std::string gEntryVariable;
void EnterValue(BodyRun& run) {
  run.Start();
  run.GET_DEV_VAR_VALUE("Value:", NoIds, gEntryVariable);
}

TEST_F(HostRun, AnEntryTakesTheVariablesTypeFloatsRawAndTextAsTyped) {
  struct Row {
    std::string variable;
    std::string typed;
    Variant stored;  // Empty: the entry does not fit and the call fails
    std::string shown;
  };
  const Row rows[] = {
      {"loopCurrent", "4.02", Variant::R4(4.02F), "4.02"},
      // A person enters a finite number: nan and the infinities are words of --set.
      {"loopCurrent", "inf", Variant(), "\"inf\" does not fit"},
      {"loopCurrent", "-inf", Variant(), "\"-inf\" does not fit"},
      {"loopCurrent", " nan ", Variant(), "\" nan \" does not fit"},
      {"loopCurrent", "3.4028235e38", Variant::R4(std::numeric_limits<float>::max()), "3.4028235e+38"},
      {"loopCurrent", "1e39", Variant(), "\"1e39\" does not fit"},
      {"loopCurrent", "-3.5e38", Variant(), "\"-3.5e38\" does not fit"},
      {"loopCurrent", "1e-50", Variant(), "\"1e-50\" does not fit"},
      {"loopCurrent", "nan", Variant(), "\"nan\" does not fit"},
      {"loopCurrent", "four", Variant(), "\"four\" does not fit"},
      // The single nearest the number as written: a double read first would round this one to 1.
      {"loopCurrent", "1.0000000596046447753906250001", Variant::R4(1.00000012F), "1.0000001"},
      {"loopCurrent", "9007199254740993", Variant::R4(9007199254740992.0F), "9.007199e+15"},
      {"loopCurrent", " +2.5 ", Variant::R4(2.5F), "2.5"},
      {"loopCurrent", "+-5", Variant(), "\"+-5\" does not fit"},
      {"current_upper_limit", "+-5", Variant(), "\"+-5\" does not fit"},
      // The date's three bytes.
      {"date", "16777215", Variant::I4(16777215), "16777215"},
      {"date", "16777216", Variant(), "\"16777216\" does not fit"},
      // A variable the server has not described takes a number, but no whole number that no double
      // holds exactly.
      {"final_assembly_number", "9007199254740992", Variant::R8(9007199254740992.0), "9007199254740992"},
      {"final_assembly_number", "9007199254740993", Variant(), "\"9007199254740993\" does not fit"},
      {"final_assembly_number", "+-5", Variant(), "\"+-5\" does not fit"},
      // Text variables filled by the server or with a type given, holding nothing yet.
      // A packed text holds lower-case letters as their capitals.
      {"message", "HART 7 ok", Variant::Str(platform::Bstr("HART 7 OK")), "\"HART 7 OK\""},
      {"password_protection", "12ab", Variant::Str(platform::Bstr("12ab")), "****"},
      {"password_protection", "12345", Variant(), "**** does not fit"},
      {"message", std::string(33, 'x'), Variant(), "\"" + std::string(33, 'x') + "\" does not fit"},
      // Quotes around a text are not part of it.
      {"message", "\"A\"", Variant::Str(platform::Bstr("A")), "\"A\""},
      // An enumeration takes one of its entries (0 Disabled, 1 Enabled), whatever else its byte
      // could hold; an index one of its array's elements (2, 3, 1, 0, 4, 5, 250).
      {"password_protection_state", "1", Variant::UI1(1), "1"},
      {"password_protection_state", "7", Variant(), "\"7\" does not fit"},
      {"sensor_1_type", "9", Variant(), "\"9\" does not fit"},
      {"sensor_1_type", "143", Variant::UI1(143), "143"},
      {"primary_variable_code", "250", Variant::UI1(250), "250"},
      {"primary_variable_code", "0", Variant::UI1(0), "0"},
      {"primary_variable_code", "6", Variant(), "\"6\" does not fit"},
      // A type's range: 21 to 23 mA for the high alarm; a single's limit is the single nearest it.
      {"high_alarm_level", "22.5", Variant::R4(22.5F), "22.5"},
      {"high_alarm_level", "4", Variant(), "\"4\" does not fit"},
      {"high_alarm_level", "nan", Variant(), "\"nan\" does not fit"},
      {"sensor1_minimum_span", "0.01", Variant::R4(0.01F), "0.01"},
      {"sensor1_minimum_span", "0.001", Variant(), "\"0.001\" does not fit"},
      // A bit enumeration takes a sum of its bits (1 to 16 for the second display list).
      {"meter_option_2", "5", Variant::UI1(5), "5"},
      {"meter_option_2", "0", Variant::UI1(0), "0"},
      {"meter_option_2", "32", Variant(), "\"32\" does not fit"},
      // A whole number as written: a point or an exponent may stand in it, a fraction may not.
      {"primary_variable_code", "2.0", Variant::UI1(2), "2"},
      {"date", "1.5e3", Variant::I4(1500), "1500"},
      {"password_protection_state", "0.99999999999999999", Variant(), "\"0.99999999999999999\" does not fit"},
      {"date", "16777215.000000000001", Variant(), "\"16777215.000000000001\" does not fit"},
  };
  ASSERT_TRUE(host->MarkFilled("final_assembly_number", host::ItemKind::VARIABLE));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.variable + " " + row.typed);
    ASSERT_TRUE(host->SetValue("loopCurrent", Variant::R4(12.0F)));
    ASSERT_TRUE(host->SetValue("message", Variant()));
    ASSERT_TRUE(host->SetValue("final_assembly_number", Variant::R8(1.5)));
    gEntryVariable = row.variable;
    const auto out = RunSteps(&EnterValue, {Enter(row.typed)});
    const std::string line = "GET_DEV_VAR_VALUE \"Value:\" " + row.variable;
    const auto& held = host->Variable(row.variable)->CurrentValue();
    if (row.stored.IsEmpty()) {
      EXPECT_EQ(out.status, platform::E_INVALIDARG);
      EXPECT_EQ(out.transcript.back(), line + " -> " + row.shown);
      continue;
    }
    ASSERT_EQ(out.status, platform::S_OK);
    EXPECT_EQ(out.transcript.back(), line + " = " + row.shown);
    EXPECT_EQ(held.Describe(), row.stored.Describe());
  }
}

// Keeping is for a value there is: with none, a script's keep is refused as a misfit.
TEST_F(HostRun, NothingIsKeptWhereTheVariableHoldsNoValue) {
  gEntryVariable = "message";
  for (const Variant& none : {Variant(), Variant::Null()}) {
    ASSERT_TRUE(host->SetValue("message", none));
    const auto out = RunSteps(&EnterValue, {Ack()});
    EXPECT_EQ(out.status, platform::E_INVALIDARG);
    EXPECT_EQ(out.transcript.back(), "GET_DEV_VAR_VALUE \"Value:\" message -> no value to keep");
  }
  ASSERT_TRUE(host->SetValue("message", Variant::Str(platform::Bstr(""))));
  const auto out = RunSteps(&EnterValue, {Ack()});
  ASSERT_EQ(out.status, platform::S_OK) << "an empty text is a value";
  EXPECT_EQ(out.transcript.back(), "GET_DEV_VAR_VALUE \"Value:\" message = \"\" kept");
}

// ---- What a prompt shows ----------------------------------------------------------------------

// A user who answers from a script and keeps everything shown to them.
class WatchingUser final : public refhost::User {
 public:
  explicit WatchingUser(std::vector<Answer> answers) : script_(std::move(answers)) {}
  std::optional<Answer> Acknowledge(const std::string& prompt, refhost::Asked) override { return Saw(prompt); }
  std::optional<Answer> Choose(const std::string& prompt, const std::vector<std::string>&, refhost::Asked) override {
    return Saw(prompt);
  }
  std::optional<Answer> Enter(const std::string& prompt, const refhost::EntryField& field, refhost::Asked) override {
    units.push_back(field.variable + " " + field.unit);
    return Saw(prompt + " " + field.variable + " " + field.current.value_or("") + " " + field.label);
  }
  void Show(const std::string& prompt, std::int16_t) override { seen.push_back(prompt); }
  Lines seen;
  Lines units;  // each value's prompt: the variable and the unit shown

 private:
  std::optional<Answer> Saw(const std::string& text) {
    seen.push_back(text);
    return script_.Choose("", {}, refhost::Asked::First);
  }
  refhost::ScriptedUser script_;
};


std::string gPrompt;
std::string gShownVariable;
void ShowPrompt(BodyRun& run) {
  auto& ids = run.Longs("ids", 1);
  run.Start();
  ids[0] = run.VARID(gShownVariable);
  run.PUT_MESSAGE(std::string_view(gPrompt), ids);
}

// A prompt shows the value a variable holds: no value as nothing, never an entry's text or a
// number in a format; a field the host cannot read stands as written; a wide format is written
// whole.
TEST_F(HostRun, APromptShowsOnlyTheValueHeldAndAFieldItCannotReadAsWritten) {
  struct Row {
    std::string prompt;
    std::string variable;
    Variant value;
    std::string shown;
  };
  const Row rows[] = {
      // An enumeration (0 Disabled, 1 Enabled) with no value, and with one.
      {"State: %{0}.", "password_protection_state", Variant(), "State: ."},
      {"State: %{0}.", "password_protection_state", Variant::Null(), "State: ."},
      {"State: %{0}.", "password_protection_state", Variant::UI1(1), "State: Enabled."},
      {"%[4.2f]{0} mA", "loopCurrent", Variant(), " mA"},
      {"%[4.2f]{0} mA", "loopCurrent", Variant::R4(4.5F), "4.50 mA"},
      {"%[d]{0}", "loopCurrent", Variant::Null(), ""},
      // A position no list reaches.
      {"%{99999999999999999999} mA", "loopCurrent", Variant::R4(4.5F), "%{99999999999999999999} mA"},
      {"%[4.2f]{18446744073709551616}", "loopCurrent", Variant::R4(4.5F), "%[4.2f]{18446744073709551616}"},
      {"%[200.1f]{0}", "loopCurrent", Variant::R4(4.5F), std::string(197, ' ') + "4.5"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.prompt + " " + row.value.Describe());
    ASSERT_TRUE(host->SetValue(row.variable, row.value));
    gPrompt = row.prompt;
    gShownVariable = row.variable;
    const auto out = RunSteps(&ShowPrompt, {});
    ASSERT_EQ(out.status, platform::S_OK);
    EXPECT_EQ(out.transcript.back(), "PUT_MESSAGE \"" + row.shown + "\"");
  }
}

// What an entry prompt tells: the unit the variable's unit relation gives as the server computes it
// at the prompt (lowerRange_value follows deviceVariables[primary_variable_code].DIGITAL_UNITS),
// shown as its units code's text, none where the code holds no value; a constant unit stands; a
// value that is an entry with its text, a sum of bits with theirs. Asking leaves no trace: no call
// recorded, no serial moved, no message logged, no item filled.
TEST_F(HostRun, AnEntryPromptShowsTheUnitItsRelationGivesNowAndAnEntryWithItsText) {
  struct Row {
    std::vector<std::pair<std::string, Variant>> values;
    std::string variable;
    std::string unit;
    std::optional<std::string> current;
    std::string ranges;
  };
  // Both sensors PT100s, whose units are degC (32), degF, degR, Kelvin and Ohms.
  ASSERT_TRUE(host->SetValue("sensor_1_type", Byte(1)));
  ASSERT_TRUE(host->SetValue("sensor_2_type", Byte(1)));
  const Row rows[] = {
      {{{"primary_variable_code", Byte(2)}, {"sensor1_digital_units", Byte(32)}, {"lowerRange_value", Single(0)}},
       "lowerRange_value", "degC", "0", ""},
      {{{"primary_variable_code", Byte(3)}, {"sensor2_digital_units", Byte(33)}, {"lowerRange_value", Single(0)}},
       "lowerRange_value", "degF", "0", ""},
      // No mapping: the relation names no units code.
      {{{"primary_variable_code", Variant()}, {"lowerRange_value", Single(0)}}, "lowerRange_value", "", "0", ""},
      {{{"sensor1_digital_units", Byte(34)}, {"sensor1_minimum_span", Variant()}}, "sensor1_minimum_span", "degR",
       std::nullopt, "from 0.01 up degR"},
      {{{"sensor1_digital_units", Variant()}}, "sensor1_minimum_span", "", std::nullopt, "from 0.01 up"},
      {{{"loopCurrent", Single(4.5F)}}, "loopCurrent", "mA", "4.5", ""},
      {{{"password_protection_state", Byte(1)}}, "password_protection_state", "", "1: Enabled", ""},
      {{{"password_protection_state", Byte(7)}}, "password_protection_state", "", "7", ""},
      {{{"primary_variable_code", Byte(2)}}, "primary_variable_code", "", "2: Sensor 1 Temperature", ""},
      // A sum of bits with the texts of its bits; 0, or a bit that is none of them, as its number alone.
      {{{"meter_option_n", Byte(1)}}, "meter_option_n", "", "1: Sensor 1", ""},
      {{{"meter_option_n", Byte(65)}}, "meter_option_n", "", "65: Sensor 1, Percent of Range", ""},
      {{{"meter_option_2", Byte(0)}}, "meter_option_2", "", "0", ""},
      {{{"meter_option_2", Byte(33)}}, "meter_option_2", "", "33", ""},
  };
  auto filled = [this] {
    const auto& items = host->Items().HostItems();
    return std::count_if(items.begin(), items.end(), [](const auto* item) { return item != nullptr && item->Computed(); });
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.variable + " " + row.unit);
    for (const auto& [name, value] : row.values) ASSERT_TRUE(host->SetValue(name, value)) << name;
    auto* var = host->Variable(row.variable);
    (void)host->HoldingOf(*var);  // the prompt's own variable is described for it in any case
    const auto calls = host->Rec().Total();
    const auto serials = host->Rec().SerialsNow();
    const auto logged = host->Log().Messages().size();
    const auto items = filled();
    const auto field = host->EntryFieldOf(*var, "en");
    EXPECT_EQ(field.unit, row.unit);
    EXPECT_EQ(field.current, row.current);
    EXPECT_EQ(field.RangesShown(), row.ranges);
    EXPECT_EQ(host->Rec().Total(), calls);
    EXPECT_TRUE(host->Rec().SerialsMovedSince(serials).empty());
    EXPECT_EQ(host->Log().Messages().size(), logged);
    EXPECT_EQ(filled(), items);
  }
}

std::vector<std::string> gEntered;
void EnterEach(BodyRun& run) {
  run.Start();
  for (const auto& variable : gEntered) run.GET_DEV_VAR_VALUE("Value:", NoIds, variable);
}

// Within one run, each prompt shows the unit as the relation stands then: the primary variable's
// code entered between two prompts of lowerRange_value moves its relation to sensor 2's units, and
// back to sensor 1's.
TEST_F(HostRun, EachPromptOfARunShowsTheUnitItsRelationGivesThen) {
  for (const auto& [name, value] : std::vector<std::pair<std::string, Variant>>{
           {"sensor_1_type", Byte(1)},
           {"sensor_2_type", Byte(1)},
           {"sensor1_digital_units", Byte(32)},
           {"sensor2_digital_units", Byte(33)},
           {"primary_variable_code", Byte(2)},
           {"lowerRange_value", Single(0)}}) {
    ASSERT_TRUE(host->SetValue(name, value)) << name;
  }
  gEntered = {"lowerRange_value", "primary_variable_code", "lowerRange_value", "primary_variable_code",
              "lowerRange_value"};
  WatchingUser user({Ack(), Enter("3"), Ack(), Enter("2"), Ack()});
  const auto out = RunSteps(&EnterEach, user);
  ASSERT_EQ(out.status, platform::S_OK);
  Lines shown;
  std::copy_if(user.units.begin(), user.units.end(), std::back_inserter(shown),
               [](const std::string& line) { return line.starts_with("lowerRange_value "); });
  EXPECT_EQ(shown, (Lines{"lowerRange_value degC", "lowerRange_value degF", "lowerRange_value degC"}));
}

// A person enters a finite number; a nan the host holds, kept, goes out with the next command as
// it is, so that what a method does with one stays to be tried.
TEST_F(HostRun, ANanEnteredIsRefusedAndANanKeptGoesOutWithTheNextCommand) {
  device.Script("40", {Code(0)});
  auto out = Run("transmitter_loop_test", {Ack(), Choose(3), Enter("nan")});
  EXPECT_EQ(Only(out.transcript, {"GET_DEV_VAR_VALUE", "send"}),
            (Lines{"GET_DEV_VAR_VALUE \"Output:\" loopCurrent -> \"nan\" does not fit"}));
  SetValues({{"loopCurrent", Single(std::numeric_limits<float>::quiet_NaN())}});
  out = Run("transmitter_loop_test", {Ack(), Choose(3), Ack()});
  EXPECT_EQ(Only(out.transcript, {"GET_DEV_VAR_VALUE", "send"}),
            (Lines{"GET_DEV_VAR_VALUE \"Output:\" loopCurrent = nan kept", "send 40 [loopCurrent=nan] -> 0"}));
}

// ---- "!Nothing!" and items that resolve to Nothing --------------------------------------------

void IdOfNothing(BodyRun& run) {
  auto& ids = run.Longs("ids", 2);
  run.Start();
  ids[1] = run.VARID("!Nothing!");
  run.PUT_MESSAGE("value %1", ids);
}

TEST_F(HostRun, VaridOfNothingAnswersAnIdThatNamesNoVariable) {
  // Ids are positions among the registered variables, from 1: neither 0 nor -1 names one.
  for (const std::int16_t id : {std::int16_t{0}, std::int16_t{-1}}) {
    refhost::RunSettings settings;
    settings.nothingId = id;
    const auto out = RunSteps(&IdOfNothing, {}, false, settings);
    ASSERT_EQ(out.status, platform::S_OK);
    EXPECT_EQ(out.transcript, (Lines{"method test_method", "VARID \"!Nothing!\" -> " + std::to_string(id),
                                     "PUT_MESSAGE \"value %1\""}));
    ASSERT_EQ(out.locals.size(), 1U);
    EXPECT_EQ(out.locals[0][0].value, "0," + std::to_string(id));
  }
}

TEST_F(HostRun, ARegisteredItemCanResolveToNothing) {
  EXPECT_FALSE(host->ResolveToNothing("no_such_item"));
  ASSERT_TRUE(host->ResolveToNothing("deviceVariables"));
  auto ref = host->NewRef("deviceVariables", host::ItemKind::ITEM_ARRAY);
  platform::ComPtr<host::IArrayAttrs> array;
  ASSERT_EQ(host->KernelObject()->ResolveItemArray(ref.Ref(), array.Put()), platform::S_OK);
  EXPECT_FALSE(array) << "the kernel finds nothing";
  EXPECT_TRUE(host->Items().Find("deviceVariables", host::ItemKind::ITEM_ARRAY)) << "the item stays registered";
}

// ---- Commands by layout, the status bytes -----------------------------------------------------

void UnitsOfBothSensors(BodyRun& run) {
  auto& status = run.Chars("status", 3);
  run.Start();
  run.iassign("device_variable_code", 2);
  run.send(53, status);
  run.iassign("device_variable_code", 3);
  run.send(53, status);
  run.iassign("device_variable_code", 2);
  run.send(53, status);
}

// Command 53 carries the units of the device variable its code selects: each send follows the code
// the variable holds at that send, not the one of the first.
TEST_F(HostRun, ARunTimeReferenceInARequestFollowsTheValueAtEachSend) {
  ASSERT_TRUE(host->SetValue("sensor1_digital_units", Variant::UI1(32)));
  ASSERT_TRUE(host->SetValue("sensor2_digital_units", Variant::UI1(33)));
  const auto out = RunSteps(&UnitsOfBothSensors, {});
  ASSERT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(Only(out.transcript, {"send"}), (Lines{"send 53 [device_variable_code=2, sensor1_digital_units=32] -> 0",
                                                   "send 53 [device_variable_code=3, sensor2_digital_units=33] -> 0",
                                                   "send 53 [device_variable_code=2, sensor1_digital_units=32] -> 0"}));
}

// The host keeps the layout it was given for a send and asks again only where a value it read has
// changed, in a later run too; with its caches off (REFHOST_CACHES=off, the suites' second pass)
// it asks the server at every send. The pass says apart from the switch that it is the one
// without caches (DD_TEST_CACHES=off), so that a switch that did not take fails here.
TEST_F(HostRun, TheHostAsksForALayoutAtEverySendOnlyWithItsCachesOff) {
  const char* pass = std::getenv("DD_TEST_CACHES");
  const bool cachesOff = pass != nullptr && std::string_view(pass) == "off";
  ASSERT_EQ(refhost::Caching(), !cachesOff) << "DD_TEST_CACHES=" << (pass != nullptr ? pass : "(not set)");
  ASSERT_TRUE(host->SetValue("sensor1_digital_units", Variant::UI1(32)));
  ASSERT_TRUE(host->SetValue("sensor2_digital_units", Variant::UI1(33)));
  // The first run fills what the sends resolve; the second leaves layouts that can be replayed.
  for (int run = 0; run < 2; ++run) ASSERT_EQ(RunSteps(&UnitsOfBothSensors, {}).status, platform::S_OK);
  const auto before = host->LayoutsAsked();
  ASSERT_EQ(RunSteps(&UnitsOfBothSensors, {}).status, platform::S_OK);
  const auto asked = host->LayoutsAsked() - before;
  if (!cachesOff) {
    EXPECT_EQ(asked, 0U) << "each layout replayed";
  } else {
    EXPECT_EQ(asked, 3U) << "one for each send";
  }
}

void UnitsOfAnUnknownCode(BodyRun& run) {
  auto& status = run.Chars("status", 3);
  run.Start();
  run.iassign("device_variable_code", 99);
  run.send(53, status);
}

void UnitsOfAnUnknownCodeTwice(BodyRun& run) {
  auto& status = run.Chars("status", 3);
  run.Start();
  run.iassign("device_variable_code", 99);
  run.send(53, status);
  run.send(53, status);
}

// A code that selects no device variable leaves the reference to Nothing: the server says so in
// the error log at every send, not only at the first.
TEST_F(HostRun, AnUnresolvedReferenceInARequestIsLoggedAtEachSend) {
  ASSERT_EQ(RunSteps(&UnitsOfAnUnknownCode, {}).status, platform::S_OK);  // fills what the send resolves
  host->Log().Clear();
  ASSERT_EQ(RunSteps(&UnitsOfAnUnknownCode, {}).status, platform::S_OK);
  const auto once = host->Log().Messages();
  ASSERT_FALSE(once.empty());
  EXPECT_NE(once.front().find("reference evaluates to Nothing"), std::string::npos);
  host->Log().Clear();
  ASSERT_EQ(RunSteps(&UnitsOfAnUnknownCodeTwice, {}).status, platform::S_OK);
  auto twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(host->Log().Messages(), twice);
}

// The connection copied from a selection that holds nothing, then written with the type; the
// status array's bytes shown after the write.
void WriteACopiedConnection(BodyRun& run) {
  auto& status = run.Chars("status", 3);
  auto& bytes = run.Longs("bytes", 3);
  run.Start();
  run.add_abort_method("method_complete");
  run.vassign("sensor_1_connection", "sensor_1_connection_proxy");
  run.send_trans(141, 0, status);
  for (std::int16_t i = 0; i < 3; ++i) bytes[i] = status[i];
  run.PUT_MESSAGE("%{bytes}", NoIds);
}

// A request with a field that holds no value does not go out: no reply is taken, the status array
// says a communication error and holds nothing of an earlier reply, and the run is aborted, so
// that its abort methods run. As an abort method, the body goes on and reads the status.
TEST_F(HostRun, ARequestWithAnEmptyFieldIsNotSentAndAbortsTheRun) {
  ASSERT_TRUE(host->SetValue("sensor_1_type", Variant::UI1(3)));
  for (const bool inAbort : {false, true}) {
    SCOPED_TRACE(inAbort);
    device = refhost::Device{};
    device.Script("141", {DeviceReply{7, 64, {{"sensor_1_connection", Variant::UI1(3)}}, {}}});
    const auto out = RunSteps(&WriteACopiedConnection, {}, inAbort);
    ASSERT_EQ(out.status, platform::S_OK);
    const Lines sent = {"send_trans 141.0 [0, sensor_1_type=3, sensor_1_connection=] -> not sent: "
                        "sensor_1_connection has no value",
                        "communication error aborts the run"};
    const Lines after = inAbort ? Lines{"PUT_MESSAGE \"0,128,0\""}
                                : Lines{"method method_complete", "DELAY 1 \"Method Complete\""};
    EXPECT_EQ(Only(out.transcript, {"send", "communication", "method method_complete", "DELAY", "PUT_MESSAGE"}),
              Join({sent, after}));
    EXPECT_EQ(device.Given("141"), 0U) << "no reply taken";
    EXPECT_TRUE(host->Variable("sensor_1_connection")->CurrentValue().IsEmpty());
  }
}

void SendEveryTransaction(BodyRun& run) {
  auto& status = run.Chars("status", 3);
  auto& code = run.Integer("code");
  auto& field = run.Integer("field");
  run.Start();
  run.send_trans(201, 2, status);
  code = status[0];
  field = status[2];
  run.PUT_MESSAGE("%{code} %{field}", NoIds);
  run.send_trans(201, 3, status);
  run.send_command_trans(201, 0);
  run.send(201, status);
  run.display_response_status(201, 7);
}

TEST_F(HostRun, RepliesPerTransactionWithTheFieldDeviceStatusByte) {
  device.Script("201.2", {DeviceReply{0, 128, {}, {}}});
  device.Script("201.0", {Code(7)});
  device.Script("201", {DeviceReply{9, 2, {{"tracked_device_variable_4", Variant::I4(1)}}, {}}});
  const auto out = RunSteps(&SendEveryTransaction, {});
  ASSERT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(out.transcript, (Lines{
                                "method test_method",
                                "send_trans 201.2 [3, min_max_tracking_mode=1, tracked_device_variable_3=12] -> 0 "
                                "status 128",
                                "PUT_MESSAGE \"0 128\"",
                                "send_trans 201.3 [4, min_max_tracking_mode=1, tracked_device_variable_4=13] -> 9 "
                                "status 2 [tracked_device_variable_4=1]",
                                "send_command_trans 201.0 [1, min_max_tracking_mode=1, tracked_device_variable_1=10] -> 7",
                                "send 201 [1, min_max_tracking_mode=1, tracked_device_variable_1=10] -> 7",
                                "display_response_status 201 7 \"In write protect mode\"",
                            }));
}

// ---- The password -----------------------------------------------------------------------------

void HandleThePassword(BodyRun& run) {
  auto& status = run.Chars("status", 3);
  auto& password = run.Integer("password_protection");
  auto& ids = run.Longs("ids", 1);
  run.Start();
  password = 246813;
  ids[0] = run.VARID("password_protection");
  run.GET_DEV_VAR_VALUE("Enter a 4 digit numerical password below.", NoIds, "password_protection");
  run.ACKNOWLEDGE("%0 %{password_protection}", ids);
  run.vassign("descriptor", "password_protection");
  run.send(211, status);
  run.assign_int("password_protection", 1357);
}

TEST_F(HostRun, ThePasswordIsNeverShownYetTheHostHoldsItAndSendsIt) {
  ASSERT_TRUE(host->SetValue("password_protection", Variant::Str(platform::Bstr("zq11"))));
  ASSERT_TRUE(host->SetValue("password_protection_state", Variant::UI1(1)));
  device.Script("211", {DeviceReply{0, 0, {{"password_protection", Variant::Str(platform::Bstr("zq97"))}}, {}}});
  WatchingUser user({Enter("zq43"), Ack()});
  host->Rec().ClearCalls();
  const auto out = host->RunWith(
      [&](std::int32_t handle) {
        platform::Bstr name("test_method");
        platform::VariantBool inAbort = platform::VARIANT_FALSE;
        return engines::Boundary([&] {
          engines::methods::RunSteps(&HandleThePassword, &server::DispatchMethodBody,
                                     {{host->KernelObject(), host->Model()}, name, handle, inAbort});
        });
      },
      user, device);
  ASSERT_EQ(out.status, platform::S_OK);

  // What the host shows and records.
  Lines everything = out.transcript;
  const auto calls = host->Rec().Lines();
  everything.insert(everything.end(), calls.begin(), calls.end());
  everything.insert(everything.end(), user.seen.begin(), user.seen.end());
  for (const auto& handOver : out.locals) {
    for (const auto& local : handOver) everything.push_back(local.name + "=" + local.value);
  }
  everything.push_back(host->Variable("password_protection")->Dump().dump());
  for (const auto& line : everything) {
    // The descriptor is a packed text: it holds the password entered in capitals.
    for (const char* secret : {"zq11", "zq43", "ZQ43", "246813", "zq97", "1357"}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
  EXPECT_EQ(Only(out.transcript, {"GET_DEV_VAR_VALUE", "ACKNOWLEDGE", "vassign", "send", "assign_int"}),
            (Lines{"GET_DEV_VAR_VALUE \"Enter a 4 digit numerical password below.\" password_protection = ****",
                   "ACKNOWLEDGE \"**** ****\"",
                   "vassign descriptor = **** from password_protection",
                   "send 211 [password_protection_state=1, password_protection=****] -> 0 [password_protection=****]",
                   "assign_int password_protection = ****"}));
  EXPECT_NE(std::find(calls.begin(), calls.end(), "MethodRun#1.assign_int(\"password_protection\", ****)"), calls.end());
  EXPECT_EQ(user.seen[0], "Enter a 4 digit numerical password below. password_protection **** LOI Password");

  // The host still holds and sends the real values.
  EXPECT_EQ(host->Variable("descriptor")->CurrentValue().GetStr().Str(), "ZQ43");
  EXPECT_EQ(host->Variable("password_protection")->CurrentValue().GetStr().Str(), "1357");
}

}  // namespace method_host_test
