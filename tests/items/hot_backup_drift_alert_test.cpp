// The hot backup configuration and reset, the sensor drift alert configuration and the loop
// notice, run against a scripted user and device and judged by what the host saw.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "engines/runtime.h"
#include "tests/support/method_lines.h"
#include "tests/support/scripted_runs.h"

namespace hot_backup_drift_alert_test {

using namespace testing_support;
using platform::Variant;

// Takes both types first and then both units, not sensor by sensor: Sensors(3, 250, 33, 33) gives
// sensor 2 the type 250, which the runs below treat as not used.
Values Sensors(int type1, int type2, int units1, int units2) {
  return {{"sensor_1_type", Byte(type1)},
          {"sensor_2_type", Byte(type2)},
          {"sensor1_digital_units", Byte(units1)},
          {"sensor2_digital_units", Byte(units2)}};
}

// Writes a chosen index as the transcript shows it. An index outside the list is marked: Chosen(2,
// 5) gives "2" and Chosen(7, 5) gives "7 (not offered)".
std::string Chosen(int index, int offered) {
  return std::to_string(index) + (index >= 0 && index < offered ? "" : " (not offered)");
}

// ---- Hot backup configuration --------------------------------------------------------------

const Lines kChecks = {"method METHOD_configure_hot_backup_new", "send_command 15 -> 0",
                       "send_command_trans 140.0 [0] -> 0", "send_command_trans 140.1 [1] -> 0"};
// Finding out whether hot backup is in force starts with command 50. If the primary variable is
// neither 4 nor 5 the answer is no, and nothing more is read.
const Lines kNotInForce = {"send_command 50 -> 0"};
// With primary variable 4 or 5 the suspend mode decides as well, so command 160 follows. A run
// that gets past the checks of the sensor pair does this twice: once before those checks and again
// before it offers to enable or disable.
const Lines kPrimaryFourOrFive = {"send_command 50 -> 0", "send_command 160 -> 0"};
// The doubled backslashes put the characters \r\n themselves into the expected line, because the
// transcript shows line breaks in escaped form.
const std::string kCompletion =
    Shown("Configure Hot Backup method is complete.\\r\\n\\r\\nWarning - Return control loop to automatic control.");
const std::string kOffer =
    Shown("Hot Backup is disabled. Enabling Hot Backup will cause Non-PV alarms to be suspended.");
// Shown when the primary variable is 4 or 5 and the suspend mode is not 0: Mapping(5, 1) and
// Mapping(4, 2) lead here, while Mapping(4, 0) leads to the offer to enable.
const std::string kInForce = Shown("Hot Backup is enabled. Disabling Hot Backup will cause Non-PV alarms to be enabled.");
// This text and the one about units end the run with process_abort, and they are shown just when
// hot backup is not in force; otherwise the question of WrongConfiguration takes their place.
const std::string kTypeText = Shown(
    "Both sensors must be configured with same sensor type and sensor units before Hot Backup can be configured.");
const std::string kUnitText = Shown(
    "Both sensor 1 and sensor 2 units need to be raw (mV or Ohms) or both need to be in temperature units for hot "
    "backup configuration.");
// Unlike the two texts above, this one ends the run normally, with save_values, and comes before
// command 50 is sent.
const std::string kNotBoth = Shown("Both sensors must be configured before Hot Backup can be configured.");

// In this and the following helpers r is the answer as the transcript shows it: an index counted
// from 0, or "abort".
std::string EnableQuestion(const std::string& r) { return Select("Enable Hot Backup?", "Yes|No", r); }
// Index 0 disables; index 1, No, does not end the run but leads on to the choice of a new hot
// backup primary variable.
std::string DisableQuestion(const std::string& r) {
  return Select("Disable Hot Backup? (Select No to reconfigure Hot Backup.)", "Yes|No", r);
}
// Index 0 disables without the notice about manual control, index 1 ends the run with
// process_abort before anything is written.
std::string WrongConfiguration(const std::string& r) {
  return Select("Hot Backup is enabled for the wrong sensor configurations. Select to disable Hot backup or Abort and "
                "make sure both the sensors have the same raw sensor type or same raw sensor units.",
                "Disable Hot Backup|Abort", r);
}
// Index 0 becomes primary variable 4 and any other index becomes 5, including one that is not
// offered.
std::string HotBackupChoice(const std::string& r) {
  return Select("Select Hot Backup Primary Variable", "Average Temperature|First Good Temperature", r);
}
// Command 51 with the new primary variable and the other codes as the host holds them.
std::string PrimaryWrite(int primary, int code = 0) { return MappingWrite(primary, 3, 1, 250, code); }
// The mode is what the host holds when command 161 goes out, so it must match the iassign line
// before it. The code is the device's answer, where 0 means accepted.
std::string SuspendWrite(int mode, int code = 0) {
  return "send 161 [suspend_non_pv_alarm_mode=" + std::to_string(mode) + "] -> " + std::to_string(code);
}
// A refused write: the device's answer, then the run ends.
Lines RefusedWith(const std::string& command, int code, const std::string& text) {
  return {"display_response_status " + command + " " + std::to_string(code) + " \"" + text + "\"", "process_abort"};
}

// Suspension off, then the primary variable of the user's choice.
Lines Disabling(const std::string& choice, int primary) {
  // The suspension is written before the user chooses and the mapping after it, so an abort at the
  // choice leaves the suspension off and the mapping as it was. The last line is not included,
  // because a normal run ends with save_values and one from a wrong pair with process_abort.
  return {"iassign suspend_non_pv_alarm_mode = 0", SuspendWrite(0), kPause, Shown("Hot Backup has been disabled."),
          Five(choice), "iassign primary_variable_code = " + std::to_string(primary), PrimaryWrite(primary),
          kPause, kCompletion};
}
// Both assignments, then the mapping before the suspension.
Lines Enabling(const std::string& choice, int primary) {
  // The notice about manual control is part of this list, while Disabling leaves it to the caller,
  // since disabling from a wrong pair shows none.
  return {kManualNotice, HotBackupChoice(choice), "iassign primary_variable_code = " + std::to_string(primary),
          "iassign suspend_non_pv_alarm_mode = 2", PrimaryWrite(primary), kPause, SuspendWrite(2), kPause,
          Shown("Hot Backup has been enabled."), kCompletion};
}

// The fixture brings the scripted user and device; the parameter brings one run, so each case
// becomes a test of its own with its own name.
class ConfigureHotBackup : public ScriptedMethodTest, public testing::WithParamInterface<ScriptedCase> {};
TEST_P(ConfigureHotBackup, Run) { RunAndCompare("METHOD_configure_hot_backup_new", GetParam()); }

// A case gives its name, the values the host holds, the scripted replies by command, the user's
// answers and the expected transcript. After these may come the abort methods still listed at the
// end, whether the method runs as an abort method, the expected status and points of cancelling.
// As an abort method a run goes on after process_abort, which is why the InAbort cases have lines
// after it.
std::vector<ScriptedCase> ConfigureHotBackupCases() {
  // Both sensors are in use and share unit 33, so the pair passes the type and the unit test.
  // Cases that are not about the pair start from it.
  const Values temperatures = Sensors(3, 5, 33, 33);
  std::vector<ScriptedCase> cases = {
      {"WriteProtectedSendsNothingMore", With(temperatures, Mapping(4, 2)),
       {{"15", {Reply(0, {{"write_protect", Byte(1)}})}}}, {Ack()},
       {kChecks[0], "send_command 15 -> 0 [write_protect=1]", kWriteProtectedNotice, "process_abort"}},
      {"Sensor2NotUsedEndsNormally", With(Sensors(3, 250, 33, 33), Mapping(4, 2)), {}, {Ack()},
       Join({kChecks, {kNotBoth, "save_values"}})},
      {"Sensor1NotUsedEndsNormally", With(Sensors(250, 3, 33, 33), Mapping(4, 2)), {}, {Ack()},
       Join({kChecks, {kNotBoth, "save_values"}})},
      {"InAbortWriteProtectedGoesOn", With(With(Sensors(3, 250, 33, 33), Mapping(2, 0)), kWriteProtect), {},
       {Ack(), Ack()},
       Join({{kChecks[0], kChecks[1], kWriteProtectedNotice, "process_abort", kChecks[2], kChecks[3]},
             {kNotBoth, "save_values"}}),
       {}, true},
      // Accepted raw pairings, and a pair no mismatch term names: straight to the branch. A
      // primary variable that is not 4 or 5 sends no command 160, whatever the suspend mode.
      {"MillivoltPairIsAccepted", With(Sensors(128, 131, 36, 36), Mapping(2, 2)), {}, {Ack(), Choose(1)},
       Join({kChecks, kNotInForce, kNotInForce, {kOffer, EnableQuestion("1"), "save_values"}})},
      {"OhmPairIsAcceptedAlthoughATypeTermHolds", With(Sensors(0, 5, 37, 37), Mapping(2, 0)), {},
       {Ack(), Choose(1)}, Join({kChecks, kNotInForce, kNotInForce, {kOffer, EnableQuestion("1"), "save_values"}})},
      {"TwoResistanceThermometersInOhmsPass", With(Sensors(3, 5, 37, 37), Mapping(2, 0)), {}, {Ack(), Choose(1)},
       Join({kChecks, kNotInForce, kNotInForce, {kOffer, EnableQuestion("1"), "save_values"}})},
      // The type test comes before the unit test.
      {"TypeMismatchIsShownFirst", With(Sensors(128, 131, 36, 32), Mapping(2, 0)), {}, {Ack()},
       Join({kChecks, kNotInForce, {kTypeText, "process_abort"}})},
      {"UnitMismatch", With(Sensors(3, 5, 37, 32), Mapping(2, 0)), {}, {Ack()},
       Join({kChecks, kNotInForce, {kUnitText, "process_abort"}})},
      // In force on a wrong pair: the offer to disable comes instead of the texts.
      {"WrongConfigurationAbortWritesNothing", With(Sensors(3, 5, 37, 32), Mapping(4, 2)), {}, {Choose(1)},
       Join({kChecks, kPrimaryFourOrFive, {WrongConfiguration("1"), "process_abort"}})},
      {"WrongConfigurationDisableSuspendOneCounts", With(Sensors(3, 5, 37, 32), Mapping(5, 1)), {},
       {Choose(0), Ack(), Choose(2), Ack()},
       Join({kChecks, kPrimaryFourOrFive, {WrongConfiguration("0")}, Disabling("2", 0), {"process_abort"}})},
      // As an abort method the run goes on to the checks; the new primary variable 0 is not hot backup.
      {"InAbortWrongConfigurationDisableGoesOn", With(Sensors(3, 5, 37, 32), Mapping(5, 1)), {},
       {Choose(0), Ack(), Choose(2), Ack(), Ack(), Ack(), Choose(1)},
       Join({kChecks, kPrimaryFourOrFive, {WrongConfiguration("0")}, Disabling("2", 0),
             {"process_abort", kUnitText, "process_abort"}, kNotInForce,
             {kOffer, EnableQuestion("1"), "save_values"}}),
       {}, true},
      // Primary variable 4 with alarms not suspended: command 160 goes out, hot backup is not in force.
      {"AbortDuringTheFirstPauseLeavesTheSuspensionUnwritten", With(temperatures, Mapping(4, 0)), {},
       {Ack(), Choose(0), Ack(), Choose(0)},
       Join({kChecks, kPrimaryFourOrFive, kPrimaryFourOrFive,
             {kOffer, EnableQuestion("0"), kManualNotice, HotBackupChoice("0"), "iassign primary_variable_code = 4",
              "iassign suspend_non_pv_alarm_mode = 2", PrimaryWrite(4), kPause, "user aborted at DELAY"}}),
       {}, false, platform::S_OK, {.cancelAt = {{"DELAY", {1}}}}},
      {"AbortAtTheEnableQuestionChangesNothing", With(temperatures, Mapping(2, 0)), {}, {Ack(), AbortHere()},
       Join({kChecks, kNotInForce, kNotInForce, {kOffer, EnableQuestion("abort"), "user aborted"}})},
      {"AbortAtTheReconfigureChoiceChangesNothing", With(temperatures, Mapping(5, 1)), {},
       {Ack(), Choose(1), Ack(), AbortHere()},
       Join({kChecks, kPrimaryFourOrFive, kPrimaryFourOrFive,
             {kInForce, DisableQuestion("1"), kManualNotice, HotBackupChoice("abort"), "user aborted"}})},
      // Disabling: the suspension is written before the choice, the mapping after it.
      {"AbortAtThePrimaryChoiceAfterDisabling", With(temperatures, Mapping(4, 2)), {},
       {Ack(), Choose(0), Ack(), Ack(), AbortHere()},
       Join({kChecks, kPrimaryFourOrFive, kPrimaryFourOrFive,
             {kInForce, DisableQuestion("0"), kManualNotice, "iassign suspend_non_pv_alarm_mode = 0", SuspendWrite(0),
              kPause,
              Shown("Hot Backup has been disabled."), Five("abort"), "user aborted"}})},
      // A refused write shows the device's answer and ends the run: no success notice, no
      // further write, no save.
      {"RefusedSuspensionOffEndsBeforeTheChoice", With(temperatures, Mapping(4, 2)), {{"161", {Code(7)}}},
       {Ack(), Choose(0), Ack()},
       Join({kChecks, kPrimaryFourOrFive, kPrimaryFourOrFive,
             {kInForce, DisableQuestion("0"), kManualNotice, "iassign suspend_non_pv_alarm_mode = 0",
              SuspendWrite(0, 7)},
             RefusedWith("161", 7, "In write protect mode")})},
      {"RefusedMappingAfterDisablingShowsNoCompletion", With(temperatures, Mapping(4, 2)), {{"51", {Code(16)}}},
       {Ack(), Choose(0), Ack(), Ack(), Choose(1)},
       Join({kChecks, kPrimaryFourOrFive, kPrimaryFourOrFive,
             {kInForce, DisableQuestion("0"), kManualNotice, "iassign suspend_non_pv_alarm_mode = 0", SuspendWrite(0),
              kPause,
              Shown("Hot Backup has been disabled."), Five("1"), "iassign primary_variable_code = 3",
              PrimaryWrite(3, 16)},
             RefusedWith("51", 16, "Access restricted")})},
      // A refused mapping leaves the alarms as they are: command 161 does not follow.
      {"RefusedMappingWhenEnablingSendsNoSuspension", With(temperatures, Mapping(2, 0)), {{"51", {Code(32)}}},
       {Ack(), Choose(0), Ack(), Choose(0)},
       Join({kChecks, kNotInForce, kNotInForce,
             {kOffer, EnableQuestion("0"), kManualNotice, HotBackupChoice("0"), "iassign primary_variable_code = 4",
              "iassign suspend_non_pv_alarm_mode = 2", PrimaryWrite(4, 32)},
             RefusedWith("51", 32, "Busy")})},
      {"RefusedSuspensionWhenReconfiguringIsNotReportedEnabled", With(temperatures, Mapping(5, 1)),
       {{"161", {Code(2)}}}, {Ack(), Choose(1), Ack(), Choose(1)},
       Join({kChecks, kPrimaryFourOrFive, kPrimaryFourOrFive,
             {kInForce, DisableQuestion("1"), kManualNotice, HotBackupChoice("1"), "iassign primary_variable_code = 5",
              "iassign suspend_non_pv_alarm_mode = 2", PrimaryWrite(5), kPause, SuspendWrite(2, 2)},
             RefusedWith("161", 2, "Invalid selection")})},
      // The disabling offered for a wrong pair ends the same way.
      {"WrongConfigurationRefusedDisable", With(Sensors(3, 5, 37, 32), Mapping(5, 1)), {{"161", {Code(5)}}},
       {Choose(0)},
       Join({kChecks, kPrimaryFourOrFive,
             {WrongConfiguration("0"), "iassign suspend_non_pv_alarm_mode = 0", SuspendWrite(0, 5)},
             RefusedWith("161", 5, "Too few data bytes received")})},
      // As an abort method a refusal ends the body too, without the notices that would follow.
      {"InAbortRefusedMappingEndsTheBody", With(temperatures, Mapping(2, 0)), {{"51", {Code(7)}}},
       {Ack(), Choose(0), Ack(), Choose(1)},
       Join({kChecks, kNotInForce, kNotInForce,
             {kOffer, EnableQuestion("0"), kManualNotice, HotBackupChoice("1"), "iassign primary_variable_code = 5",
              "iassign suspend_non_pv_alarm_mode = 2", PrimaryWrite(5, 7)},
             RefusedWith("51", 7, "In write protect mode")}),
       {}, true},
  };
  // Disabling maps the primary variable as chosen; any index past the list is the first good temperature.
  const std::pair<int, int> primaries[] = {{0, 2}, {1, 3}, {2, 0}, {3, 4}, {4, 5}, {7, 5}};
  // For index 7 the question shows "7 (not offered)" and primary variable 5 is assigned and
  // written, the same as for index 4.
  for (const auto& [index, code] : primaries) {
    // The answers confirm the in-force notice, choose to disable, confirm manual control and the
    // disabled notice, choose the primary variable and confirm completion. An added prompt needs
    // an answer at the same place.
    cases.push_back({"DisableWithPrimaryChoice" + std::to_string(index), With(temperatures, Mapping(4, 2)), {},
                     {Ack(), Choose(0), Ack(), Ack(), Choose(index), Ack()},
                     Join({kChecks, kPrimaryFourOrFive, kPrimaryFourOrFive,
                           {kInForce, DisableQuestion("0"), kManualNotice},
                           Disabling(Chosen(index, 5), code), {"save_values"}})});
  }
  // Reconfiguring and enabling take the same steps: the average for index 0, else the first good temperature.
  const std::pair<int, int> hotBackupPrimaries[] = {{0, 4}, {1, 5}, {3, 5}};
  // Both runs of a pass end in the same steps from Enabling and differ in how they get there:
  // reconfiguring starts in force with Mapping(5, 1) and answers No to disabling, enabling starts
  // from Mapping(4, 0) and answers Yes.
  for (const auto& [index, code] : hotBackupPrimaries) {
    cases.push_back({"ReconfigureWithChoice" + std::to_string(index), With(temperatures, Mapping(5, 1)), {},
                     {Ack(), Choose(1), Ack(), Choose(index), Ack(), Ack()},
                     Join({kChecks, kPrimaryFourOrFive, kPrimaryFourOrFive, {kInForce, DisableQuestion("1")},
                           Enabling(Chosen(index, 2), code), {"save_values"}})});
    // Primary variable 4 alone does not count as hot backup when the suspend mode is 0, so this
    // run reads command 160 as well and is still offered to enable.
    cases.push_back({"EnableWithChoice" + std::to_string(index), With(temperatures, Mapping(4, 0)), {},
                     {Ack(), Choose(0), Ack(), Choose(index), Ack(), Ack()},
                     Join({kChecks, kPrimaryFourOrFive, kPrimaryFourOrFive, {kOffer, EnableQuestion("0")},
                           Enabling(Chosen(index, 2), code), {"save_values"}})});
  }
  return cases;
}

// GoogleTest needs parameter names that are unique within the suite and made of letters, digits
// and underscores, so the generated cases carry their index at the end of the name.
INSTANTIATE_TEST_SUITE_P(HotBackup, ConfigureHotBackup, testing::ValuesIn(ConfigureHotBackupCases()), CaseName);

// For tests that look at something other than the transcript, such as the recorded reads, the
// attributes, the locals or the effect of a failing call.
class HotBackupMethods : public ScriptedMethodTest {
 protected:
  // The variables that ivar_value read during the last run, in order.
  std::vector<std::string> Reads() const {
    // Read from the host's record after a run. The names keep the quotes with which the recorder
    // writes string arguments, so the expected lists must have them too.
    std::vector<std::string> reads;
    for (const auto& call : host->Rec().Calls()) {
      if (call.op == "ivar_value") reads.push_back(call.args.at(0));
    }
    return reads;
  }
};

// Every condition is read whole, one read per variable it names, in the order of its rows.
TEST_F(HotBackupMethods, CompatibilityTestsReadEveryTermInOrder) {
  // Short names for the quoted variable names, so that the lists below can be compared with the
  // conditions term by term.
  const std::string t1 = "\"sensor_1_type\"", t2 = "\"sensor_2_type\"", u1 = "\"sensor1_digital_units\"",
                    u2 = "\"sensor2_digital_units\"", pv = "\"primary_variable_code\"";
  // Write protection is read first, then the type of each sensor to see that both are used. The
  // primary variable is read twice because it is compared with 4 and with 5.
  const std::vector<std::string> start = {"\"write_protect\"", t1, t2, pv, pv};
  // The same ten reads occur twice. All twenty are expected for the accepted pair too, so a term
  // that already holds does not cut the rest of the condition short.
  const std::vector<std::string> pairings = {t1, t2, t2, u1, u2, t1, t1, t2, u1, u2,
                                             t1, t2, t2, u1, u2, t1, t1, t2, u1, u2};
  // Four terms with two reads each: twice sensor 1 before sensor 2, then twice the other way
  // round.
  const std::vector<std::string> typeTerms = {t1, t2, t1, t2, t2, t1, t2, t1};
  // Again four terms of two reads, but here the order of the sensors changes from term to term.
  const std::vector<std::string> unitTerms = {u1, u2, u2, u1, u1, u2, u2, u1};

  // Types 128 and 131 with unit 36 on both sides are an accepted pair. The answer No at the offer
  // ends the run without a write, so the reads are those of the checks alone.
  SetValues(With(Sensors(128, 131, 36, 36), Mapping(2, 0)));
  ASSERT_EQ(Run("METHOD_configure_hot_backup_new", {Ack(), Choose(1)}).status, platform::S_OK);
  // The mismatch terms are read even though the pair has been accepted. The last two reads are the
  // second look at the primary variable, before the offer is shown.
  EXPECT_EQ(Reads(), Concat<std::string>({start, pairings, typeTerms, unitTerms, {pv, pv}})) << "accepted pair";

  // Not accepted: all eight mismatch terms before the type test, which reads its four again.
  SetValues(Sensors(3, 5, 37, 32));
  ASSERT_EQ(Run("METHOD_configure_hot_backup_new", {Ack()}).status, platform::S_OK);
  // Types 3 and 5 pass the type test, so its terms are read again and the unit test follows with
  // its own; units 37 and 32 then end the run. The second look at the primary variable is not
  // reached.
  EXPECT_EQ(Reads(), Concat<std::string>({start, pairings, typeTerms, unitTerms, typeTerms, unitTerms}))
      << "refused pair";
}

// ---- Sensor drift alert --------------------------------------------------------------------

const Values kDriftSettings = {{"drift_limit_units", Byte(32)},
                               {"drift_alert_option_code", Byte(2)},
                               {"drift_limit", Variant::R4(1.5F)},
                               {"drift_damping_value", Variant::R4(5.0F)}};
// The units are different, 32 and 35, but both are temperatures, which is enough for the drift
// alert.
const Values kCompatible = With(Sensors(3, 5, 32, 35), kDriftSettings);

// Command 15 comes first because the write protection is judged after it; a protected device ends
// the run before the sensors are looked at.
const Lines kDriftStart = {"method sensor_drift_alert", "send_command 15 -> 0"};
const std::string kIntroduction = Shown(
    "This method will assist in the configuration of the sensor drift diagnostic.\\r\\nPress OK to continue.");
// The loop notice is registered after the warning has been confirmed. An abort at the warning
// therefore shows no loop notice, while an abort at any later prompt does.
const Lines kIntroductions = {kIntroduction, Shown("Warning - Device should be removed from automatic control."),
                              "add_abort_method auto_loop_msg"};
// Completion is followed by process_abort even after success, and this is what makes the
// registered loop notice run.
const std::string kDriftComplete = Shown("Configure Sensor Drift Alert method is complete.");
// Comes before the introduction, so a wrong pair ends the run while no abort method is listed and
// no loop notice follows.
const std::string kIncompatible = Shown(
    "Abort method\\r\\nBoth sensors must be configured and have compatible units before configuring sensor drift "
    "alert.");

// Index 0 enables and index 1 disables. Any other index ends the run without a command and without
// the loop notice, which is then still listed.
std::string EnableOrDisable(const std::string& r) {
  return Select("Please choose Enable to activate the Sensor Drift Alert or Disable to turn it off:", "Enable|Disable",
                r);
}
// The index is not the code that is assigned: alarm is index 0 and code 1, warning is index 1 and
// code 0. Code 2 stands for disabled.
std::string AlarmOrWarning(const std::string& r) {
  return Select("Please set the Sensor Drift Alert to put the transmitter in 'Alarm' or to generate a 'Warning':",
                "Alarm|Warning", r);
}
// v is the end of the line: a typed number such as "10", or the held number with " kept" after it.
std::string Damping(const std::string& v) {
  return "GET_DEV_VAR_VALUE \"Please enter a damping value for Sensor Drift Alert. Valid range is between 0 and 32.\" "
         "drift_damping_value = " +
         v;
}
// The three entries, each kept as the host holds it.
Lines SettingsKept(const std::string& units, const std::string& limit, const std::string& damping) {
  // The order is that of the prompts: units, threshold, damping. Runs that differ in the damping
  // take the first two lines from here and build the third themselves.
  return {"GET_DEV_VAR_VALUE \"Engineering Units:\" drift_limit_units = " + units + " kept",
          "GET_DEV_VAR_VALUE \"Enter the Sensor Drift Alert threshold value:\" drift_limit = " + limit + " kept",
          Damping(damping + " kept")};
}
// Units 32 and threshold 1.5 are fixed to the values of kDriftSettings, so this fits runs that
// keep both. The run that enters 33 and 2.5 writes out its line in full.
std::string DriftWrite(const std::string& builtin, int mode, const std::string& damping, int code) {
  return builtin + " 198 [drift_limit_units=32, drift_alert_option_code=" + std::to_string(mode) +
         ", drift_limit=1.5, drift_damping_value=" + damping + "] -> " + std::to_string(code);
}
// One pass of the enabling loop with alarm (0) or warning (1) and the settings kept.
Lines Pass(int choice, int code) {
  // 1 - choice turns the index into the code, 0 into 1 and 1 into 0. The same code must then
  // appear in the command, as the host sends what was just assigned.
  return Join({{AlarmOrWarning(std::to_string(choice)), "iassign drift_alert_option_code = " + std::to_string(1 - choice)},
               SettingsKept("32", "1.5", "5"),
               {DriftWrite("send", 1 - choice, "5", code)}});
}
const std::vector<Answer> kPassAnswers = {Ack(), Ack(), Ack()};  // the three entries kept
// Needs two answers from the user, one for the completion text and one for the loop notice that
// process_abort brings up.
const Lines kAccepted = Join({{kDriftComplete, "process_abort"}, kAutoLoopRun});

class DriftAlert : public ScriptedMethodTest, public testing::WithParamInterface<ScriptedCase> {};
TEST_P(DriftAlert, Run) { RunAndCompare("sensor_drift_alert", GetParam()); }

// Most runs expect auto_loop_msg in their list of abort methods. It is missing where the run ends
// before the warning is confirmed.
std::vector<ScriptedCase> DriftAlertCases() {
  // Confirms the introduction and the warning and then chooses Enable; the answers for the loop
  // follow it.
  const std::vector<Answer> toEnable = {Ack(), Ack(), Choose(0)};
  std::vector<ScriptedCase> cases = {
      {"WriteProtected", With(kCompatible, kWriteProtect), {}, {Ack()},
       Join({kDriftStart, {kWriteProtectedNotice, "process_abort"}})},
      {"EnableAlarmWithEnteredSettings", kCompatible, {},
       Concat<Answer>({toEnable, {Choose(0), Enter("33"), Enter("2.5"), Enter("10"), Ack(), Ack()}}),
       Join({kDriftStart, kIntroductions,
             {EnableOrDisable("0"), AlarmOrWarning("0"), "iassign drift_alert_option_code = 1",
              "GET_DEV_VAR_VALUE \"Engineering Units:\" drift_limit_units = 33",
              "GET_DEV_VAR_VALUE \"Enter the Sensor Drift Alert threshold value:\" drift_limit = 2.5", Damping("10"),
              "send 198 [drift_limit_units=33, drift_alert_option_code=1, drift_limit=2.5, drift_damping_value=10] -> 0"},
             kAccepted}),
       {"auto_loop_msg"}},
      // A refused threshold: its text, then the choice again; warning now assigns 0.
      {"TooHighThenWarning", kCompatible, {{"198", {Code(3), Code(0)}}},
       Concat<Answer>({toEnable, {Choose(0)}, kPassAnswers, {Ack(), Choose(1)}, kPassAnswers, {Ack(), Ack()}}),
       Join({kDriftStart, kIntroductions, {EnableOrDisable("0")}, Pass(0, 3),
             {Shown("The threshold value is too high.")}, Pass(1, 0), kAccepted}),
       {"auto_loop_msg"}},
      {"TooLow", kCompatible, {{"198", {Code(4), Code(0)}}},
       Concat<Answer>({toEnable, {Choose(1)}, kPassAnswers, {Ack(), Choose(0)}, kPassAnswers, {Ack(), Ack()}}),
       Join({kDriftStart, kIntroductions, {EnableOrDisable("0")}, Pass(1, 4),
             {Shown("The threshold value is too low.")}, Pass(0, 0), kAccepted}),
       {"auto_loop_msg"}},
      // Every other code, a warning included, is shown by the host and asked again.
      {"NearestValueIsARefusalToo", kCompatible, {{"198", {Code(8), Code(0)}}},
       Concat<Answer>({toEnable, {Choose(0)}, kPassAnswers, {Choose(0)}, kPassAnswers, {Ack(), Ack()}}),
       Join({kDriftStart, kIntroductions, {EnableOrDisable("0")}, Pass(0, 8),
             {"display_response_status 198 8 \"Set to nearest possible value\""}, Pass(0, 0), kAccepted}),
       {"auto_loop_msg"}},
      // An index that is neither alarm nor warning assigns and asks nothing, sends, and ends the loop.
      {"OtherModeIndexSendsTheHeldSettings", kCompatible, {}, Concat<Answer>({toEnable, {Choose(2), Ack(), Ack()}}),
       Join({kDriftStart, kIntroductions,
             {EnableOrDisable("0"), AlarmOrWarning("2 (not offered)"), DriftWrite("send", 2, "5", 0)}, kAccepted}),
       {"auto_loop_msg"}},
      {"Disable", kCompatible, {}, {Ack(), Ack(), Choose(1), Ack(), Ack(), Ack()},
       Join({kDriftStart, kIntroductions,
             {EnableOrDisable("1"), "iassign drift_alert_option_code = 2", DriftWrite("send", 2, "5", 0),
              Shown("Sensor Drift Alert has been disabled."), kDriftComplete, "process_abort"},
             kAutoLoopRun}),
       {"auto_loop_msg"}},
      // A refused disable shows the device's answer instead of the notices, and ends with the loop notice.
      {"RefusedDisableIsNotReportedDone", kCompatible, {{"198", {Code(7)}}}, {Ack(), Ack(), Choose(1), Ack()},
       Join({kDriftStart, kIntroductions,
             {EnableOrDisable("1"), "iassign drift_alert_option_code = 2", DriftWrite("send", 2, "5", 7)},
             RefusedWith("198", 7, "In write protect mode"), kAutoLoopRun}),
       {"auto_loop_msg"}},
      {"AbortAtTheChoiceShowsTheLoopNotice", kCompatible, {}, {Ack(), Ack(), AbortHere(), Ack()},
       Join({kDriftStart, kIntroductions, {EnableOrDisable("abort"), "user aborted"}, kAutoLoopRun}),
       {"auto_loop_msg"}},
      {"AbortAtTheWarningShowsNoNotice", kCompatible, {}, {Ack(), AbortHere()},
       Join({kDriftStart,
             {kIntroduction, AbortedAt(Shown("Warning - Device should be removed from automatic control.")), "user aborted"}})},
      {"OtherIndexEndsWithoutTheNotice", kCompatible, {}, {Ack(), Ack(), Choose(2)},
       Join({kDriftStart, kIntroductions, {EnableOrDisable("2 (not offered)")}}), {"auto_loop_msg"}},
  };

  // Sensor pairs: both in use, and units both temperatures, both millivolts or both ohms.
  struct Pair {
    const char* name;
    int type1, type2, units1, units2;
    // Tells whether the introduction is reached, which comes directly after the test of the pair.
    bool accepted;
  };
  // Units 32 and 35 count as temperatures and 31 does not; 36 goes with 36 and 37 with 37. In the
  // two rows with type 250 the units would fit, so the refusal comes from the unused sensor alone.
  const Pair pairs[] = {
      {"CelsiusAndKelvin", 1, 1, 32, 35, true},        {"Millivolts", 1, 1, 36, 36, true},
      {"Ohms", 1, 1, 37, 37, true},                    {"MillivoltsAndOhms", 1, 1, 36, 37, false},
      {"CelsiusAndMillivolts", 1, 1, 32, 36, false},   {"KelvinAndOhms", 1, 1, 35, 37, false},
      {"Sensor1NotUsed", 250, 1, 32, 32, false},       {"Sensor2NotUsed", 1, 250, 32, 32, false},
      {"UnitBelowTemperatures", 1, 1, 31, 32, false},
  };
  for (const auto& p : pairs) {
    const Values values = With(Sensors(p.type1, p.type2, p.units1, p.units2), kDriftSettings);
    if (p.accepted) {
      // Reaching the introduction is the proof that the pair was accepted, so the run is aborted
      // right there. The loop notice is not registered yet and does not appear.
      cases.push_back({std::string("Accepts") + p.name, values, {}, {AbortHere()},
                       Join({kDriftStart, {AbortedAt(kIntroduction), "user aborted"}})});
    } else {
      cases.push_back({std::string("Refuses") + p.name, values, {}, {Ack()},
                       Join({kDriftStart, {kIncompatible, "process_abort"}})});
    }
  }

  // Damping: only its prompt comes again until the value lies in 0 to 32; a value that is no
  // number (held, and kept: a person enters only finite numbers) is asked again like one out of
  // range.
  struct DampingRun {
    const char* name;
    // What the user types in turn. The last one lies in the range and ends the repetition.
    std::vector<std::string> entries;
    // The damping as command 198 carries it, so a refused entry such as 32.5 must not turn up
    // here.
    std::string sent;
    std::optional<std::pair<float, std::string>> held{};  // a damping held and kept first, as shown
  };
  // Both ends of the range belong to it: 0 and 32 are sent at once, while 32.5 and -1 are asked
  // again. NaN needs its own run because each ordered comparison with it is false, so looking for
  // values below 0 or above 32 would let it through.
  const DampingRun dampings[] = {
      {"ZeroAtOnce", {"0"}, "0"},
      {"ThirtyTwoAtOnce", {"32"}, "32"},
      {"AboveRangeAgain", {"32.5", "0"}, "0"},
      {"NegativeAgain", {"-1", "32"}, "32"},
      {"NotANumberAgain", {"12.5"}, "12.5", std::pair{std::numeric_limits<float>::quiet_NaN(), "nan"}},
      {"InfiniteAgain", {"12.5"}, "12.5", std::pair{std::numeric_limits<float>::infinity(), "inf"}},
  };
  for (const auto& d : dampings) {
    // Enable, alarm, and the held units and threshold kept; the answers for the damping are added
    // below.
    std::vector<Answer> answers = Concat<Answer>({toEnable, {Choose(0), Ack(), Ack()}});
    Lines lines = Join({kDriftStart, kIntroductions,
                        {EnableOrDisable("0"), AlarmOrWarning("0"), "iassign drift_alert_option_code = 1",
                         SettingsKept("32", "1.5", "5")[0], SettingsKept("32", "1.5", "5")[1]}});
    Values values = kCompatible;
    // The held value is confirmed first and shown as "nan kept" or "inf kept". Its refusal shows
    // no text of its own, just the same prompt again.
    if (d.held) {
      values = With(values, {{"drift_damping_value", Variant::R4(d.held->first)}});
      answers.push_back(Ack());
      lines.push_back(Damping(d.held->second + " kept"));
    }
    // One prompt line for each entry, with nothing between them: for AboveRangeAgain the lines for
    // 32.5 and 0 follow each other, and units and threshold are not asked again.
    for (const auto& entry : d.entries) {
      answers.push_back(Enter(entry));
      lines.push_back(Damping(entry));
    }
    // For the completion text and the loop notice in kAccepted.
    answers.insert(answers.end(), {Ack(), Ack()});
    lines.push_back(DriftWrite("send", 1, d.sent, 0));
    cases.push_back({std::string("Damping") + d.name, values, {}, answers, Join({lines, kAccepted}),
                     {"auto_loop_msg"}});
  }

  // As an abort method nothing but the device ends the loop: it gives up after the retry bound.
  const int bound = engines::methods::kRetryBound;
  for (const bool lastChance : {false, true}) {
    // One reply for each permitted pass, all with code 3, the threshold that is too high. For the
    // last-chance run the final one becomes 0, which shows that the last pass still counts as an
    // attempt.
    std::vector<DeviceReply> replies(static_cast<std::size_t>(bound), Code(3));
    if (lastChance) replies.back() = Code(0);
    std::vector<Answer> answers = toEnable;
    Lines lines = Join({kDriftStart, kIntroductions, {EnableOrDisable("0")}});
    // A pass takes five answers: alarm, the three settings kept, and a confirmation. The
    // confirmation belongs to the text about the threshold or, in the accepted pass, to the
    // completion text.
    for (int pass = 1; pass <= bound; ++pass) {
      const bool accepted = lastChance && pass == bound;
      answers.push_back(Choose(0));
      answers.insert(answers.end(), kPassAnswers.begin(), kPassAnswers.end());
      answers.push_back(Ack());
      lines = Join({lines, Pass(0, accepted ? 0 : 3),
                    {accepted ? kDriftComplete : Shown("The threshold value is too high.")}});
    }
    // As an abort method the run does not start the loop notice after process_abort, so the
    // transcript ends here. A run that gives up has no further line at all.
    if (lastChance) lines.push_back("process_abort");
    // Giving up is an error for the caller, E_ABORT, while acceptance in the last pass is a normal
    // end. In both runs the loop notice is still listed.
    cases.push_back({lastChance ? "InAbortAcceptedAtTheLastAttempt" : "InAbortGivesUpOnARefusingDevice", kCompatible,
                     {{"198", replies}}, answers, lines, {"auto_loop_msg"}, true,
                     lastChance ? platform::S_OK : platform::E_ABORT});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(HotBackup, DriftAlert, testing::ValuesIn(DriftAlertCases()), CaseName);

// ---- Hot backup reset ----------------------------------------------------------------------

const Lines kResetStart = {"method METHOD_reset_hot_backup", "send_command 15 -> 0"};
// Not being in hot backup ends the reset normally: no process_abort follows and nothing is
// written.
const std::string kNotConfigured = Shown(
    "Device is not currently configured in Hot Backup mode.\\r\\nPlease configure Hot Backup by pressing the "
    "Configure Hot Backup button.");
// Stands before the first write and before the loop notice is registered, so an abort here leaves
// the device unchanged and shows no notice.
const std::string kResetWarning =
    Shown("Note - Pressing OK will change device output.\\r\\n\\r\\nWarning - Put loop in manual control.");
// Command 50 brings a mapping in hot backup; command 160 the suspension.
const Replies kInHotBackup = {
    {"50",
     {Reply(0, {{"primary_variable_code", Byte(4)},
                {"secondary_variable_code", Byte(0)},
                {"tertiary_variable_code", Byte(1)},
                {"quaternary_variable_code", Byte(250)}})}},
    {"160", {Reply(0, {{"suspend_non_pv_alarm_mode", Byte(1)}})}}};
// The runs that use this start from Mapping(2, 0), which is not hot backup, and are accepted
// because of the replies: the method judges by what commands 50 and 160 bring and not by what the
// host held before. The write of the suspension must stay the last line, as firstRefused replaces
// it.
const Lines kFoundInHotBackup = {
    "send_command 50 -> 0 [primary_variable_code=4, secondary_variable_code=0, tertiary_variable_code=1, "
    "quaternary_variable_code=250]",
    "send_command 160 -> 0 [suspend_non_pv_alarm_mode=1]", kResetWarning, "add_abort_method auto_loop_msg",
    "iassign suspend_non_pv_alarm_mode = 0", SuspendWrite(0)};

class ResetHotBackup : public ScriptedMethodTest, public testing::WithParamInterface<ScriptedCase> {};
TEST_P(ResetHotBackup, Run) { RunAndCompare("METHOD_reset_hot_backup", GetParam()); }

// Command 51 with the primary variable just read and the other codes as command 50 left them.
std::string ResetMappingWrite(int code) { return MappingWrite(4, 0, 1, 250, code); }
// The primary variable is written back as it was read, here 4, and the suspension, just switched
// off, is set to 2. The mapping goes first, so if it is refused the suspension stays off. The loop
// notice is taken off the list after both writes, which is why an abort at the success text no
// longer shows it.
const Lines kResetWrites = {"iassign primary_variable_code = 4", "iassign suspend_non_pv_alarm_mode = 2",
                            ResetMappingWrite(0), SuspendWrite(2), "remove_abort_method auto_loop_msg"};
const std::string kResetDone = Shown("Hot Backup has been successfully reset.");

std::vector<ScriptedCase> ResetHotBackupCases() {
  // Builds a device that is in hot backup and answers one command with the given codes. Commands
  // without a scripted reply are accepted with 0, so with refusing("51", ...) the first write of
  // the suspension still succeeds.
  const auto refusing = [](const std::string& command, std::vector<DeviceReply> replies) {
    // A copy, because kInHotBackup is shared by the other cases and must keep its two commands.
    Replies device = kInHotBackup;
    device.push_back({command, std::move(replies)});
    return device;
  };
  // The start of a successful reset up to the first write, with the answer to that write changed
  // from 0 to 7.
  Lines firstRefused = kFoundInHotBackup;
  firstRefused.back() = SuspendWrite(0, 7);
  // Command 161 goes out twice in a full reset, first with 0 and then with 2. To have the second
  // one refused, its replies are Code(0) and Code(2) in this order; a single Code(7) refuses the
  // first.
  return {
      {"WriteProtected", With(Mapping(4, 2), kWriteProtect), {}, {Ack()},
       Join({kResetStart, {kWriteProtectedNotice, "process_abort"}})},
      {"PrimarySensor1SendsNo160", Mapping(2, 2), {}, {Ack()},
       Join({kResetStart, {"send_command 50 -> 0", kNotConfigured}})},
      {"FirstGoodWithoutSuspension", Mapping(5, 0), {}, {Ack()},
       Join({kResetStart, {"send_command 50 -> 0", "send_command 160 -> 0", kNotConfigured}})},
      {"Reset", Mapping(2, 0), kInHotBackup, {Ack(), Ack(), Ack()},
       Join({kResetStart, kFoundInHotBackup, kResetWrites,
             {kResetDone,
              Shown("Reset Hot Backup method is complete.\\r\\n\\r\\nWarning - Return loop automatic control.")}})},
      // A refused write shows the device's answer and aborts while the loop notice is listed: no
      // further write and no success notice.
      {"RefusedSuspensionOffEndsTheReset", Mapping(2, 0), refusing("161", {Code(7)}), {Ack(), Ack()},
       Join({kResetStart, firstRefused, RefusedWith("161", 7, "In write protect mode"), kAutoLoopRun}),
       {"auto_loop_msg"}},
      {"RefusedMappingSendsNoSuspension", Mapping(2, 0), refusing("51", {Code(6)}), {Ack(), Ack()},
       Join({kResetStart, kFoundInHotBackup,
             {"iassign primary_variable_code = 4", "iassign suspend_non_pv_alarm_mode = 2", ResetMappingWrite(6)},
             RefusedWith("51", 6, "Field device specific error"), kAutoLoopRun}),
       {"auto_loop_msg"}},
      {"RefusedSuspensionOnIsNotReportedReset", Mapping(2, 0), refusing("161", {Code(0), Code(2)}), {Ack(), Ack()},
       Join({kResetStart, kFoundInHotBackup,
             {"iassign primary_variable_code = 4", "iassign suspend_non_pv_alarm_mode = 2", ResetMappingWrite(0),
              SuspendWrite(2, 2)},
             RefusedWith("161", 2, "Invalid selection"), kAutoLoopRun}),
       {"auto_loop_msg"}},
      // A cancel during the first write lets the writes go on: the success notice takes it.
      {"CancelDuringTheFirstWriteIsTakenAtTheSuccessNotice", Mapping(2, 0), kInHotBackup, {Ack()},
       Join({kResetStart, kFoundInHotBackup, kResetWrites,
             {AbortedAt(kResetDone), "user aborted at ACKNOWLEDGE, cancelled during send"}}),
       {}, false, platform::S_OK, {.cancelAt = {{"send", {1}}}}},
      // The notice is off the list again once the writes are done.
      {"AbortAtTheSuccessNoticeShowsNoNotice", Mapping(2, 0), kInHotBackup, {Ack(), AbortHere()},
       Join({kResetStart, kFoundInHotBackup, kResetWrites, {AbortedAt(kResetDone), "user aborted"}})},
      {"AbortAtTheWarningShowsNoNotice", Mapping(2, 0), kInHotBackup, {AbortHere()},
       Join({kResetStart, {kFoundInHotBackup[0], kFoundInHotBackup[1], AbortedAt(kResetWarning), "user aborted"}})},
  };
}

INSTANTIATE_TEST_SUITE_P(HotBackup, ResetHotBackup, testing::ValuesIn(ResetHotBackupCases()), CaseName);

// ---- Loop notice ---------------------------------------------------------------------------

TEST_F(HotBackupMethods, LoopNoticeAsAnAbortMethodAndByItself) {
  // The third argument runs the method as an abort method. The transcript must be the one that the
  // other methods expect when their abort brings up the notice.
  auto out = Run("auto_loop_msg", {Ack()}, true);
  EXPECT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(out.transcript, kAutoLoopRun);
  // The locals are handed over once even though there are none, so one empty list is expected and
  // not an empty record.
  ASSERT_EQ(out.locals.size(), 1U);
  EXPECT_TRUE(out.locals[0].empty()) << "no locals to hand over";

  // Aborting the notice itself is a normal end: the status stays S_OK and no further abort method
  // is waiting.
  out = Run("auto_loop_msg", {AbortHere()});
  EXPECT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(out.transcript, AbortedAtLast(kAutoLoopRun));
  EXPECT_TRUE(out.abortList.empty());
}

// ---- What every method shares --------------------------------------------------------------

TEST_F(HotBackupMethods, AttributesInEachMethodsOrder) {
  // The order of the two calls is part of the check: METHOD_reset_hot_backup sets its label before
  // its help, the other three the help first.
  ExpectAttributeCalls({
      {"METHOD_configure_hot_backup_new",
       {"SetHelp(\"|en|Configuration of Hot Backup Mode- (See Manual for Complete Details) Hot Backup suppresses an "
        "alarm as long as one of the sensors is functioning properly. Hot Backup information is available in "
        "status.Both sensors must be configured prior to enabling Hot Backup.PV is mapped to Averaging or First Good "
        "as part of enabling Hot Backup.\")",
        "SetLabel(\"|en|Configure Hot Backup\")"}},
      {"sensor_drift_alert", {"SetHelp(\"Configure Sensor Drift Alert\")", "SetLabel(\"Configure Drift Alert\")"}},
      {"METHOD_reset_hot_backup", {"SetLabel(\"|en|Reset Hot Backup\")", "SetHelp(\"|en|Reset Hot Backup\")"}},
      {"auto_loop_msg",
       {"SetHelp(\"|en|Notify the operator that the control loop should be return to automatic.\")",
        "SetLabel(\"|en|Loop Notice\")"}},
  });
}

TEST_F(HotBackupMethods, LocalsAndResponseHandlingPerMethod) {
  // A row needs a run that reaches a hand-over of the locals; values and answers are chosen for
  // that and not for the result of the run.
  struct Row {
    const char* method;
    Values values;
    std::vector<Answer> answers;
    Lines locals;   // every hand-over: name and kind of each local, in order
    Lines actions;  // the response-handling calls, all before the first command
  };
  // The row for the drift alert aborts at the warning. If it went on, the loop notice would run as
  // well and add its own hand-over, which is empty.
  const Row rows[] = {
      {"METHOD_configure_hot_backup_new", With(Sensors(3, 5, 33, 33), Mapping(4, 2)),
       {Ack(), Choose(1), Ack(), Choose(0), Ack(), Ack()},
       {"snsr_1_used:I4", "check_needed:I4", "snsr_2_used:I4", "hot_backup_used:I4", "usrInput:I4", "warning_label:I4",
        "usrInput2:I4", "usrInput3:I4", "status:DISPATCH"},
       kStatusFirstTwiceSettings},
      // Ended before the loop notice is listed: its hand-over is its own.
      {"sensor_drift_alert", kCompatible, {Ack(), AbortHere()},
       {"status:DISPATCH", "drift_choice:I4", "drift_choice_1:I4"}, kStatusFirstTwiceSettings},
      {"METHOD_reset_hot_backup", Mapping(4, 2), {Ack(), Ack(), Ack()},
       {"pv_code:I4", "hot_backup_used:I4", "status:DISPATCH"}, kStatusFirstTwiceSettings},
      {"auto_loop_msg", {}, {Ack()}, {}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.method);
    SetValues(row.values);
    const auto out = Run(row.method, row.answers);
    // Asserted, because the hand-overs and settings of a failed run would say nothing about the
    // method.
    ASSERT_EQ(out.status, platform::S_OK);
    EXPECT_EQ(left, 0U);
    ExpectHandOvers(out, row.locals);
    EXPECT_EQ(ResponseSettings(), row.actions);
  }
}

// The locals the host sees at the last prompt of a reconfiguring run.
TEST_F(HotBackupMethods, ConfigurationHandsOverItsLocalsAsTheyStand) {
  // Types 3 and 5 in ohms are an accepted pair, and Mapping(5, 2) is in force, so the run asks
  // about disabling, gets No, and asks for the new primary variable.
  SetValues(With(Sensors(3, 5, 37, 37), Mapping(5, 2)));
  const auto out = Run("METHOD_configure_hot_backup_new", {Ack(), Choose(1), Ack(), Choose(1), Ack(), Ack()});
  ASSERT_EQ(out.status, platform::S_OK);
  // back() on an empty vector is undefined, so the test stops here if no locals were handed over.
  ASSERT_FALSE(out.locals.empty());
  Lines last;
  for (const auto& local : out.locals.back()) last.push_back(local.name + "=" + local.value);
  // Both choices were index 1 and are held in usrInput and usrInput3. usrInput2 stays 0, as no
  // answer of this path goes into it. status holds an object and not a number, and shows no value.
  EXPECT_EQ(last, (Lines{"snsr_1_used=1", "check_needed=1", "snsr_2_used=1", "hot_backup_used=1", "usrInput=1",
                         "warning_label=0", "usrInput2=0", "usrInput3=1", "status="}));
}

// ---- Failures ------------------------------------------------------------------------------

TEST_F(HotBackupMethods, FailingAnyCallOfARunEndsItWithThatStatus) {
  // Each run takes a long way through its method, so that many different calls can fail. The drift
  // alert is refused once with code 3, has the damping 40 asked again and then 3 accepted, and
  // changes from alarm to warning before it completes.
  const ScriptedCase runs[] = {
      {"METHOD_configure_hot_backup_new", With(Sensors(3, 5, 33, 33), Mapping(4, 2)), {},
       {Ack(), Choose(0), Ack(), Ack(), Choose(2), Ack()}},
      {"sensor_drift_alert", kCompatible, {{"198", {Code(3), Code(0)}}},
       {Ack(), Ack(), Choose(0), Choose(0), Ack(), Ack(), Enter("40"), Enter("3"), Ack(), Choose(1), Ack(), Ack(),
        Ack(), Ack(), Ack()}},
      {"METHOD_reset_hot_backup", Mapping(2, 0), kInHotBackup, {Ack(), Ack(), Ack()}},
      {"auto_loop_msg", {}, {}, {Ack()}},
  };
  // In these cases the name is that of the method to run, so it is passed on as such; in the
  // suites above it names a test.
  for (const auto& run : runs) FailEachCall(run.name, run);
}

}  // namespace hot_backup_drift_alert_test
