// The min/max resets and the warnings after an edit of a sensor's type or connection: their
// attributes, and their bodies run against a scripted user and device, judged by what the host
// saw (prompts, assignments, commands with their values, response displays, abort methods run).
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/device_texts.h"
#include "tests/support/method_fixture.h"
#include "tests/support/method_lines.h"
#include "tests/support/transcript.h"

namespace min_max_reset_test {

using namespace testing_support;
using platform::Variant;

const std::string kEditWarning =
    Shown("This will reset any Min/Max values tracking this sensor and any Min/Max values tracking Differential, "
          "Average, or First Good.");

// The English texts of command 204's response codes.
std::string ShowsCode(int code) {
  const std::map<int, std::string> texts = {{5, "Too few data bytes received"}, {7, "In write protect mode"},
                                            {9, "Invalid Sensor Number"},      {16, "Access restricted"},
                                            {32, "Busy"}};
  return ResponseShown(204, code, texts.at(code));
}

// The clear of one slot; a refused one shows the code and the error notice, then aborts.
Lines Clear(int slot, int code = 0) {
  const auto n = std::to_string(slot);
  Lines out = {"iassign min_max_tracking_code_1 = " + n,
               "send 204 [min_max_tracking_code_1=" + n + "] -> " + std::to_string(code)};
  if (code != 0) out.insert(out.end(), {ShowsCode(code), kErrorNotice, "process_abort"});
  return out;
}

const Lines kWriteProtected = {"send_command 15 -> 0 [write_protect=1]", kWriteProtectedNotice, "process_abort"};
DeviceReply WriteProtect(int value) { return Reply(0, {{"write_protect", Byte(value)}}); }

// One scripted run and what the host must have seen.
struct RunCase : RunRow {
  Lines listed{};                // abort methods on the run's list before the method starts
  std::optional<int> slot{};     // what min_max_tracking_code_1 holds after the run, from 0
  std::string method{};          // where a suite runs several methods
};


// Each run starts with min_max_tracking_code_1 at slot 0, and ends where the row says.
class ScriptedRun : public ScriptedRuns<RunCase> {
 protected:
  void RunAndCompare(std::string_view method) {
    ASSERT_TRUE(host->SetValue("min_max_tracking_code_1", Variant::UI1(0)));
    ScriptedRuns::RunAndCompare(method);
    if (const auto& slot = GetParam().slot) {
      EXPECT_EQ(host->Variable("min_max_tracking_code_1")->CurrentValue().GetUI1(), *slot);
    }
  }
};

// ---- Attributes, locals and response handling ----------------------------------------------

class MinMaxReset : public MethodTest {};

// SetLabel and SetHelp, in order, with their texts: no class set, no validity.
TEST_F(MinMaxReset, AttributesInTheMethodsOwnOrder) {
  const auto label = [](const std::string& t) { return "SetLabel(\"" + t + "\")"; };
  const auto help = [](const std::string& t) { return "SetHelp(\"" + t + "\")"; };
  ExpectAttributeCalls({
      {"METHOD_reset_all_min_max", {label("|en|Reset All Min/Max Values"), help("|en|Reset All Min/Max Values")}},
      {"METHOD_reset_parameter1", {label("Reset Parameter 1"), help("|en|Reset Parameter 1 Values")}},
      {"METHOD_reset_parameter2", {label("Reset Parameter 2"), help("|en|Reset Parameter 2 Values")}},
      {"METHOD_reset_parameter3", {label("Reset Parameter 3"), help("|en|Reset Parameter 3 Values")}},
      {"METHOD_reset_parameter4", {label("Reset Parameter 4"), help("|en|Reset Parameter 4 Values")}},
      {"METHOD_change_min_max_type", {help(kUnitsHelp), label("|en|Changing Types")}},
      {"METHOD_change_min_max_connection", {help(kUnitsHelp), label("|en|Changing Connections")}},
  });
  // Help first: a help the host refuses leaves the label unset.
  host->Rec().ClearCalls();
  host->Rec().FailNth(1, platform::E_FAIL, "SetHelp");
  const auto out = host->Compute(model.Get(), host::ItemKind::METHOD, "METHOD_change_min_max_type");
  EXPECT_EQ(out.status, platform::E_FAIL);
  EXPECT_TRUE(refhost::Impl<refhost::MethodAttrs>(out.obj.Get())->LabelText().IsNull());
}

TEST_F(MinMaxReset, LocalsAndResponseHandlingPerMethod) {
  struct Row {
    const char* method;
    std::vector<Answer> answers;
    Lines locals;   // at every hand-over: name and kind of each local, in order
    Lines actions;  // the response-handling calls, all before the first command
  };
  const Lines resetLocals = {"status:DISPATCH", "disp_string1:DISPATCH", "slen1:I4"};
  const Row rows[] = {
      {"METHOD_reset_all_min_max", {Ack(), Ack()}, resetLocals, kStatusFirstTwiceSettings},
      {"METHOD_reset_parameter4", {Ack(), Ack()}, resetLocals, kStatusFirstTwiceSettings},
      // No locals: the hand-over before the warning is an empty collection.
      {"METHOD_change_min_max_type", {Ack()}, {}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.method);
    device.Script("204", {Code(16)});  // the refused clear adds the DELAY's hand-over
    const auto out = Run(row.method, row.answers);
    ASSERT_EQ(out.status, platform::S_OK);
    ExpectHandOvers(out, row.locals);
    EXPECT_EQ(ResponseSettings(), row.actions);
  }
}

// The notice after a refused clear is the dictionary's text in the user's language, held in
// disp_string1 when the DELAY shows it; slen1 stays 0.
TEST_F(MinMaxReset, ErrorNoticeInTheUsersLanguage) {
  device.Script("204", {Code(9)});
  refhost::ScriptedUser user({Ack()});
  const auto out = host->RunMethod(model.Get(), "METHOD_reset_parameter2", user, device, false, {.language = "de"});
  ASSERT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(Only(out.transcript, {"DELAY"}), Lines{"DELAY 2 \"Abbruch Vorgang wg. letzt. Fehler\""});
  ASSERT_EQ(out.locals.size(), 2U);
  EXPECT_EQ(out.locals[1][1], (refhost::LocalCopy{"disp_string1", "DISPATCH", "Abbruch Vorgang wg. letzt. Fehler"}));
  EXPECT_EQ(out.locals[1][2], (refhost::LocalCopy{"slen1", "I4", "0"}));
}

// ---- Reset of all slots --------------------------------------------------------------------

class ResetAll : public ScriptedRun {};
TEST_P(ResetAll, Run) { RunAndCompare("METHOD_reset_all_min_max"); }

std::vector<RunCase> ResetAllCases() {
  const std::string start = "method METHOD_reset_all_min_max";
  const std::string warning =
      Shown("Warning - This method will delete the recorded Minimum and Maximum Temperature Values for all "
            "variables.");
  const std::string cleared = Shown("The Minimum and Maximum Temperature Values for all variables have been cleared.");
  const Lines finalNotice = {cleared, "process_abort"};
  return {
      {"ClearsSlotsOneToFourThenEndsThroughTheAbort", {}, {Ack(), Ack()}, false,
       Join({{start, "send_command 15 -> 0", warning}, Clear(1), Clear(2), Clear(3), Clear(4), finalNotice}), {}, 4},
      {"WriteProtectedSendsNothingElse", {{"15", {WriteProtect(1)}}}, {Ack()}, false,
       Join({{start}, kWriteProtected}), {}, 0},
      // Only the value 1 is write protection; an abort at the warning clears nothing.
      {"AbortAtTheWarningClearsNothing", {{"15", {WriteProtect(2)}}}, {AbortHere()}, false,
       {start, "send_command 15 -> 0 [write_protect=2]", AbortedAt(warning), "user aborted"}, {}, 0},
      // Slots 1 and 2 stay cleared; slot 4 is not sent and no final notice follows.
      {"RefusedThirdSlotEndsAfterIt", {{"204", {Code(0), Code(0), Code(16)}}}, {Ack()}, false,
       Join({{start, "send_command 15 -> 0", warning}, Clear(1), Clear(2), Clear(3, 16)}), {}, 3},
      // As an abort method no check ends the body: the next slot follows a refused one.
      {"InAbortRefusedFirstSlotGoesOn", {{"204", {Code(5), Code(0)}}}, {Ack(), Ack()}, true,
       Join({{start, "send_command 15 -> 0", warning}, Clear(1, 5), Clear(2), Clear(3), Clear(4), finalNotice})},
      {"InAbortGoesOnPastTheGuard", {{"15", {WriteProtect(1)}}}, {Ack(), Ack(), Ack()}, true,
       Join({{start}, kWriteProtected, {warning}, Clear(1), Clear(2), Clear(3), Clear(4), finalNotice})},
  };
}

INSTANTIATE_TEST_SUITE_P(MinMaxReset, ResetAll, testing::ValuesIn(ResetAllCases()), CaseName);

// ---- Reset of one slot ---------------------------------------------------------------------

class ResetParameter : public ScriptedRun {};
TEST_P(ResetParameter, Run) { RunAndCompare(GetParam().method); }

std::vector<RunCase> ResetParameterCases() {
  const auto texts = [](int n) {
    const auto v = std::to_string(n) + " variable";
    return std::pair{
        Shown("Warning - This method will delete the recorded Minimum and Maximum Temperature Values for " + v + "."),
        Shown("The Minimum and Maximum Temperature Values for " + v + " have been cleared.")};
  };
  std::vector<RunCase> cases;
  for (const int n : {1, 2, 3, 4}) {
    const auto method = "METHOD_reset_parameter" + std::to_string(n);
    const auto [warning, cleared] = texts(n);
    cases.push_back({"Parameter" + std::to_string(n) + "Cleared", {}, {Ack(), Ack()}, false,
                     Join({{"method " + method, "send_command 15 -> 0", warning}, Clear(n), {cleared, "process_abort"}}),
                     {}, n, method});
  }
  const std::string method = "METHOD_reset_parameter2";
  const std::string start = "method " + method;
  const auto [warning, cleared] = texts(2);
  const std::vector<RunCase> others = {
      // The slot number stays assigned after a refusal.
      {"RefusedClearShowsNoFinalNotice", {{"204", {Code(5)}}}, {Ack()}, false,
       Join({{start, "send_command 15 -> 0", warning}, Clear(2, 5)}), {}, 2, method},
      {"InAbortRefusedClearReachesTheFinalNotice", {{"204", {Code(32)}}}, {Ack(), Ack()}, true,
       Join({{start, "send_command 15 -> 0", warning}, Clear(2, 32), {cleared, "process_abort"}}), {}, 2, method},
      {"WriteProtectedAssignsNothing", {{"15", {WriteProtect(1)}}}, {Ack()}, false, Join({{start}, kWriteProtected}),
       {}, 0, method},
      // The abort methods already on the run's list run when the user aborts at the warning.
      {"AbortAtTheWarningRunsTheListedAbortMethods", {}, {AbortHere(), Ack(), Ack()}, false,
       Join({{start, "add_abort_method warning_message", "add_abort_method return_to_normal", start,
              "send_command 15 -> 0", AbortedAt(warning), "user aborted", "method warning_message",
              Shown("WARN-Remove loop from automatic control before sending. You may return loop to automatic "
                    "control after sending.")},
             kReturnToNormalRun}),
       {"warning_message", "return_to_normal"}, 0, method},
  };
  cases.insert(cases.end(), others.begin(), others.end());
  return cases;
}

INSTANTIATE_TEST_SUITE_P(MinMaxReset, ResetParameter, testing::ValuesIn(ResetParameterCases()), CaseName);

// ---- Edit-action warnings ------------------------------------------------------------------

class ChangeWarning : public ScriptedRun {};
TEST_P(ChangeWarning, Run) { RunAndCompare("METHOD_change_min_max_connection"); }

std::vector<RunCase> ChangeWarningCases() {
  const std::string start = "method METHOD_change_min_max_connection";
  return {
      {"WarnsThenSaves", {}, {Ack()}, false, {start, kEditWarning, "save_values"}},
      {"AbortAtTheWarningRunsTheListAndSavesNothing", {}, {AbortHere(), Ack()}, false,
       Join({{start, "add_abort_method return_to_normal", start, AbortedAt(kEditWarning), "user aborted"}, kReturnToNormalRun}),
       {"return_to_normal"}},
      {"InAbortSavesAfterAnAbortAtTheWarning", {}, {AbortHere()}, true,
       {start, AbortedAt(kEditWarning), "user aborted", "save_values"}},
  };
}

INSTANTIATE_TEST_SUITE_P(MinMaxReset, ChangeWarning, testing::ValuesIn(ChangeWarningCases()), CaseName);

// The two edit actions are one body: the same calls with the same arguments, but for the name
// the run was started under.
TEST_F(MinMaxReset, TypeAndConnectionWarningsMakeTheSameCalls) {
  const auto calls = [&](const std::string& method) {
    const auto out = Run(method, {Ack()});
    EXPECT_EQ(out.status, platform::S_OK);
    EXPECT_EQ(out.locals.size(), 1U);
    const std::regex run(R"(GetMethodContext\(\d+, ")" + method + "\"");
    Lines lines;
    for (const auto& line : Transcript()) {
      lines.push_back(std::regex_replace(line, run, "GetMethodContext(RUN, \"NAME\""));
    }
    return lines;
  };
  const auto type = calls("METHOD_change_min_max_type");
  EXPECT_EQ(type.front(), "ComponentModel@1.GetMethodContext(RUN, \"NAME\")");
  EXPECT_EQ(type, calls("METHOD_change_min_max_connection"));
}

// ---- Failures ------------------------------------------------------------------------------

TEST_F(MinMaxReset, FailingAnyCallEndsTheRunWithThatStatus) {
  struct Row {
    const char* method;
    std::vector<Answer> answers;
  };
  // A refused clear makes the runs of the slot resets take the error notice's path too.
  const Row rows[] = {
      {"METHOD_reset_all_min_max", {Ack(), Ack()}},  {"METHOD_reset_parameter1", {Ack()}},
      {"METHOD_reset_parameter2", {Ack()}},          {"METHOD_reset_parameter3", {Ack()}},
      {"METHOD_reset_parameter4", {Ack()}},          {"METHOD_change_min_max_type", {Ack()}},
      {"METHOD_change_min_max_connection", {Ack()}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.method);
    device = refhost::Device{};
    if (std::string_view(row.method) != "METHOD_reset_all_min_max") device.Script("204", {Code(16)});
    FailEachCall(row.method, row.answers);
  }
}

}  // namespace min_max_reset_test
