// The scaled output trim, run against a scripted user and device and judged by what the host saw:
// the scale dialogue, both trim points with the reading converted to milliamperes, the refusals,
// the clean-up through the abort list and the analog value reference.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engines/runtime.h"
#include "tests/support/method_lines.h"
#include "tests/support/scripted_runs.h"

namespace scaled_output_trim_test {

using namespace testing_support;
using platform::Variant;

const Lines kSetUp = {"method scaled_dac_trim", "fassign low_local = 4", "fassign high_local = 20", kLoopWarning,
                      "add_abort_method return_to_normal"};

std::string Scale(const std::string& low, const std::string& high, const std::string& result) {
  return "SELECT_FROM_LIST \"Calibration will be scaled from " + low + " mA to " + high +
         " mA.\" [Proceed|Change] -> " + result;
}
Lines ScaleEntry(const std::string& low, const std::string& high) {
  return {"GET_DEV_VAR_VALUE \"Set Scale - Low Output value:\" low_local = " + low,
          "GET_DEV_VAR_VALUE \"Set Scale - High Output value:\" high_local = " + high};
}
const std::string kZeroSpan = Shown("High - Low = 0 is invalid.");

Lines Fix(const std::string& mA, int code = 0) {
  return {Shown("Setting field device output to " + mA + ".000 mA."), "assign_float loopCurrent = " + mA,
          "send 40 [loopCurrent=" + mA + "] -> " + std::to_string(code)};
}
const Lines kMeter = {Shown("Connect reference meter.")};
const Lines kSwap = {"remove_abort_method return_to_normal", "add_abort_method leave_fixed_current_mode"};

// One pass of a trim loop: the pre-fill from the scale end, the reading, the current sent.
Lines Pass(const std::string& end, const std::string& endValue, const std::string& reading, const std::string& mA,
           int command, int code = 0) {
  return {"vassign loopCurrent = " + endValue + " from " + end,
          "GET_DEV_VAR_VALUE \"Enter Reference Meter value:\" loopCurrent = " + reading,
          "assign_float loopCurrent = " + mA,
          "send " + std::to_string(command) + " [loopCurrent=" + mA + "] -> " + std::to_string(code)};
}
std::string Confirm(const std::string& shown, const std::string& result) {
  return "SELECT_FROM_LIST \"Scaled Output: " + shown + " mA equal readout device?\" [Yes|No] -> " + result;
}
Lines Refused(int command, int code, const std::string& text) {
  return {"display_response_status " + std::to_string(command) + " " + std::to_string(code) + " \"" + text + "\"",
          kErrorNotice, "process_abort"};
}
const Lines kEnd = Join({{"process_abort"}, kLeaveFixedRun});
const Lines kFixed = {"leave_fixed_current_mode"};
const Lines kNormal = {"return_to_normal"};

class ScaledTrim : public ScriptedMethodTest, public testing::WithParamInterface<ScriptedCase> {};
TEST_P(ScaledTrim, Run) { RunAndCompare("scaled_dac_trim", GetParam()); }

std::vector<ScriptedCase> ScaledTrimCases() {
  return {
      // Scale 0 to 100: 50 is 12 mA at the zero trim, 25 is 8 mA at the gain trim.
      {"TrimInTheUsersScale", {}, {},
       {Ack(), Choose(1), Enter("0"), Enter("100"), Choose(0), Ack(), Ack(), Enter("50"), Choose(0), Ack(), Enter("25"),
        Choose(0), Ack()},
       Join({kSetUp, {Scale("4.000", "20.000", "1")}, ScaleEntry("0", "100"), {Scale("0.000", "100.000", "0")}, kMeter,
             Fix("4"), kSwap, Pass("low_local", "0", "50", "12", 45), {Confirm("0.000", "0")}, Fix("20"),
             Pass("high_local", "100", "25", "8", 46), {Confirm("100.000", "0")}, kEnd}),
       kFixed},
      // The scale left at 4 to 20 sends the reading itself; "No" begins the pass again.
      {"DefaultScaleSendsTheReading", {}, {},
       {Ack(), Choose(0), Ack(), Ack(), Enter("4.012"), Choose(1), Enter("4.01"), Choose(0), Ack(), Enter("19.99"),
        Choose(0), Ack()},
       Join({kSetUp, {Scale("4.000", "20.000", "0")}, kMeter, Fix("4"), kSwap,
             Pass("low_local", "4", "4.012", "4.012", 45), {Confirm("4.000", "1")},
             Pass("low_local", "4", "4.01", "4.01", 45), {Confirm("4.000", "0")}, Fix("20"),
             Pass("high_local", "20", "19.99", "19.99", 46), {Confirm("20.000", "0")}, kEnd}),
       kFixed},
      // A reversed scale is accepted; a zero span is refused and both ends are asked again.
      {"ReversedScaleAfterAZeroSpan", {}, {},
       {Ack(), Choose(1), Enter("50"), Enter("50"), Ack(), Enter("100"), Enter("0"), Choose(0), Ack(), Ack(),
        Enter("100"), Choose(0), Ack(), Enter("0"), Choose(0), Ack()},
       Join({kSetUp, {Scale("4.000", "20.000", "1")}, ScaleEntry("50", "50"), {kZeroSpan}, ScaleEntry("100", "0"),
             {Scale("100.000", "0.000", "0")}, kMeter, Fix("4"), kSwap, Pass("low_local", "100", "100", "4", 45),
             {Confirm("100.000", "0")}, Fix("20"), Pass("high_local", "0", "0", "20", 46), {Confirm("0.000", "0")},
             kEnd}),
       kFixed},
      // Too high three times: the text each time and a new entry from the scale end, one confirmation.
      {"TrimTooHighThreeTimes", {}, {{"45", {Code(3), Code(3), Code(3), Code(0)}}},
       {Ack(), Choose(0), Ack(), Ack(), Enter("5"), Enter("5"), Enter("5"), Enter("4"), AbortHere(), Ack()},
       Join({kSetUp, {Scale("4.000", "20.000", "0")}, kMeter, Fix("4"), kSwap, Pass("low_local", "4", "5", "5", 45, 3),
             {"display_response_status 45 3 \"Value was too high\""}, Pass("low_local", "4", "5", "5", 45, 3),
             {"display_response_status 45 3 \"Value was too high\""}, Pass("low_local", "4", "5", "5", 45, 3),
             {"display_response_status 45 3 \"Value was too high\""}, Pass("low_local", "4", "4", "4", 45),
             {Confirm("4.000", "abort"), "user aborted"}, kLeaveFixedRun}),
       kFixed},
      {"TrimRefusedEndsThroughTheWayOutOfFixedCurrent", {}, {{"46", {Code(7)}}},
       {Ack(), Choose(0), Ack(), Ack(), Ack(), Choose(0), Ack(), Ack(), Ack()},
       Join({kSetUp, {Scale("4.000", "20.000", "0")}, kMeter, Fix("4"), kSwap,
             Pass("low_local", "4", "4 kept", "4", 45), {Confirm("4.000", "0")}, Fix("20"),
             Pass("high_local", "20", "20 kept", "20", 46, 7), Refused(46, 7, "In write protect mode"),
             kLeaveFixedRun}),
       kFixed},
      {"FixRefusedAt4mAReturnsToNormal", {}, {{"40", {Code(16)}}}, {Ack(), Choose(0), Ack(), Ack(), Ack()},
       Join({kSetUp, {Scale("4.000", "20.000", "0")}, kMeter, Fix("4", 16), Refused(40, 16, "Access restricted"),
             kReturnToNormalRun}),
       kNormal},
      {"FixRefusedAt20mALeavesFixedCurrent", {}, {{"40", {Code(0), Code(11), Code(0)}}},
       {Ack(), Choose(0), Ack(), Ack(), Ack(), Choose(0), Ack(), Ack()},
       Join({kSetUp, {Scale("4.000", "20.000", "0")}, kMeter, Fix("4"), kSwap,
             Pass("low_local", "4", "4 kept", "4", 45), {Confirm("4.000", "0")}, Fix("20", 11),
             Refused(40, 11, "In multidrop mode"), kLeaveFixedRun}),
       kFixed},
      // A current beyond single range is not sent: the run fails, no clean-up runs.
      {"ConversionBeyondSingleRangeFails", {}, {},
       {Ack(), Choose(1), Enter("0"), Enter("1e-37"), Choose(0), Ack(), Ack(), Enter("10000")},
       Join({kSetUp, {Scale("4.000", "20.000", "1")}, ScaleEntry("0", "1e-37"), {Scale("0.000", "0.000", "0")},
             kMeter, Fix("4"), kSwap,
             {"vassign loopCurrent = 0 from low_local",
              "GET_DEV_VAR_VALUE \"Enter Reference Meter value:\" loopCurrent = 10000"}}),
       kFixed, false, platform::DISP_E_OVERFLOW},
      {"AbortAtTheWarningRunsNothing", {}, {}, {AbortHere()},
       {kSetUp[0], kSetUp[1], kSetUp[2],
        "ACKNOWLEDGE \"Warning - Loop should be removed from automatic control.\" -> abort", "user aborted"}},
      {"AbortAtTheScalePromptReturnsToNormal", {}, {}, {Ack(), AbortHere(), Ack()},
       Join({kSetUp, {Scale("4.000", "20.000", "abort"), "user aborted"}, kReturnToNormalRun}), kNormal},
      {"AbortAtTheReadingLeavesFixedCurrent", {}, {}, {Ack(), Choose(0), Ack(), Ack(), AbortHere(), Ack()},
       Join({kSetUp, {Scale("4.000", "20.000", "0")}, kMeter, Fix("4"), kSwap,
             {"vassign loopCurrent = 4 from low_local",
              "GET_DEV_VAR_VALUE \"Enter Reference Meter value:\" loopCurrent -> abort", "user aborted"},
             kLeaveFixedRun}),
       kFixed},
      // As an abort method the final process_abort runs nothing: the output stays fixed.
      {"InAbortEndsWithoutTheCleanUp", {}, {}, {Ack(), Choose(0), Ack(), Ack(), Ack(), Choose(0), Ack(), Ack(), Choose(0)},
       Join({kSetUp, {Scale("4.000", "20.000", "0")}, kMeter, Fix("4"), kSwap,
             Pass("low_local", "4", "4 kept", "4", 45), {Confirm("4.000", "0")}, Fix("20"),
             Pass("high_local", "20", "20 kept", "20", 46), {Confirm("20.000", "0"), "process_abort"}}),
       kFixed, true},
  };
}

INSTANTIATE_TEST_SUITE_P(Scaled, ScaledTrim, testing::ValuesIn(ScaledTrimCases()), CaseName);

class ScaledTrimRuns : public ScriptedMethodTest {};

// The scale ends made equal behind the method's back once it has checked them (no reply of
// command 40 carries them; another window of the host, say): the conversion divides by zero and
// nothing more is sent.
TEST_F(ScaledTrimRuns, ZeroSpanAtTheConversionFails) {
  ScriptedCase c{"ZeroSpan", {}, {}, {Ack(), Choose(0), Ack(), Ack(), Enter("4")}};
  c.settings.onEvent = [this](const std::string& line) {
    if (line.starts_with("send 40 ")) {
      ASSERT_TRUE(host->SetValue("high_local", Variant::R4(4.0F)));
    }
  };
  c.transcript = Join({kSetUp, {Scale("4.000", "20.000", "0")}, kMeter, Fix("4"), kSwap,
                       {"vassign loopCurrent = 4 from low_local",
                        "GET_DEV_VAR_VALUE \"Enter Reference Meter value:\" loopCurrent = 4"}});
  c.abortList = kFixed;
  c.status = platform::DISP_E_DIVBYZERO;
  RunAndCompare("scaled_dac_trim", c);
}

// The confirmation at 20 mA gets both ids; choice and var_ids stay 0 throughout.
TEST_F(ScaledTrimRuns, IdsAndUnusedLocals) {
  const auto out = Run("scaled_dac_trim", {Ack(), Choose(0), Ack(), Ack(), Ack(), Choose(0), Ack(), Ack(), Choose(0), Ack()});
  ASSERT_EQ(out.status, platform::S_OK);
  const auto low = host->VariableId("low_local");
  const auto high = host->VariableId("high_local");
  ASSERT_TRUE(low && high);
  std::vector<std::string> names;
  for (const auto& local : out.locals.front()) names.push_back(local.name);
  EXPECT_EQ(names, (std::vector<std::string>{"choice", "retry", "status", "var_ids", "disp_string1", "disp_string2",
                                             "tmp_av", "low_val", "high_val", "slen1", "slen2", "v_id"}));
  for (const auto& locals : out.locals) {
    if (locals.size() != 12) continue;  // the clean-up method's own
    EXPECT_EQ(locals[0].value, "0");
    EXPECT_EQ(locals[3].value, "0,0");
    EXPECT_EQ(locals[9].value, "60");
  }
  // Warning, scale, meter, 4 mA, entry, confirmation, 20 mA, entry, confirmation.
  ASSERT_GE(out.locals.size(), 9U);
  EXPECT_EQ(out.locals[8][11].value, std::to_string(*low) + "," + std::to_string(*high));
  EXPECT_EQ(out.locals[5][6].value, "4") << "tmp_av holds the 4 mA reading";
}

// A failed step of the analog value reference is reported once, at the statement's line and the
// column of that step, and the statement gets "!Nothing!"; this host refuses that name, which ends
// the run at the first use.
TEST_F(ScaledTrimRuns, AFailedReferenceIsReportedAtItsStep) {
  const auto cases = AnalogValueFaults("7C3D0801/7C3D0801methods.dd:1512, ", 39, 45, 49);
  for (const auto& c : cases) {
    Restart();
    c.stage(*host);
    host->Log().Clear();
    const auto out = Run("scaled_dac_trim", {Ack(), Choose(0), Ack(), Ack()});
    EXPECT_EQ(out.status, platform::E_INVALIDARG) << c.what << ": the host refuses the name";
    EXPECT_EQ(MethodReferenceMessages(), c.messages) << c.what;
    EXPECT_TRUE(Only(out.transcript, {"send"}).empty()) << c.what << ": nothing sent";
  }
}

TEST_F(ScaledTrimRuns, FailEachCall) {
  FailEachCall("scaled_dac_trim",
               {"", {}, {{"45", {Code(4), Code(0)}}},
                {Ack(), Choose(1), Enter("0"), Enter("100"), Choose(0), Ack(), Ack(), Enter("50"), Enter("50"),
                 Choose(0), Ack(), Enter("25"), Choose(0), Ack()}});
}

}  // namespace scaled_output_trim_test
